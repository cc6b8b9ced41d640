/*
 * Implements a combo box that pairs each shown item with a value at the same index, and a
 * searching variant that refills both lists from a data set as the user types. Typed text runs one
 * path: the edit text is changed, rows are fetched or filtered, the lists are refilled, the first
 * match is selected, and the typed text and caret are put back. Two flags shared by both classes
 * keep the lists' own changes along that path from being taken for the user's choice: m_updating
 * while lists change, m_settingValue while a value is applied. Code that changes only one list
 * must hold m_updating until the other matches.
 */
#include "controls/qvComboBoxValueEn.h"

#include "dataset/ADODataSet.h"
#include "dataset/Field.h"
#include "vcl/Classes.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <stdexcept>

namespace {

// Sets a guard flag for a scope and clears it on every path out.
class GuardOn {
public:
    // The flag is cleared at the end, not restored, so a nested guard on the same flag would end
    // the outer one's protection early. Code that may run under a guard saves the old state
    // itself, as SelectValue does.
    explicit GuardOn(bool& flag)
        : m_flag(flag) {
        m_flag = true;
    }
    ~GuardOn() { m_flag = false; }
    GuardOn(const GuardOn&) = delete;
    GuardOn& operator=(const GuardOn&) = delete;

private:
    bool& m_flag;
};

// Both lists in update mode for a scope.
class ListsUpdating {
public:
    ListsUpdating(TStrings& items, TStrings& values)
        : m_items(items)
        , m_values(values) {
        m_items.BeginUpdate();
        m_values.BeginUpdate();
    }
    ~ListsUpdating() {
        m_values.EndUpdate();
        m_items.EndUpdate();
    }
    ListsUpdating(const ListsUpdating&) = delete;
    ListsUpdating& operator=(const ListsUpdating&) = delete;

private:
    TStrings& m_items;
    TStrings& m_values;
};

// The character a key types as the platform numbers it: Ctrl with a letter gives its control
// character (Ctrl+C is 3), as keyboards deliver it; 0 for keys that type nothing.
char16_t TypedCode(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty())
        return 0;
    const char16_t code = text.front().unicode();
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    // Upper and lower case give the same control character: "v" (0x76) and "V" (0x56) both mask to
    // 0x16, which is 22.
    if (ctrl && ((code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z')))
        return char16_t(code & 0x1F);
    return code;
}

bool IsListKey(int key) {
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up || key == Qt::Key_Down ||
           key == Qt::Key_F4;
}

bool IsDialogKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab ||
           key == Qt::Key_Backtab;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TqvComboBoxValueW

TqvComboBoxValueW::TqvComboBoxValueW(QObject* AOwner)
    : TCustomComboBox(AOwner)
    , m_values(std::make_unique<TStringList>()) {
    SetDropDownCount(16);
    m_values->OnChange = [this](TObject*) { valuesChanged(); };
}

TqvComboBoxValueW::~TqvComboBoxValueW() {
    // The values are destroyed after this body, so their handler is detached first; a late
    // notification would otherwise reach a control that is partly gone.
    m_values->OnChange = nullptr;
}

TStrings* TqvComboBoxValueW::Values() const {
    return m_values.get();
}

void TqvComboBoxValueW::SetValues(const TStrings& Value) {
    m_values->Assign(Value.ToStringList());
}

QStringList TqvComboBoxValueW::ValueList() const {
    return m_values->ToStringList();
}

void TqvComboBoxValueW::SetValueList(const QStringList& Value) {
    m_values->Assign(Value);
}

// The plain control has nothing to filter; true tells the caller to carry on.
bool TqvComboBoxValueW::FilterItems(const QString&) {
    return true;
}

// An empty or missing value falls back to the item's text, so items without values act as their
// own value. GetValue has no such fallback and gives the stored value as it is.
QString TqvComboBoxValueW::GetValueAt(int Index) const {
    if (Index >= 0 && Index < m_values->Count() && !m_values->Strings(Index).isEmpty())
        return m_values->Strings(Index);
    if (Index >= 0 && Index < count())
        return itemText(Index);
    return QString();
}

QString TqvComboBoxValueW::GetValue() const {
    int index = ItemIndex();
    // With an edit part the text decides, because it can differ from the selected index after
    // typing. The current index wins when its text still matches, which keeps the right one among
    // items with equal texts; otherwise the first exact, case-sensitive match counts. Text that
    // matches no item gives the empty value.
    if (HasEditPart()) {
        const QString text = Text();
        const int current = ItemIndex();
        if (text.isEmpty())
            index = -1;
        else if (current >= 0 && itemText(current) == text)
            index = current;
        else
            index = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    }
    // Values shorter than the items (a broken invariant) give the empty value past their end.
    if (index < 0 || index >= m_values->Count())
        return QString();
    return m_values->Strings(index);
}

void TqvComboBoxValueW::SetValue(const QString& Value) {
    GuardOn setting(m_settingValue);
    const int current = ItemIndex();
    int target = -1;
    // The current entry is tried before the search, so a duplicate stays selected: with values A,
    // B, B and index 2, setting B keeps 2 and raises nothing. An unknown value leaves the target
    // at -1 and clears the selection.
    if (current >= 0 && GetValueAt(current) == Value) {
        target = current;
    } else {
        for (int i = 0; i < count() && target < 0; ++i)
            if (GetValueAt(i) == Value)
                target = i;
    }
    if (target == current)
        return;
    SetItemIndex(target);
    // Raised directly, because Change returns at once while m_settingValue is set.
    raiseChange();
}

void TqvComboBoxValueW::Clear() {
    // Between the two clears the items are gone while the values remain; the flag keeps
    // valuesChanged and Change from acting on that state.
    GuardOn updating(m_updating);
    TCustomComboBox::Clear();
    m_values->Clear();
}

void TqvComboBoxValueW::SetReadOnly(bool Value) {
    if (Value == m_readOnly)
        return;
    m_readOnly = Value;
    if (QLineEdit* edit = EditHandle())
        edit->setReadOnly(Value);
    update();
}

void TqvComboBoxValueW::EditPartCreated(QLineEdit* Edit) {
    // SetReadOnly reaches only an edit part that already exists; one created later picks up the
    // state here.
    Edit->setReadOnly(m_readOnly);
}

void TqvComboBoxValueW::Change() {
    if (m_settingValue || m_updating)
        return;
    raiseChange();
    // The index is read again because the change handler may have moved the selection.
    if (ItemIndex() >= 0)
        SetValue(GetValueAt(ItemIndex()));
}

void TqvComboBoxValueW::Click() {
    if (m_settingValue)
        return;
    TCustomComboBox::Click();
    if (ItemIndex() >= 0)
        SetValue(GetValueAt(ItemIndex()));
}

void TqvComboBoxValueW::valuesChanged() {
    if (m_updating)
        return;
    // SetValue can run a change handler that edits the values; the flag stops that from coming
    // back in here.
    GuardOn updating(m_updating);
    SetValue(GetValue());
}

void TqvComboBoxValueW::DropDown() {
    // After a search has left the list empty, opening it fills it again without a text filter, so
    // the user is not shown an empty list. A list that still has entries keeps them.
    if (m_refillPending && count() == 0) {
        FilterItems(QString());
        m_refillPending = false;
    }
    TCustomComboBox::DropDown();
    if (!m_dropDownAutoWidth)
        return;
    const QFontMetrics metrics(font());
    // Starting from the control's own width keeps the list from becoming narrower than the
    // control. An item 200 pixels wide in a control of 150 gives 210.
    int widest = width();
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)) + 10);
    Perform(CB_SETDROPPEDWIDTH, WPARAM(widest), 0);
}

