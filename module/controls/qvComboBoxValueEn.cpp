#include "qvComboBoxValueEn.h"

#include "ADODataSet.h"
#include "Classes.h"
#include "Field.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Sets a guard flag for a scope and clears it on every path out.
class GuardOn {
public:
    explicit GuardOn(bool& flag) : flag_(flag) { flag_ = true; }
    ~GuardOn() { flag_ = false; }
    GuardOn(const GuardOn&) = delete;
    GuardOn& operator=(const GuardOn&) = delete;

private:
    bool& flag_;
};

// Both lists in update mode for a scope.
class ListsUpdating {
public:
    ListsUpdating(TStrings& items, TStrings& values) : items_(items), values_(values) {
        items_.BeginUpdate();
        values_.BeginUpdate();
    }
    ~ListsUpdating() {
        values_.EndUpdate();
        items_.EndUpdate();
    }
    ListsUpdating(const ListsUpdating&) = delete;
    ListsUpdating& operator=(const ListsUpdating&) = delete;

private:
    TStrings& items_;
    TStrings& values_;
};

// The character a key types as the platform numbers it: Ctrl with a letter gives its control
// character (Ctrl+C is 3), as keyboards deliver it; 0 for keys that type nothing.
char16_t TypedCode(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty())
        return 0;
    const char16_t code = text.front().unicode();
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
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
    : TCustomComboBox(AOwner), values_(std::make_unique<TStringList>()) {
    SetDropDownCount(16);
    values_->OnChange = [this](TObject*) { ValuesChanged(); };
}

TqvComboBoxValueW::~TqvComboBoxValueW() {
    values_->OnChange = nullptr;
}

TStrings* TqvComboBoxValueW::Values() const {
    return values_.get();
}

void TqvComboBoxValueW::SetValues(const TStrings& Value) {
    values_->Assign(Value.ToStringList());
}

QStringList TqvComboBoxValueW::ValueList() const {
    return values_->ToStringList();
}

void TqvComboBoxValueW::SetValueList(const QStringList& Value) {
    values_->Assign(Value);
}

bool TqvComboBoxValueW::FilterItems(const QString&) {
    return true;
}

QString TqvComboBoxValueW::GetValueAt(int Index) const {
    if (Index >= 0 && Index < values_->Count() && !values_->Strings(Index).isEmpty())
        return values_->Strings(Index);
    if (Index >= 0 && Index < count())
        return itemText(Index);
    return QString();
}

QString TqvComboBoxValueW::GetValue() const {
    int index = ItemIndex();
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
    if (index < 0 || index >= values_->Count())
        return QString();
    return values_->Strings(index);
}

void TqvComboBoxValueW::SetValue(const QString& Value) {
    GuardOn setting(settingValue_);
    const int current = ItemIndex();
    int target = -1;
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
    RaiseChange();
}

void TqvComboBoxValueW::Clear() {
    GuardOn updating(updating_);
    TCustomComboBox::Clear();
    values_->Clear();
}

void TqvComboBoxValueW::SetReadOnly(bool Value) {
    if (Value == readOnly_)
        return;
    readOnly_ = Value;
    if (QLineEdit* edit = EditHandle())
        edit->setReadOnly(Value);
    update();
}

void TqvComboBoxValueW::EditPartCreated(QLineEdit* Edit) {
    Edit->setReadOnly(readOnly_);
}

void TqvComboBoxValueW::Change() {
    if (settingValue_ || updating_)
        return;
    RaiseChange();
    if (ItemIndex() >= 0)
        SetValue(GetValueAt(ItemIndex()));
}

void TqvComboBoxValueW::Click() {
    if (settingValue_)
        return;
    TCustomComboBox::Click();
    if (ItemIndex() >= 0)
        SetValue(GetValueAt(ItemIndex()));
}

void TqvComboBoxValueW::ValuesChanged() {
    if (updating_)
        return;
    GuardOn updating(updating_);
    SetValue(GetValue());
}

void TqvComboBoxValueW::DropDown() {
    if (refillPending_ && count() == 0) {
        FilterItems(QString());
        refillPending_ = false;
    }
    TCustomComboBox::DropDown();
    if (!dropDownAutoWidth_)
        return;
    const QFontMetrics metrics(font());
    int widest = width();
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)) + 10);
    Perform(CB_SETDROPPEDWIDTH, WPARAM(widest), 0);
}

bool TqvComboBoxValueW::ReadOnlyKeyPasses(const QKeyEvent& event) const {
    if (event.modifiers().testFlag(Qt::AltModifier))
        return event.key() == Qt::Key_F4; // Alt+F4 closes the window; Alt+Down must not open the list
    if (!HasEditPart() || IsListKey(event.key()))
        return false;
    if (event.matches(QKeySequence::Copy))
        return true;
    return event.text().isEmpty(); // caret keys pass; every typed character is refused
}

