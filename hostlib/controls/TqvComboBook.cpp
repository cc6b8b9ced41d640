/*
 * A combo box over the books of a host dictionary, whose value is a comma-joined list of codes
 * shown as "code_text" pieces. Refresh() loads two parallel lists, and ValueToText() and
 * TextToValue() translate between codes and texts through them. The list, the check list and the
 * edit button all end in SetValue(). In the multiple selection the popup is a separate check list,
 * and its ticks are turned into the value when its Hide event reaches eventFilter().
 */
#include "controls/TqvComboBook.h"

#include "services/HostServices.h"
#include "vcl/SafeCall.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QWheelEvent>

namespace {

const QLatin1Char CodeSeparator(',');
constexpr int EditButtonWidth = 18;

// Splits a value or a shown text, trimming the pieces and dropping blank ones: " 1, ,3" gives "1"
// and "3". Order and duplicates are kept.
QStringList Pieces(const QString& Text) {
    QStringList pieces;
    for (const QString& piece : Text.split(CodeSeparator, Qt::SkipEmptyParts))
        if (const QString trimmed = piece.trimmed(); !trimmed.isEmpty())
            pieces.append(trimmed);
    return pieces;
}

} // namespace

TqvComboBook::TqvComboBook(QObject* AOwner)
    : TqvCustomComboBox(AOwner) {
    SetDropDownCount(16);
    // A virtual call made while the base class is being constructed does not reach this class's
    // EditPartCreated(), so an edit part that already exists is set up here.
    if (EditHandle())
        EditPartCreated(EditHandle());
}

void TqvComboBook::SetBookType(const QString& Value) {
    m_bookType = Value;
    Refresh();
}

void TqvComboBook::Refresh() {
    // Both lists are filled together: position i in m_codes and in m_texts is the same book, and
    // the lookups and check list rows rely on it.
    m_codes.clear();
    m_texts.clear();
    for (const IHostServices::DictionaryEntry& entry : HostServices().Dictionary(m_bookType)) {
        m_codes.append(entry.code);
        m_texts.append(entry.code + QLatin1Char('_') + entry.text);
    }
    FillList();
}

// The single selection drops the books down as the combo's own list; the multiple one has no
// list of its own (its check list is made at each drop-down), so the arrow keys choose nothing.
void TqvComboBook::FillList() {
    Items()->Assign(m_multiSelect ? QStringList() : m_texts);
    SetValue(Value()); // shows the value's texts again
}

// FillList() reads m_multiSelect, so the flag is set first. Going from several to one cuts "1,3"
// down to "1"; going the other way keeps the value.
void TqvComboBook::SetMultiSelect(bool Value) {
    if (Value == m_multiSelect)
        return;
    m_multiSelect = Value;
    const QStringList selected = SelectedCodes();
    FillList();
    if (!Value && selected.size() > 1)
        SetValue(selected.first());
}

void TqvComboBook::SetShowEditButton(bool Value) {
    m_showEditButton = Value;
    // The button is made when first shown and afterwards only hidden, so EditButton() can return a
    // hidden button.
    if (Value && !m_editButton) {
        m_editButton = new QToolButton(this);
        m_editButton->setFocusPolicy(Qt::NoFocus);
        m_editButton->setCursor(Qt::ArrowCursor);
        m_editButton->setText(QStringLiteral("..."));
        // SetReadOnly() reaches only a button that exists, so a new one takes over the current
        // state here.
        m_editButton->setEnabled(!ReadOnly());
        connect(m_editButton, &QToolButton::clicked, this,
                [this] { SafeCall(this, [this] { EditButtonClick(); }); });
    }
    if (m_editButton)
        m_editButton->setVisible(Value);
    // Needed when hiding as well: it gives the text back the margin held for the button.
    PlaceEditButton();
}

void TqvComboBook::SetReadOnly(bool Value) {
    TqvCustomComboBox::SetReadOnly(Value);
    if (EditHandle())
        EditHandle()->setReadOnly(true); // never typed into, read-only or not
    if (m_editButton)
        m_editButton->setEnabled(!Value);
    // An open check list closes through hidePopup(), which asks for its ticks to be applied.
    if (Value)
        hidePopup();
}

void TqvComboBook::EditPartCreated(QLineEdit* Edit) {
    Edit->setReadOnly(true);
    // Lets eventFilter() see the edit part move or resize, so that the button follows it.
    Edit->installEventFilter(this);
    PlaceEditButton();
}