bool TqvComboBoxValueW::readOnlyKeyPasses(const QKeyEvent& event) const {
    if (event.modifiers().testFlag(Qt::AltModifier))
        return event.key() == Qt::Key_F4; // Alt+F4 closes the window; Alt+Down must not open the list
    // Must come before the empty-text test below: Up, Down and F4 type nothing and would otherwise
    // pass and change the selection. Without an edit part there is no caret to move or text to
    // copy, so everything is refused.
    if (!HasEditPart() || IsListKey(event.key()))
        return false;
    if (event.matches(QKeySequence::Copy))
        return true;
    return event.text().isEmpty(); // caret keys pass; every typed character is refused
}

void TqvComboBoxValueW::keyPressEvent(QKeyEvent* event) {
    if (m_readOnly && !readOnlyKeyPasses(*event)) {
        // Enter, Esc and Tab stay the dialog's (default and cancel buttons, focus); the rest is eaten.
        if (IsDialogKey(event->key()) && !event->modifiers().testFlag(Qt::AltModifier))
            event->ignore();
        else
            event->accept();
        return;
    }
    if (m_readOnly && event->modifiers().testFlag(Qt::AltModifier)) {
        event->ignore(); // Alt+F4: the window's
        return;
    }
    TCustomComboBox::keyPressEvent(event);
}

