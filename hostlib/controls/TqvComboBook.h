#pragma once

#include "controls/TqvCustomComboBox.h"

#include <QString>
#include <QStringList>

class QListWidget;
class QToolButton;

// The host's fund-account combo: the books of a book type (BookType "用户账套": the fund account
// sets the operator may see, from the host dictionary of that name), shown as "code_name".
//
// Value() is the selected book numbers joined by "," ("1,3"), shown as their texts. With
// MultiSelect off the list drops down as a plain list and one book is chosen; with it on the
// drop-down is a check list (click or Space toggles a book, Enter or a click outside applies the
// ticks, Esc drops them), and the value is the ticked numbers in the list's order. The edit part
// takes no typing. ShowEditButton adds a button at the right end that runs OnEditButtonClick,
// or without one the host's fund-selection dialog with the current value.
//
// OnChange runs once for each change of the value, whether the operator or the program made it.
// ReadOnly refuses every change by the operator (the list, the arrow keys, the wheel, the
// button). GetBookGrant(ztbh) is the operator's rights on one book (bits 1 modify, 2 delete,
// 4 verify); Grant() the rights on the selection: the bits every selected book grants, -1 when
// nothing is selected. EntryID is kept for the host; the combo does not interpret it.
class TqvComboBook : public TqvCustomComboBox {
    Q_OBJECT
    Q_PROPERTY(QString BookType READ BookType WRITE SetBookType)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
    Q_PROPERTY(bool ShowEditButton READ ShowEditButton WRITE SetShowEditButton)
    Q_PROPERTY(int EntryID READ EntryID WRITE SetEntryID)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int Grant READ Grant)

public:
    explicit TqvComboBook(QObject* AOwner = nullptr);

    QString BookType() const { return m_bookType; }
    // Reads the books of the type from the host; the value keeps only books still listed.
    void SetBookType(const QString& Value);
    bool MultiSelect() const { return m_multiSelect; }
    // Switching to a single selection keeps the first selected book.
    void SetMultiSelect(bool Value);
    bool ShowEditButton() const { return m_showEditButton; }
    void SetShowEditButton(bool Value);
    int EntryID() const { return m_entryId; }
    void SetEntryID(int Value) { m_entryId = Value; }
    bool ReadOnly() const { return TqvCustomComboBox::ReadOnly(); }
    void SetReadOnly(bool Value);

    // Reads the books again from the host dictionary.
    void Refresh();
    // The books listed, in the dictionary's order: their numbers and their texts ("1_甲基金").
    const QStringList& Codes() const { return m_codes; }
    const QStringList& Texts() const { return m_texts; }
    // The selected book numbers.
    QStringList SelectedCodes() const;

    int GetBookGrant(int ztbh) const;
    int Grant() const;

    // The edit button's action (ignored while read-only).
    void EditButtonClick();
    TNotifyEvent OnEditButtonClick;

    // The check list of the multiple selection while it is dropped down; nullptr otherwise.
    QListWidget* CheckList() const { return m_checkList; }
    QToolButton* EditButton() const { return m_editButton; }

    void showPopup() override;
    void hidePopup() override;

protected:
    QString ValueToText(const QString& AValue) const override;
    QString TextToValue(const QString& AText) const override;
    void Change() override;
    void EditPartCreated(QLineEdit* Edit) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void FillList();
    void SyncCurrentIndex();
    void ShowCheckList();
    void CloseCheckList(bool Apply);
    void ToggleCheck(int Row);
    void PlaceEditButton();
    void RunHostSelection();
    QString KnownCodes(const QStringList& Codes) const;
    int IndexOfPiece(const QString& Piece) const;

    QString m_bookType;
    QStringList m_codes;
    QStringList m_texts;
    bool m_multiSelect = false;
    bool m_showEditButton = false;
    int m_entryId = 0;
    QToolButton* m_editButton = nullptr;
    QListWidget* m_checkList = nullptr;
};