void TqvComboBoxValueW::keyPressEvent(QKeyEvent* event) {
    if (readOnly_ && !ReadOnlyKeyPasses(*event)) {
        // Enter, Esc and Tab stay the dialog's (default and cancel buttons, focus); the rest is eaten.
        if (IsDialogKey(event->key()) && !event->modifiers().testFlag(Qt::AltModifier))
            event->ignore();
        else
            event->accept();
        return;
    }
    if (readOnly_ && event->modifiers().testFlag(Qt::AltModifier)) {
        event->ignore(); // Alt+F4: the window's
        return;
    }
    TCustomComboBox::keyPressEvent(event);
}

void TqvComboBoxValueW::mousePressEvent(QMouseEvent* event) {
    if (readOnly_ && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    TCustomComboBox::mousePressEvent(event);
}

void TqvComboBoxValueW::mouseDoubleClickEvent(QMouseEvent* event) {
    if (readOnly_ && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    TCustomComboBox::mouseDoubleClickEvent(event);
}

void TqvComboBoxValueW::wheelEvent(QWheelEvent* event) {
    if (readOnly_) {
        event->accept();
        return;
    }
    TCustomComboBox::wheelEvent(event);
}

// ---------------------------------------------------------------------------------------------
// TqvComboBoxValueEn

TqvComboBoxValueEn::TqvComboBoxValueEn(QObject* AOwner)
    : TqvComboBoxValueW(AOwner), dataSet_(std::make_unique<TADODataSet>()) {
    SetText(QString());
    view()->installEventFilter(this);
}

TqvComboBoxValueEn::~TqvComboBoxValueEn() {
    view()->removeEventFilter(this);
}

void TqvComboBoxValueEn::AttachLocalSource(std::shared_ptr<data::Recordset> Rows) {
    localSource_ = Rows != nullptr;
    dataSet_->setRecordset(std::move(Rows));
}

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
    if (!connectDBQuery_) {
        dataSet_->setFiltered(false);
        dataSet_->setFilter(LocalFilter(DisplayFields, Text));
        dataSet_->setFiltered(true);
    }
    RefillItems();
    return true;
}

QString TqvComboBoxValueEn::DisplayText() const {
    QString display;
    for (const QString& name : DisplayFields) {
        if (name.isEmpty())
            continue;
        const QString text = dataSet_->FieldByName(name)->AsString();
        if (display.isEmpty())
            display = text;
        else
            display += u' ' + text;
    }
    return display;
}

void TqvComboBoxValueEn::RefillItems() {
    GuardOn updating(updating_);
    ListsUpdating lists(*Items(), *Values());
    Items()->Clear();
    Values()->Clear();
    SetItemIndex(-1);
    SetValue(QString());
    if (!dataSet_->Active() || dataSet_->IsEmpty())
        return;
    dataSet_->First();
    const TField* key = dataSet_->FieldByName(KeyField);
    const qint64 rows = std::min<qint64>(std::max(viewRecordCount_, 1), dataSet_->RecordCount());
    for (qint64 n = 0; n < rows; ++n) {
        Values()->Add(key->AsString());
        Items()->Add(DisplayText());
        dataSet_->Next();
    }
}

void TqvComboBoxValueEn::Query(const QString& Text, bool ByValue) {
    if (!connectDBQuery_ || !OnQuery)
        return;
    std::shared_ptr<data::Recordset> rows;
    OnQuery(Text, ByValue, rows);
    dataSet_->setRecordset(std::move(rows));
}

void TqvComboBoxValueEn::SetValue(const QString& Value) {
    if (Value.isEmpty() || settingValue_)
        return;
    if (!connectDBQuery_ && (!localSource_ || !dataSet_->Active() || dataSet_->IsEmpty()))
        return;
    GuardOn updating(updating_);
    Query(Value, true);
    SelectValue(Value);
}

void TqvComboBoxValueEn::SelectValue(const QString& Value) {
    if (!dataSet_->Active() || !dataSet_->Locate(KeyField, Value))
        return;
    if (!Values()->ToStringList().contains(Value)) {
        const bool wasUpdating = updating_;
        updating_ = true;
        Values()->Insert(0, dataSet_->FieldByName(KeyField)->AsString());
        Items()->Insert(0, DisplayText());
        updating_ = wasUpdating;
    }
    TqvComboBoxValueW::SetValue(Value);
}

void TqvComboBoxValueEn::keyPressEvent(QKeyEvent* event) {
    if (HasEditPart() && !ReadOnly()) {
        if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
            PasteOrCut(*event, event->matches(QKeySequence::Paste));
            return;
        }
        if (TypedSearch(*event))
            return;
    }
    TqvComboBoxValueW::keyPressEvent(event);
}