void TqvComboBoxValueW::mousePressEvent(QMouseEvent* event) {
    // The left button would open the list, so a read-only control swallows it; other buttons go on
    // as usual.
    if (m_readOnly && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    TCustomComboBox::mousePressEvent(event);
}

void TqvComboBoxValueW::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_readOnly && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    TCustomComboBox::mouseDoubleClickEvent(event);
}

void TqvComboBoxValueW::wheelEvent(QWheelEvent* event) {
    if (m_readOnly) {
        // Accepted, so that the wheel neither steps the selection nor travels on to a parent.
        event->accept();
        return;
    }
    TCustomComboBox::wheelEvent(event);
}

// ---------------------------------------------------------------------------------------------
// TqvComboBoxValueEn

TqvComboBoxValueEn::TqvComboBoxValueEn(QObject* AOwner)
    : TqvComboBoxValueW(AOwner)
    , m_dataSet(std::make_unique<TADODataSet>()) {
    SetText(QString());
    view()->installEventFilter(this);
}

TqvComboBoxValueEn::~TqvComboBoxValueEn() {
    // The view belongs to the base combo box and outlives this class's members, so it stops
    // reporting here before the data set is destroyed.
    view()->removeEventFilter(this);
}

void TqvComboBoxValueEn::AttachLocalSource(std::shared_ptr<data::Recordset> Rows) {
    // Must be taken before the next line moves the pointer away. Passing null detaches the source,
    // and SetValue then ignores values unless queries are connected.
    m_localSource = Rows != nullptr;
    m_dataSet->SetRecordset(std::move(Rows));
}

// Builds one condition per named field, joined by "or". Fields code and name with the text a'b
// give (code like '%a''b%') or (name like '%a''b%'). Empty text gives an empty filter, which
// restricts nothing.
QString TqvComboBoxValueEn::LocalFilter(const QStringList& Fields, const QString& Text) {
    if (Text.isEmpty())
        return QString();
    // A quote inside the literal is written twice, so pasted quotes cannot break the filter.
    const QString pattern = QStringLiteral(" like '%") + QString(Text).replace(u'\'', QStringLiteral("''")) +
                            QStringLiteral("%')");
    QString filter;
    for (const QString& field : Fields) {
        if (field.isEmpty())
            continue;
        filter += (filter.isEmpty() ? QStringLiteral("(") : QStringLiteral(" or (")) + field + pattern;
    }
    return filter;
}