// The button stands inside the edit part's right end, which the text leaves free.
void TqvComboBook::PlaceEditButton() {
    QLineEdit* edit = EditHandle();
    if (!edit)
        return;
    const bool shown = m_editButton && m_showEditButton;
    edit->setTextMargins(0, 0, shown ? EditButtonWidth : 0, 0);
    if (!shown)
        return;
    const QRect area = edit->geometry();
    // QRect::right() is left + width - 1, hence the + 1: an edit part 100 wide starting at 0 puts
    // the 18-pixel button at 82 to 99.
    m_editButton->setGeometry(area.right() - EditButtonWidth + 1, area.top(), EditButtonWidth, area.height());
    m_editButton->raise();
}

QStringList TqvComboBook::SelectedCodes() const {
    return Pieces(Value());
}

int TqvComboBook::GetBookGrant(int ztbh) const {
    return HostServices().BookGrant(ztbh);
}

// Starts with all bits set and keeps those that each selected book grants: rights 7 and 5 give 5.
// A code that is not a number counts as 0 and so clears the whole result.
int TqvComboBook::Grant() const {
    const QStringList codes = SelectedCodes();
    if (codes.isEmpty())
        return -1;
    int grant = ~0;
    for (const QString& code : codes) {
        bool ok = false;
        const int ztbh = code.toInt(&ok);
        grant &= ok ? GetBookGrant(ztbh) : 0;
    }
    return grant;
}

// Looks for a full text first and then for a bare code, so "1_甲基金" and "1" find the same book; -1
// when neither is listed.
int TqvComboBook::IndexOfPiece(const QString& Piece) const {
    const int byText = m_texts.indexOf(Piece);
    return byText >= 0 ? byText : m_codes.indexOf(Piece);
}

// A code that is not listed is shown as it stands, and TextToValue() likewise passes unknown
// pieces through, so such a code survives the conversion both ways.
QString TqvComboBook::ValueToText(const QString& AValue) const {
    QStringList texts;
    for (const QString& code : Pieces(AValue)) {
        const int index = m_codes.indexOf(code);
        texts.append(index >= 0 ? m_texts.at(index) : code);
    }
    return texts.join(CodeSeparator);
}

QString TqvComboBook::TextToValue(const QString& AText) const {
    QStringList codes;
    for (const QString& piece : Pieces(AText)) {
        const int index = IndexOfPiece(piece);
        codes.append(index >= 0 ? m_codes.at(index) : piece);
    }
    return codes.join(CodeSeparator);
}

// A book chosen from the list (or with the arrow keys): the value follows, once.
void TqvComboBook::Change() {
    SetValue(TextToValue(Text()));
}

void TqvComboBook::EditButtonClick() {
    if (ReadOnly())
        return;
    // A handler replaces the host's selection dialog; it does not run in addition to it.
    if (OnEditButtonClick)
        OnEditButtonClick(this);
    else
        RunHostSelection();
}

void TqvComboBook::RunHostSelection() {
    // A working copy, since SelectFund() writes its result into it; when it returns false the
    // value stays as it was.
    QString selection = Value();
    if (!HostServices().SelectFund(selection, QStringLiteral("选择帐套"), m_multiSelect ? 1 : 0, m_bookType,
                                   0, 0, true))
        return;
    QStringList codes = Pieces(selection);
    // A single selection keeps the first code of the answer: "3,5" becomes "3".
    if (!m_multiSelect && codes.size() > 1)
        codes = codes.mid(0, 1);
    SetValue(codes.join(CodeSeparator));
}

void TqvComboBook::showPopup() {
    if (ReadOnly())
        return;
    if (m_multiSelect) {
        // Runs before the rows are built, so books or a value changed during DropDown() already
        // show in the check list.
        SafeCall(this, [this] { DropDown(); });
        ShowCheckList();
        return;
    }
    SyncCurrentIndex();
    TqvCustomComboBox::showPopup();
}

// The list and the arrow keys start from the selected book; an unlisted value keeps its text.
void TqvComboBook::SyncCurrentIndex() {
    // Keeps the combo's own signals from reporting this alignment as a choice by the operator.
    const QSignalBlocker blocker(this);
    const QStringList codes = SelectedCodes();
    setCurrentIndex(codes.isEmpty() ? -1 : m_codes.indexOf(codes.first()));
    // Must follow setCurrentIndex(), which replaces the edit text and, for -1, clears it.
    setEditText(ValueToText(Value()));
}

void TqvComboBook::hidePopup() {
    if (m_checkList && m_checkList->isVisible())
        CloseCheckList(true);
    else
        TqvCustomComboBox::hidePopup();
}

