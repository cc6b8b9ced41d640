#include "TqvComboBoxValue.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

TqvComboBoxValue::TqvComboBoxValue(QObject* AOwner)
    : TCustomComboBox(AOwner)
    , allItems_(new TStringList)
    , allValues_(new TStringList)
    , shownValues_(new TStringList) {
    allItems_->OnChange = [this](TObject*) { CompleteListChanged(); };
    allValues_->OnChange = [this](TObject*) { CompleteListChanged(); };
    SetDropDownCount(16);
    if (EditHandle())
        EditPartCreated(EditHandle());
}

void TqvComboBoxValue::EditPartCreated(QLineEdit* Edit) {
    Edit->installEventFilter(this);
    Edit->setReadOnly(readOnly_);
}

TqvComboBoxValue::~TqvComboBoxValue() {
    delete shownValues_;
    delete allValues_;
    delete allItems_;
}

bool TqvComboBoxValue::Shows(int Index) const {
    return filter_.isEmpty() || allItems_->Strings(Index).contains(filter_, Qt::CaseInsensitive);
}

void TqvComboBoxValue::AddItemValue(const QString& Text, const QString& Value) {
    adding_ = true;
    allItems_->Add(Text);
    allValues_->Add(Value);
    adding_ = false;
    if (Shows(allItems_->Count() - 1)) {
        ShownItems()->Add(Text);
        shownValues_->Add(Value);
    }
}

void TqvComboBoxValue::CompleteListChanged() {
    if (!adding_)
        Refresh();
}

void TqvComboBoxValue::Refresh() {
    const QString selected = ItemIndex() >= 0 ? Value() : QString();
    TStrings* shownItems = ShownItems();
    shownItems->BeginUpdate();
    shownItems->Clear();
    shownValues_->Clear();
    for (int i = 0; i < allItems_->Count(); ++i) {
        if (!Shows(i))
            continue;
        shownItems->Add(allItems_->Strings(i));
        shownValues_->Add(i < allValues_->Count() ? allValues_->Strings(i) : QString());
    }
    shownItems->EndUpdate();
    int index = -1;
    for (int i = 0; !selected.isEmpty() && i < shownItems->Count() && index < 0; ++i)
        if (ValueAt(i) == selected)
            index = i;
    SetItemIndex(index);
}

void TqvComboBoxValue::SetFilter(const QString& Value) {
    if (Value == filter_)
        return;
    filter_ = Value;
    Refresh();
}

QString TqvComboBoxValue::ValueAt(int Index) const {
    if (Index < 0 || Index >= ShownItems()->Count())
        return QString();
    const QString value = Index < shownValues_->Count() ? shownValues_->Strings(Index) : QString();
    return value.isEmpty() ? ShownItems()->Strings(Index) : value;
}

QString TqvComboBoxValue::Value() const {
    int index = ItemIndex();
    if (HasEditPart() && (index < 0 || ShownItems()->Strings(index) != Text()))
        index = Text().isEmpty() ? -1 : findText(Text(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return ValueAt(index);
}

void TqvComboBoxValue::SetValue(const QString& AValue) {
    int target = -1;
    if (ItemIndex() >= 0 && ValueAt(ItemIndex()) == AValue)
        target = ItemIndex();
    for (int i = 0; target < 0 && !AValue.isEmpty() && i < ShownItems()->Count(); ++i)
        if (ValueAt(i) == AValue)
            target = i;
    if (target == ItemIndex())
        return;
    SetItemIndex(target);
    Change();
}

void TqvComboBoxValue::Clear() {
    adding_ = true;
    allItems_->Clear();
    allValues_->Clear();
    adding_ = false;
    shownValues_->Clear();
    TCustomComboBox::Clear();
}

void TqvComboBoxValue::SetReadOnly(bool Value) {
    readOnly_ = Value;
    if (EditHandle())
        EditHandle()->setReadOnly(Value);
    if (Value)
        hidePopup();
}

// Keys that would change the text or the selection, or open the list.
bool TqvComboBoxValue::RefusedKey(const QKeyEvent* event) const {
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
        return !event->text().isEmpty() || (event->modifiers() & Qt::AltModifier);
    }
}

bool TqvComboBoxValue::eventFilter(QObject* watched, QEvent* event) {
    if (readOnly_ && watched == EditHandle() && event->type() == QEvent::KeyPress &&
        RefusedKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (readOnly_ && watched == EditHandle() && event->type() == QEvent::MouseButtonDblClick)
        return true;
    return TCustomComboBox::eventFilter(watched, event);
}

void TqvComboBoxValue::keyPressEvent(QKeyEvent* event) {
    if (readOnly_ && RefusedKey(event)) {
        event->accept();
        return;
    }
    TCustomComboBox::keyPressEvent(event);
}

void TqvComboBoxValue::mousePressEvent(QMouseEvent* event) {
    if (readOnly_ && event->button() == Qt::LeftButton) {
        // The list stays closed; the click still focuses the control.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    TCustomComboBox::mousePressEvent(event);
}

void TqvComboBoxValue::mouseDoubleClickEvent(QMouseEvent* event) {
    if (readOnly_) {
        event->accept();
        return;
    }
    TCustomComboBox::mouseDoubleClickEvent(event);
}

void TqvComboBoxValue::wheelEvent(QWheelEvent* event) {
    if (readOnly_) {
        event->accept();
        return;
    }
    TCustomComboBox::wheelEvent(event);
}
