/*
 * Puts the control's list, edit part, events and messages on top of a QComboBox. TComboBoxStrings
 * keeps no items of its own: it reads and changes the widget's list, with the widget's signals
 * blocked while it inserts, deletes or clears. Operator actions come in through Qt's activated and
 * textEdited signals, the key filter and the edit menu, and reach the virtual methods through
 * SafeCall. The edit part exists only in some styles, so code that uses lineEdit() must allow for
 * null.
 */
#include "stdctrls/ComboBox.h"

#include "vcl/Edit.h"
#include "vcl/SafeCall.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <functional>

TComboBoxStrings::TComboBoxStrings(TCustomComboBox* ComboBox)
    : m_combo(ComboBox) {}

int TComboBoxStrings::Count() const {
    return m_combo->count();
}

QString TComboBoxStrings::Strings(int Index) const {
    CheckIndex(Index, Count());
    return m_combo->itemText(Index);
}

void TComboBoxStrings::Put(int Index, const QString& S) {
    CheckIndex(Index, Count());
    m_combo->setItemText(Index, S);
}

void TComboBoxStrings::Insert(int Index, const QString& S) {
    // One more than the other calls allow, since Index may equal Count: with 3 items, inserting at
    // 3 appends.
    CheckIndex(Index, Count() + 1);
    // Inserting into an empty list must not select the new item, as the platform's lists do not.
    const int selected = m_combo->currentIndex();
    // Qt selects the first item put into an empty list and copies it to the edit part. The
    // selection is therefore taken back below and the typed text, saved here, is restored.
    const QSignalBlocker blocker(m_combo);
    const QString text = m_combo->currentText();
    m_combo->insertItem(Index, S);
    if (selected < 0) {
        m_combo->setCurrentIndex(-1);
        if (m_combo->lineEdit())
            m_combo->lineEdit()->setText(text);
    }
}

int TComboBoxStrings::Add(const QString& S) {
    const int index = m_combo->Sorted() ? m_combo->SortedPosition(S) : Count();
    Insert(index, S);
    return index;
}

void TComboBoxStrings::Delete(int Index) {
    CheckIndex(Index, Count());
    const QSignalBlocker blocker(m_combo);
    m_combo->removeItem(Index);
}

// Like the platform's list reset, this empties the edit part too.
void TComboBoxStrings::Clear() {
    const QSignalBlocker blocker(m_combo);
    m_combo->QComboBox::clear();
    if (m_combo->lineEdit())
        m_combo->lineEdit()->clear();
}

void TComboBoxStrings::SetUpdateState(bool Updating) {
    m_combo->setUpdatesEnabled(!Updating);
}

TCustomComboBox::TCustomComboBox(QObject* AOwner)
    : QComboBox(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clWindow)
    , m_items(new TComboBoxStrings(this)) {
    setMaxVisibleItems(8);
    // Makes the first edit part, as a new QComboBox has none. During construction the call to
    // EditPartCreated reaches this class's empty version, so a descendant's override sees only
    // edit parts made later.
    SetStyle(csDropDown);
    connect(this, &QComboBox::activated, this, [this] { SafeCall(this, [this] { ItemChosen(); }); });
}

TCustomComboBox::~TCustomComboBox() {
    delete m_items;
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    // Read before the switch, because a new edit part does not keep what the operator had typed.
    const QString text = currentText();
    m_style = Value;
    const bool editable = HasEditPart();
    // Between csDropDown and csSimple the edit part stays, with its connections and text;
    // connecting it again would run Change twice for one edit.
    if (editable == isEditable())
        return;
    const QSignalBlocker blocker(this);
    setEditable(editable);
    if (editable) {
        ConnectEdit();
        lineEdit()->setText(text);
        EditPartCreated(lineEdit());
    }
}

void TCustomComboBox::ConnectEdit() {
    // Otherwise Enter in the edit part would add the typed text to the items.
    setInsertPolicy(QComboBox::NoInsert);
    // Completion is the business of the descendants (typed search), not of the widget.
    setCompleter(nullptr);
    // The limit belongs to the line edit, so each new one must be given the stored value again.
    SetMaxLength(m_maxLength);
    // textEdited, unlike textChanged, is not sent for setText, so text set by the program does not
    // run Change.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { SafeCall(this, [this] { Change(); }); });
    lineEdit()->installEventFilter(this);
    lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lineEdit(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Position) { ShowEditMenu(Position); });
}