void TqvComboBoxValueEn::inputMethodEvent(QInputMethodEvent* event) {
    if (!HasEditPart() || ReadOnly() || event->commitString().isEmpty() || !event->preeditString().isEmpty()) {
        TqvComboBoxValueW::inputMethodEvent(event);
        return;
    }
    event->accept();
    const QString typed = QString(event->commitString()).remove(u'"').remove(u'\'');
    if (!typed.isEmpty())
        InsertTyped(typed);
}

bool TqvComboBoxValueEn::TypedSearch(QKeyEvent& event) {
    if (event.modifiers().testFlag(Qt::AltModifier))
        return false;
    const char16_t code = TypedCode(event);
    if (code == 0 || (code >= 1 && code <= 7) || (code >= 10 && code <= 29) || code == 127)
        return false;
    event.accept();
    switch (code) {
    case 8:
        Backspace();
        return true;
    case 9:
        if (AutoDropDown() && DroppedDown())
            hidePopup();
        event.ignore();
        return false;
    case u'"':
    case u'\'':
        return true;
    default:
        InsertTyped(event.text());
        return true;
    }
}

void TqvComboBoxValueEn::Backspace() {
    QLineEdit* edit = EditHandle();
    QString text = edit->text();
    int caret = edit->cursorPosition();
    if (edit->hasSelectedText()) {
        caret = edit->selectionStart();
        text.remove(caret, edit->selectedText().size());
    } else if (!text.isEmpty() && caret > 0) {
        // A character beyond the basic plane is a surrogate pair: it goes as a whole.
        const int width = caret >= 2 && text[caret - 1].isLowSurrogate() && text[caret - 2].isHighSurrogate() ? 2 : 1;
        caret -= width;
        text.remove(caret, width);
    }
    Perform(CB_SETCURSEL, WPARAM(-1), 0);
    SetText(text);
    edit->setCursorPosition(caret);
    Change();
    Search(caret);
}

void TqvComboBoxValueEn::InsertTyped(const QString& Typed) {
    if (AutoDropDown() && !DroppedDown())
        showPopup();
    QLineEdit* edit = EditHandle();
    const QString text = edit->text();
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int length = int(edit->selectedText().size());
    const int caret = start + int(Typed.size());
    SetText(text.left(start) + Typed + text.mid(start + length));
    edit->setCursorPosition(caret);
    Search(caret);
}

void TqvComboBoxValueEn::Search(int CaretPos) {
    const QString text = Text();
    Query(text, false);
    if (!FilterItems(text))
        return;
    if (DroppedDown())
        QComboBox::showPopup(); // fit the open list to its new items
    else
        showPopup();
    refillPending_ = true;
    if (!text.isEmpty() && count() > 0) {
        SetItemIndex(0);
        view()->setCurrentIndex(model()->index(0, modelColumn()));
    }
    SetText(text);
    if (CaretPos > 0)
        EditHandle()->setCursorPosition(CaretPos);
}

void TqvComboBoxValueEn::PasteOrCut(QKeyEvent& event, bool Paste) {
    TqvComboBoxValueW::keyPressEvent(&event);
    QLineEdit* edit = EditHandle();
    const QString text = edit->text();
    const int caret = edit->cursorPosition();
    const int selection = int(edit->selectedText().size());
    if (Paste)
        Query(text, false);
    if (!FilterItems(text))
        return;
    if (!DroppedDown())
        showPopup();
    refillPending_ = true;
    if (!text.isEmpty() && count() > 0)
        SetItemIndex(0);
    SetText(text);
    if (caret > 0)
        edit->setSelection(caret, selection);
}

void TqvComboBoxValueEn::EnterInList() {
    const int selected = view()->currentIndex().row();
    if (!DroppedDown() || count() == 0 || selected < 0)
        return;
    // The highlighted entry of the open list is the control's selection, as on the platform.
    const QString typed = Text();
    SetItemIndex(selected);
    if (itemText(selected) == typed) {
        SetText(typed);
        return;
    }
    SetText(itemText(selected));
    SetValue(GetValueAt(selected));
    Change();
}

bool TqvComboBoxValueEn::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view() || event->type() != QEvent::KeyPress)
        return TqvComboBoxValueW::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EnterInList();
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
            keyPressEvent(key);
            return true;
        }
        return false;
    }
}