bool TqvComboBoxValueEn::FilterItems(const QString& Text) {
    // With queries connected the handler has already chosen the rows, so no local filter is laid
    // over them.
    if (!m_connectDBQuery) {
        m_dataSet->SetFiltered(false);
        m_dataSet->SetFilter(LocalFilter(DisplayFields, Text));
        m_dataSet->SetFiltered(true);
    }
    RefillItems();
    return true;
}

// Reads the data set's current row, so the caller must position it first. Fields "01" and "Cash"
// give "01 Cash".
QString TqvComboBoxValueEn::displayText() const {
    QString display;
    for (const QString& name : DisplayFields) {
        if (name.isEmpty())
            continue;
        const QString text = rowField(name)->AsString();
        if (display.isEmpty())
            display = text;
        else
            display += u' ' + text;
    }
    return display;
}

TField* TqvComboBoxValueEn::rowField(const QString& Name) const {
    if (TField* field = m_dataSet->FindField(Name))
        return field;
    // A standard exception: the platform's own would give the module copies of its type
    // information, which the platform libraries would bind to, keeping the module loaded.
    throw std::runtime_error(QStringLiteral("未找到字段『%1』").arg(Name).toStdString());
}

void TqvComboBoxValueEn::RefillItems() {
    GuardOn updating(m_updating);
    // Declared after the guard and therefore destroyed before it, so notifications sent by
    // EndUpdate still find m_updating set.
    ListsUpdating lists(*Items(), *Values());
    Items()->Clear();
    Values()->Clear();
    SetItemIndex(-1);
    SetValue(QString());
    if (!m_dataSet->Active() || m_dataSet->IsEmpty())
        return;
    m_dataSet->First();
    const TField* key = rowField(KeyField);
    // A view count of zero or less still shows one row. With a count of 16 and 5 rows, 5 are
    // added.
    const qint64 rows = std::min<qint64>(std::max(m_viewRecordCount, 1), m_dataSet->RecordCount());
    for (qint64 n = 0; n < rows; ++n) {
        // The key field follows the data set's current row, so one lookup before the loop serves
        // each round. Value and item are added together to keep their indexes equal.
        Values()->Add(key->AsString());
        Items()->Add(displayText());
        m_dataSet->Next();
    }
}

// ByValue tells the handler whether the text is a key to look up or something typed to search for.
// The data set takes whatever the handler leaves in rows, so an untouched null replaces the
// previous rows too.
void TqvComboBoxValueEn::query(const QString& Text, bool ByValue) {
    if (!m_connectDBQuery || !OnQuery)
        return;
    std::shared_ptr<data::Recordset> rows;
    OnQuery(Text, ByValue, rows);
    m_dataSet->SetRecordset(std::move(rows));
}

// Unlike the base class, an empty value is ignored and does not clear the selection. Without
// connected queries there must be local rows to find the value in.
void TqvComboBoxValueEn::SetValue(const QString& Value) {
    if (Value.isEmpty() || m_settingValue)
        return;
    if (!m_connectDBQuery && (!m_localSource || !m_dataSet->Active() || m_dataSet->IsEmpty()))
        return;
    // Held across the query and the list changes; the base SetValue still raises its change, as it
    // does not go through Change.
    GuardOn updating(m_updating);
    query(Value, true);
    SelectValue(Value);
}

void TqvComboBoxValueEn::SelectValue(const QString& Value) {
    if (!m_dataSet->Active() || !m_dataSet->Locate(rowField(KeyField)->FieldName(), Value))
        return;
    // The lists hold only the first rows of the data set, so a located value may be absent. With
    // 16 entries shown and the value in row 40, that row is inserted at the top as a 17th.
    if (!Values()->ToStringList().contains(Value)) {
        // The old state is saved because SetValue already holds this flag; a GuardOn here would
        // clear it too soon.
        const bool wasUpdating = m_updating;
        m_updating = true;
        Values()->Insert(0, rowField(KeyField)->AsString());
        Items()->Insert(0, displayText());
        m_updating = wasUpdating;
    }
    TqvComboBoxValueW::SetValue(Value);
}