void TqvComboBook::ShowCheckList() {
    if (!m_checkList) {
        m_checkList = new QListWidget(this);
        m_checkList->setWindowFlags(Qt::Popup);
        // A click outside that closes the list (on the combo's arrow, say) does not open it again.
        m_checkList->setAttribute(Qt::WA_NoMouseReplay);
        m_checkList->installEventFilter(this);
        connect(m_checkList, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { ToggleCheck(m_checkList->row(item)); });
    }
    m_checkList->clear();
    const QStringList selected = SelectedCodes();
    for (int i = 0; i < m_codes.size(); ++i) {
        auto* item = new QListWidgetItem(m_texts.at(i), m_checkList);
        // Without Qt::ItemIsUserCheckable the list does not toggle a box by itself. ToggleCheck()
        // does it from itemClicked, so a click on the box or on the text toggles once.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(selected.contains(m_codes.at(i)) ? Qt::Checked : Qt::Unchecked);
    }
    m_checkList->setCurrentRow(0);
    // At least one row and at most DropDownCount(): 40 books with a limit of 16 give 16 rows, no
    // books give 1.
    const int rows = qBound(1, int(m_codes.size()), DropDownCount());
    // sizeHintForRow(0) is -1 for an empty list, so the font height sets the lower limit.
    const int rowHeight = qMax(m_checkList->sizeHintForRow(0), fontMetrics().height() + 4);
    const int frame = 2 * m_checkList->frameWidth();
    m_checkList->resize(qMax(width(), m_checkList->sizeHintForColumn(0) + frame + 24),
                        rows * rowHeight + frame);
    m_checkList->move(mapToGlobal(QPoint(0, height())));
    // A click outside hides the popup without passing through CloseCheckList(), so applying is the
    // preset. It is set at each opening because Esc leaves it false.
    m_checkList->setProperty("applyOnHide", true);
    m_checkList->show();
    m_checkList->setFocus(Qt::PopupFocusReason);
}

void TqvComboBook::ToggleCheck(int Row) {
    // Space on an empty list arrives with row -1, for which item() returns nullptr.
    QListWidgetItem* item = m_checkList ? m_checkList->item(Row) : nullptr;
    if (item)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TqvComboBook::CloseCheckList(bool Apply) {
    // Set before hide(), which delivers the Hide event to eventFilter() at once; the flag is read
    // there.
    m_checkList->setProperty("applyOnHide", Apply);
    m_checkList->hide();
}

bool TqvComboBook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditHandle() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        PlaceEditButton();
    if (m_checkList && watched == m_checkList) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space) {
                ToggleCheck(m_checkList->currentRow());
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                CloseCheckList(key != Qt::Key_Escape);
                return true;
            }
        } else if (event->type() == QEvent::Hide) {
            // Closed by a key, by the program or by a click outside: the ticks become the value.
            if (m_checkList->property("applyOnHide").toBool()) {
                QStringList codes;
                // Both limits are checked because m_codes may have been reloaded while the list
                // was open. Only rows are collected, so the value "3,1" comes back as "1,3" and a
                // code without a row drops out.
                for (int i = 0; i < m_checkList->count() && i < m_codes.size(); ++i)
                    if (m_checkList->item(i)->checkState() == Qt::Checked)
                        codes.append(m_codes.at(i));
                SafeCall(this, [this, &codes] { SetValue(codes.join(CodeSeparator)); });
            }
            // Follows SetValue(), so CloseUp() finds the new value in place. It runs after Esc
            // too.
            SafeCall(this, [this] { CloseUp(); });
        }
    }
    return TqvCustomComboBox::eventFilter(watched, event);
}

// While read-only nothing moves the selection; the multiple selection has no list to move in.
void TqvComboBook::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool movesSelection = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                                key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
    // Keys with Alt are let through, so Alt+Down can still open the check list; while read-only
    // showPopup() refuses.
    if (movesSelection && (ReadOnly() || m_multiSelect) && !(event->modifiers() & Qt::AltModifier)) {
        event->accept();
        return;
    }
    if (movesSelection)
        SyncCurrentIndex();
    TqvCustomComboBox::keyPressEvent(event);
}

void TqvComboBook::wheelEvent(QWheelEvent* event) {
    if (ReadOnly() || m_multiSelect) {
        // Accepted so that the wheel does not go on to scroll a parent widget.
        event->accept();
        return;
    }
    SyncCurrentIndex();
    TqvCustomComboBox::wheelEvent(event);
}
