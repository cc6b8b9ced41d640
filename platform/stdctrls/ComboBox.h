#pragma once

#include "stdctrls/StdCtrlsTypes.h"
#include "vcl/Classes.h"
#include "vcl/WinControl.h"

#include <QComboBox>

class TCustomComboBox;

// Combo-box messages the control answers (TControl::Perform, SendMessage).
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
inline constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
inline constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;

// The items of a combo box as a string list: every change goes straight to the widget, so items
// added through Qt (a form description) are items here too.
class TComboBoxStrings : public TStrings {
public:
    explicit TComboBoxStrings(TCustomComboBox* ComboBox);

    int Count() const override;
    QString Strings(int Index) const override;
    void Put(int Index, const QString& S) override;
    void Insert(int Index, const QString& S) override;
    void Delete(int Index) override;
    void Clear() override;
    // Sorted combo boxes put each new item in its place.
    int Add(const QString& S) override;

protected:
    // The list repaints once when the outer EndUpdate closes.
    void SetUpdateState(bool Updating) override;

private:
    TCustomComboBox* m_combo;
};

// A combo box: an edit part with a drop-down list (csDropDown), a list only (csDropDownList and
// the owner-drawn styles) or an edit over an open list (csSimple).
//
// Operator actions raise the events, program changes do not: choosing an item (mouse, keys,
// wheel) runs Click, then Select (OnSelect when assigned, else Change); typing in the edit part
// runs Change; opening the list runs DropDown (OnDropDown) before it shows, closing it CloseUp.
// Descendants override those virtuals. The width of the open list is at least the control's and
// at least what CB_SETDROPPEDWIDTH set (e.g. from a DropDown handler, for the opening under way),
// and never wider: long items are cut, as the platform's lists do.
class TCustomComboBox : public QComboBox, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    Q_PROPERTY(StdCtrls::TComboBoxStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(QStringList Items READ ItemList WRITE SetItemList)
    Q_PROPERTY(int DropDownCount READ DropDownCount WRITE SetDropDownCount)
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)

public:
    explicit TCustomComboBox(QObject* AOwner = nullptr);
    ~TCustomComboBox() override;

    TStrings* Items() const { return m_items; }
    QStringList ItemList() const { return m_items->ToStringList(); }
    void SetItemList(const QStringList& Value) { m_items->Assign(Value); }
    // -1: nothing selected (the edit part is emptied).
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int Value);
    // csDropDownList: setting selects the item of that text (ignoring case), or none.
    QString Text() const { return currentText(); }
    void SetText(const QString& Value);
    TComboBoxStyle Style() const { return m_style; }
    void SetStyle(TComboBoxStyle Value);
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int Value) { setMaxVisibleItems(qMax(1, Value)); }
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool Value);
    // Of the edit part; 0: no limit.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int Value);
    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int Value) { m_itemHeight = Value; }

    bool DroppedDown() const;
    void SetDroppedDown(bool Value);
    // The width of the open list: at least the control's.
    int DroppedWidth() const { return qMax(m_droppedWidth, width()); }

    // The edit part (csDropDown, csSimple); nullptr for the list styles.
    QLineEdit* EditHandle() const { return lineEdit(); }
    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);
    QString SelText() const;
    void SelectAll();
    // Empties the items and the text.
    virtual void Clear();

    void Click() override;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

    void showPopup() override;
    void hidePopup() override;

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Base; }
    QPalette::ColorRole SecondColorRole() const override { return QPalette::Button; }
    QPalette::ColorRole TextRole() const override { return QPalette::Text; }
    void DefaultHandler(TMessage& Message) override;
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    bool HasEditPart() const { return m_style == csDropDown || m_style == csSimple; }
    // A new edit part was made (the style gained one); descendants hook it here.
    virtual void EditPartCreated(QLineEdit*) {}
    // Run after the edit part pasted or cut text at the operator's keys (Ctrl+V, Shift+Insert,
    // Ctrl+X, Shift+Delete) or from its context menu, once the edit part has done it.
    virtual void AfterPaste() {}
    virtual void AfterCut() {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TComboBoxStrings;
    void ItemChosen();
    void ConnectEdit();
    void ShowEditMenu(const QPoint& Position);
    int SortedPosition(const QString& S) const;

    TComboBoxStrings* m_items;
    TComboBoxStyle m_style = csDropDown;
    bool m_sorted = false;
    bool m_droppedDown = false;
    int m_maxLength = 0;
    int m_itemHeight = 16;
    int m_droppedWidth = 0;
};

// The combo box as forms place it.
class TComboBox : public TCustomComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QObject* AOwner = nullptr)
        : TCustomComboBox(AOwner) {}
};