// The edit part's context menu, in the operator's language; its paste and cut reach AfterPaste and
// AfterCut as the keys do.
void TCustomComboBox::ShowEditMenu(const QPoint& Position) {
    QLineEdit* edit = lineEdit();
    // popup() below returns at once, so the menu frees itself on closing. As a child of the edit
    // part it also goes when that is destroyed, along with the actions that hold the edit pointer.
    auto* menu = new QMenu(edit);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool writable = !edit->isReadOnly();
    const bool selected = edit->hasSelectedText();
    const auto add = [&](const QString& Caption, bool Enabled, std::function<void()> Run) {
        QAction* action = menu->addAction(Caption);
        action->setEnabled(Enabled);
        // Run is captured by copy because it is called after this function has returned.
        connect(action, &QAction::triggered, this, [this, Run] { SafeCall(this, Run); });
    };
    add(QStringLiteral("撤销(&U)"), writable && edit->isUndoAvailable(), [edit] { edit->undo(); });
    menu->addSeparator();
    add(QStringLiteral("剪切(&T)"), writable && selected, [this, edit] {
        edit->cut();
        AfterCut();
    });
    add(QStringLiteral("复制(&C)"), selected, [edit] { edit->copy(); });
    add(QStringLiteral("粘贴(&P)"), writable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this, edit] {
            edit->paste();
            AfterPaste();
        });
    add(QStringLiteral("删除(&D)"), writable && selected, [edit] { edit->del(); });
    menu->addSeparator();
    add(QStringLiteral("全选(&A)"), !edit->text().isEmpty(), [edit] { edit->selectAll(); });
    menu->popup(edit->mapToGlobal(Position));
}

