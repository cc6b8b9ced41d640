/*
 * A combo box that keeps a complete pair of lists, texts and values, and shows the part of it that
 * passes a text filter. Changes to the complete lists arrive through OnChange and rebuild the
 * shown pair in Refresh(), unless m_adding holds that back during a paired change. Selection and
 * lookup work on positions in the shown pair. While read-only, RefusedKey() decides which keys are
 * swallowed, both in the edit part and in the combo itself.
 */
#include "controls/TqvComboBoxValue.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

TqvComboBoxValue::TqvComboBoxValue(QObject* AOwner)
    : TCustomComboBox(AOwner)
    , m_allItems(new TStringList)
    , m_allValues(new TStringList)
    , m_shownValues(new TStringList) {
    m_allItems->OnChange = [this](TObject*) { CompleteListChanged(); };
    m_allValues->OnChange = [this](TObject*) { CompleteListChanged(); };
    SetDropDownCount(16);
    // The base constructor cannot reach this class's override, so an edit part that already exists
    // is set up here.
    if (EditHandle())
        EditPartCreated(EditHandle());
}

void TqvComboBoxValue::EditPartCreated(QLineEdit* Edit) {
    Edit->installEventFilter(this);
    Edit->setReadOnly(m_readOnly);
}

// Frees the three lists created in the constructor; the shown items come from the base class and
// are not deleted here.
TqvComboBoxValue::~TqvComboBoxValue() {
    delete m_shownValues;
    delete m_allValues;
    delete m_allItems;
}

bool TqvComboBoxValue::Shows(int Index) const {
    return m_filter.isEmpty() || m_allItems->Strings(Index).contains(m_filter, Qt::CaseInsensitive);
}

// m_adding holds back the rebuild that would otherwise run between the two Add() calls, while the
// lists differ in length. The shown pair is extended directly, so the selection needs no
// restoring. Texts and values pair by position, so both complete lists must be equally long
// beforehand.
void TqvComboBoxValue::AddItemValue(const QString& Text, const QString& Value) {
    m_adding = true;
    m_allItems->Add(Text);
    m_allValues->Add(Value);
    m_adding = false;
    if (Shows(m_allItems->Count() - 1)) {
        ShownItems()->Add(Text);
        m_shownValues->Add(Value);
    }
}

void TqvComboBoxValue::CompleteListChanged() {
    if (!m_adding)
        Refresh();
}

void TqvComboBoxValue::Refresh() {
    // Remembered by value because positions shift: with a, b, c and c selected at 2, a filter that
    // hides a leaves c at 1.
    const QString selected = ItemIndex() >= 0 ? Value() : QString();
    TStrings* shownItems = ShownItems();
    shownItems->BeginUpdate();
    shownItems->Clear();
    m_shownValues->Clear();
    for (int i = 0; i < m_allItems->Count(); ++i) {
        if (!Shows(i))
            continue;
        shownItems->Add(m_allItems->Strings(i));
        // Texts are often filled before values; a missing value becomes empty, which keeps the
        // shown pair equally long.
        m_shownValues->Add(i < m_allValues->Count() ? m_allValues->Strings(i) : QString());
    }
    shownItems->EndUpdate();
    int index = -1;
    for (int i = 0; !selected.isEmpty() && i < shownItems->Count() && index < 0; ++i)
        if (ValueAt(i) == selected)
            index = i;
    // When the selected value is no longer shown, index stays -1 and the selection is emptied.
    // Change() is not called from here.
    SetItemIndex(index);
}

void TqvComboBoxValue::SetFilter(const QString& Value) {
    if (Value == m_filter)
        return;
    m_filter = Value;
    Refresh();
}

QString TqvComboBoxValue::ValueAt(int Index) const {
    if (Index < 0 || Index >= ShownItems()->Count())
        return QString();
    const QString value = Index < m_shownValues->Count() ? m_shownValues->Strings(Index) : QString();
    // An entry added with text "A" and an empty value therefore has the value "A".
    return value.isEmpty() ? ShownItems()->Strings(Index) : value;
}