void TqvComboBoxValueEn::keyPressEvent(QKeyEvent* event) {
    if (HasEditPart() && !ReadOnly()) {
        // Keys sent to the combo itself, not through its edit part (the platform sees those).
        if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
            const bool paste = event->matches(QKeySequence::Paste);
            // The base class edits the text first, since the search that follows works on the
            // resulting text.
            TqvComboBoxValueW::keyPressEvent(event);
            paste ? AfterPaste() : AfterCut();
            return;
        }
        if (typedSearch(*event))
            return;
    }
    TqvComboBoxValueW::keyPressEvent(event);
}

void TqvComboBoxValueEn::inputMethodEvent(QInputMethodEvent* event) {
    // Text still being composed stays with the base class; only a finished commit is searched.
    if (!HasEditPart() || ReadOnly() || event->commitString().isEmpty() ||
        !event->preeditString().isEmpty()) {
        TqvComboBoxValueW::inputMethodEvent(event);
        return;
    }
    event->accept();
    // Quotes are dropped here just as typedSearch refuses them. A commit of quotes alone is
    // consumed without inserting anything.
    const QString typed = QString(event->commitString()).remove(u'"').remove(u'\'');
    if (!typed.isEmpty())
        insertTyped(typed);
}

// True means the key is used up; false leaves it to the caller's normal handling.
bool TqvComboBoxValueEn::typedSearch(QKeyEvent& event) {
    if (event.modifiers().testFlag(Qt::AltModifier))
        return false;
    const char16_t code = TypedCode(event);
    // These codes are not search text: Ctrl+C (3), Enter (13), Ctrl+V (22), Ctrl+X (24), Esc (27)
    // and Delete (127) go on to their usual handling. Backspace (8) and Tab (9) are let through to
    // the cases below.
    if (code == 0 || (code >= 1 && code <= 7) || (code >= 10 && code <= 29) || code == 127)
        return false;
    event.accept();
    switch (code) {
    case 8:
        backspace();
        return true;
    case 9:
        if (AutoDropDown() && DroppedDown())
            hidePopup();
        // Undoes the accept above, so that Tab can still move the focus after closing the list.
        event.ignore();
        return false;
    case u'"':
    case u'\'':
        return true;
    default:
        insertTyped(event.text());
        return true;
    }
}

// Deletes by hand, because the text must change and be searched in one step. Caret 2 in "abc"
// gives "ac" with caret 1; a selection is removed whole and the caret goes to its start.
void TqvComboBoxValueEn::backspace() {
    QLineEdit* edit = EditHandle();
    QString text = edit->text();
    int caret = edit->cursorPosition();
    if (edit->hasSelectedText()) {
        caret = edit->selectionStart();
        text.remove(caret, edit->selectedText().size());
    } else if (!text.isEmpty() && caret > 0) {
        // A character beyond the basic plane is a surrogate pair: it goes as a whole.
        const int width =
            caret >= 2 && text[caret - 1].isLowSurrogate() && text[caret - 2].isHighSurrogate() ? 2 : 1;
        caret -= width;
        text.remove(caret, width);
    }
    Perform(CB_SETCURSEL, WPARAM(-1), 0);
    SetText(text);
    // Replacing the text moves the caret to its end, so it is put back before the search.
    edit->setCursorPosition(caret);
    Change();
    search(caret);
}

void TqvComboBoxValueEn::insertTyped(const QString& Typed) {
    if (AutoDropDown() && !DroppedDown())
        showPopup();
    QLineEdit* edit = EditHandle();
    const QString text = edit->text();
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int length = int(edit->selectedText().size());
    const int caret = start + int(Typed.size());
    // Typing replaces the selection: "abcd" with "bc" selected and "x" typed gives start 1 and
    // length 2, so "axd" with the caret at 2.
    SetText(text.left(start) + Typed + text.mid(start + length));
    edit->setCursorPosition(caret);
    search(caret);
}