bool TCustomComboBox::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* edit = lineEdit();
    // The order of the tests matters: in the list styles edit is null, cannot equal watched, and
    // is not dereferenced.
    if (watched != edit || event->type() != QEvent::KeyPress || edit->isReadOnly())
        return QComboBox::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste)) {
        // When the paste changes the text, textEdited runs Change first, and AfterPaste follows
        // with the new text in place.
        edit->paste();
        SafeCall(this, [this] { AfterPaste(); });
        // The key ends here; passed on, it would make the edit part paste a second time.
        return true;
    }
    if (key->matches(QKeySequence::Cut)) {
        edit->cut();
        SafeCall(this, [this] { AfterCut(); });
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void TCustomComboBox::SetItemIndex(int Value) {
    const QSignalBlocker blocker(this);
    // An index outside the list deselects: with 3 items, 7 becomes -1.
    setCurrentIndex(Value >= 0 && Value < count() ? Value : -1);
    // If the index was -1 already, setCurrentIndex changes nothing and typed text would remain, so
    // the edit part is emptied here.
    if (currentIndex() < 0 && lineEdit())
        lineEdit()->clear();
}

void TCustomComboBox::SetText(const QString& Value) {
    if (HasEditPart()) {
        const QSignalBlocker blocker(this);
        setEditText(Value);
        return;
    }
    // An exact match wins over one that ignores case: with items "abc" and "ABC", setting "ABC"
    // selects the second. If neither search finds the text, the selection is removed.
    int index = findText(Value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0)
        index = findText(Value, Qt::MatchFixedString);
    SetItemIndex(index);
}

void TCustomComboBox::SetSorted(bool Value) {
    m_sorted = Value;
    // Turning sorting off leaves the items in their present order.
    if (!Value || count() < 2)
        return;
    const QString selected = currentText();
    const bool hadSelection = currentIndex() >= 0;
    QStringList texts = m_items->ToStringList();
    // A stable sort keeps texts that differ only in case in the order they had.
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    m_items->Assign(texts);
    // Sorting moves the items, so the selected one is found again by its text; among equal texts
    // the first is taken.
    if (hadSelection)
        SetItemIndex(texts.indexOf(selected));
}

int TCustomComboBox::SortedPosition(const QString& S) const {
    // Binary search for the place after all items equal to S, ignoring case; the list must already
    // be in that order. For "B" in a, B, b, c: middle 2 moves low to 3, middle 3 moves high to 3,
    // and the result is 3.
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (itemText(middle).compare(S, Qt::CaseInsensitive) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void TCustomComboBox::SetMaxLength(int Value) {
    // Kept even without an edit part, for ConnectEdit to apply when one is made.
    m_maxLength = qMax(0, Value);
    if (lineEdit())
        SetLineEditMaxLength(lineEdit(), m_maxLength);
}

bool TCustomComboBox::DroppedDown() const {
    return view()->isVisible();
}

void TCustomComboBox::SetDroppedDown(bool Value) {
    // Asking for the present state does nothing, so DropDown does not run again for an open list.
    if (Value == DroppedDown())
        return;
    if (Value)
        showPopup();
    else
        hidePopup();
}

// The start of the selection, or the caret when nothing is selected.
int TCustomComboBox::SelStart() const {
    const QLineEdit* edit = lineEdit();
    if (!edit)
        return 0;
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void TCustomComboBox::SetSelStart(int Value) {
    if (lineEdit())
        lineEdit()->setCursorPosition(Value);
}

int TCustomComboBox::SelLength() const {
    return lineEdit() ? lineEdit()->selectionLength() : 0;
}

void TCustomComboBox::SetSelLength(int Value) {
    // Selects from SelStart, so the start must be set first: SetSelStart(2), then SetSelLength(3)
    // on "abcdef" selects "cde". Setting the start afterwards drops the selection.
    if (QLineEdit* edit = lineEdit())
        edit->setSelection(SelStart(), Value);
}

QString TCustomComboBox::SelText() const {
    return lineEdit() ? lineEdit()->selectedText() : QString();
}

void TCustomComboBox::SelectAll() {
    if (lineEdit())
        lineEdit()->selectAll();
}

void TCustomComboBox::Clear() {
    m_items->Clear();
    SetItemIndex(-1);
}

void TCustomComboBox::ItemChosen() {
    Click();
    Select();
}

void TCustomComboBox::Click() {
    TWinControl::Click();
}

void TCustomComboBox::Change() {
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::Select() {
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::DropDown() {
    if (OnDropDown)
        OnDropDown(this);
}

void TCustomComboBox::CloseUp() {
    if (OnCloseUp)
        OnCloseUp(this);
}

void TCustomComboBox::showPopup() {
    // Runs before Qt opens the list, so items the handler adds and a width it sets count for this
    // opening.
    SafeCall(this, [this] { DropDown(); });
    QComboBox::showPopup();
    // The list is as wide as the control or the dropped width, whatever its items need.
    if (QWidget* popup = view()->window(); popup != window())
        popup->resize(DroppedWidth(), popup->height());
    m_droppedDown = true;
}

void TCustomComboBox::hidePopup() {
    // hidePopup can be called with no list open; the flag lets CloseUp run only after a showPopup.
    // It is cleared before CloseUp, so a handler that calls hidePopup again does not run it twice.
    const bool wasDown = m_droppedDown;
    QComboBox::hidePopup();
    m_droppedDown = false;
    if (wasDown)
        SafeCall(this, [this] { CloseUp(); });
}

void TCustomComboBox::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case CB_SETDROPPEDWIDTH:
        m_droppedWidth = static_cast<int>(Message.WParam);
        // Answers the width in effect, not the one asked for: 80 on a control 120 wide gives 120.
        // The 80 is kept and counts if the control becomes narrower.
        Message.Result = DroppedWidth();
        break;
    case CB_GETDROPPEDWIDTH:
        Message.Result = DroppedWidth();
        break;
    case CB_SHOWDROPDOWN:
        SetDroppedDown(Message.WParam != 0);
        Message.Result = 1;
        break;
    case CB_GETDROPPEDSTATE:
        Message.Result = DroppedDown() ? 1 : 0;
        break;
    case CB_SETCURSEL:
        // Going through the signed type turns a -1 sent as an unsigned word back into -1, which
        // deselects.
        SetItemIndex(static_cast<int>(static_cast<qintptr>(Message.WParam)));
        Message.Result = currentIndex();
        break;
    case CB_GETCURSEL:
        Message.Result = currentIndex();
        break;
    case CB_GETCOUNT:
        Message.Result = count();
        break;
    default:
        TWinControl::DefaultHandler(Message);
    }
}