QString TqvComboBoxValue::Value() const {
    int index = ItemIndex();
    // Typing can leave ItemIndex() behind the text, so the typed text is looked up among the shown
    // items. It must match a whole item, case included; otherwise the result is empty.
    if (HasEditPart() && (index < 0 || ShownItems()->Strings(index) != Text()))
        index = Text().isEmpty() ? -1 : findText(Text(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return ValueAt(index);
}

void TqvComboBoxValue::SetValue(const QString& AValue) {
    int target = -1;
    // The current entry is tried first: when several entries share the value, the selection stays
    // put instead of jumping to the first of them.
    if (ItemIndex() >= 0 && ValueAt(ItemIndex()) == AValue)
        target = ItemIndex();
    for (int i = 0; target < 0 && !AValue.isEmpty() && i < ShownItems()->Count(); ++i)
        if (ValueAt(i) == AValue)
            target = i;
    // Change() runs only if the position moves. With "1" selected, setting a value that is not
    // shown gives -1, empties the selection and calls Change().
    if (target == ItemIndex())
        return;
    SetItemIndex(target);
    Change();
}

void TqvComboBoxValue::Clear() {
    // Both complete lists are emptied without a rebuild for each; the shown pair is then cleared
    // by hand.
    m_adding = true;
    m_allItems->Clear();
    m_allValues->Clear();
    m_adding = false;
    m_shownValues->Clear();
    TCustomComboBox::Clear();
}

void TqvComboBoxValue::SetReadOnly(bool Value) {
    m_readOnly = Value;
    if (EditHandle())
        EditHandle()->setReadOnly(Value);
    if (Value)
        hidePopup();
}

// Keys that would change the text or the selection, or open the list.
bool TqvComboBoxValue::RefusedKey(const QKeyEvent* event) const {
    // Tested first because Ctrl+C can carry a control character as its text, which the default
    // branch would refuse.
    if (event->matches(QKeySequence::Copy))
        return false;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F4:
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Move the caret in the edit part; in a list style they would select.
        return !HasEditPart();
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        // Keys that produce text, Backspace among them, and Alt combinations are refused; a
        // modifier pressed alone passes.
        return !event->text().isEmpty() || (event->modifiers() & Qt::AltModifier);
    }
}

bool TqvComboBoxValue::eventFilter(QObject* watched, QEvent* event) {
    // With an edit part the keys go there first, so keyPressEvent() alone would come too late; it
    // covers the styles without one.
    if (m_readOnly && watched == EditHandle() && event->type() == QEvent::KeyPress &&
        RefusedKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (m_readOnly && watched == EditHandle() && event->type() == QEvent::MouseButtonDblClick)
        return true;
    return TCustomComboBox::eventFilter(watched, event);
}

void TqvComboBoxValue::keyPressEvent(QKeyEvent* event) {
    if (m_readOnly && RefusedKey(event)) {
        event->accept();
        return;
    }
    TCustomComboBox::keyPressEvent(event);
}

void TqvComboBoxValue::mousePressEvent(QMouseEvent* event) {
    // A left press would open the list; other buttons keep their normal handling.
    if (m_readOnly && event->button() == Qt::LeftButton) {
        // The list stays closed; the click still focuses the control.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    TCustomComboBox::mousePressEvent(event);
}

void TqvComboBoxValue::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_readOnly) {
        event->accept();
        return;
    }
    TCustomComboBox::mouseDoubleClickEvent(event);
}

void TqvComboBoxValue::wheelEvent(QWheelEvent* event) {
    if (m_readOnly) {
        // Accepting the event keeps it from scrolling a parent widget instead.
        event->accept();
        return;
    }
    TCustomComboBox::wheelEvent(event);
}