void TqvComboBoxValueEn::search(int CaretPos) {
    // Kept because refilling the lists and selecting the first match both disturb the edit text;
    // it is written back at the end.
    const QString text = Text();
    query(text, false);
    if (!FilterItems(text))
        return;
    if (DroppedDown())
        QComboBox::showPopup(); // fit the open list to its new items
    else
        showPopup();
    // Set after the list is shown, so that opening it for this search cannot trigger the
    // unfiltered refill in DropDown and hide an empty result.
    m_refillPending = true;
    if (!text.isEmpty() && count() > 0) {
        // Highlights the first match for Enter to take, while the edit part gets the typed text
        // back below.
        SetItemIndex(0);
        view()->setCurrentIndex(model()->index(0, modelColumn()));
    }
    SetText(text);
    if (CaretPos > 0)
        EditHandle()->setCursorPosition(CaretPos);
}

void TqvComboBoxValueEn::AfterPaste() {
    if (HasEditPart() && !ReadOnly())
        searchAfterEdit(true);
}

void TqvComboBoxValueEn::AfterCut() {
    if (HasEditPart() && !ReadOnly())
        searchAfterEdit(false);
}

void TqvComboBoxValueEn::searchAfterEdit(bool Paste) {
    QLineEdit* edit = EditHandle();
    const QString text = edit->text();
    const int caret = edit->cursorPosition();
    const int selection = int(edit->selectedText().size());
    // Only a paste asks the query handler for rows; after a cut the lists are rebuilt from the
    // rows already in the data set.
    if (Paste)
        query(text, false);
    if (!FilterItems(text))
        return;
    if (!DroppedDown())
        showPopup();
    m_refillPending = true;
    if (!text.isEmpty() && count() > 0)
        SetItemIndex(0);
    SetText(text);
    if (caret > 0)
        edit->setSelection(caret, selection);
}

// Takes the highlighted entry as the choice. It must run before the list is hidden, since a closed
// list makes it return without doing anything.
void TqvComboBoxValueEn::enterInList() {
    const int selected = view()->currentIndex().row();
    if (!DroppedDown() || count() == 0 || selected < 0)
        return;
    // The highlighted entry of the open list is the control's selection, as on the platform.
    const QString typed = Text();
    SetItemIndex(selected);
    // The text already names this entry, so only the index is brought into line and no change is
    // raised.
    if (itemText(selected) == typed) {
        SetText(typed);
        return;
    }
    SetText(itemText(selected));
    SetValue(GetValueAt(selected));
    Change();
}

bool TqvComboBoxValueEn::editPartEvent(QEvent& event) {
    if (!HasEditPart() || ReadOnly())
        return false;
    if (event.type() == QEvent::KeyPress)
        return typedSearch(static_cast<QKeyEvent&>(event));
    if (event.type() != QEvent::InputMethod)
        return false;
    auto& input = static_cast<QInputMethodEvent&>(event);
    // The same test as in inputMethodEvent, so the call below always takes its search branch;
    // unfinished composition stays with the edit part.
    if (input.commitString().isEmpty() || !input.preeditString().isEmpty())
        return false;
    inputMethodEvent(&input);
    return true;
}

bool TqvComboBoxValueEn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditHandle() && editPartEvent(*event))
        return true;
    if (watched != view() || event->type() != QEvent::KeyPress)
        return TqvComboBoxValueW::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Before hidePopup, because enterInList needs the list still open.
        enterInList();
        hidePopup();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Escape:
    case Qt::Key_F4:
        return false; // the open list's own keys
    default:
        // While the list is open the edit part keeps receiving what is typed, as on the platform.
        if (HasEditPart()) {
            // Called directly, so the key takes the same search path as one sent to the combo box
            // itself, and the list does not also react to it.
            keyPressEvent(key);
            return true;
        }
        return false;
    }
}
