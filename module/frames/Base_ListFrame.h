#pragma once

#include "ehlib/GridTypesEh.h"
#include "qvLib/TVariantList.h"
#include "vcl/Frame.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>

class TAction;
class TActionList;
class TADODataSet;
class TColCellParamsEh;
class TColumnEh;
class TDataSource;
class TField;
class TImageList;
class TMenuItem;
class TDBGridEh;
class TNodeKeys;
class TNodeSelection;
class TPopupMenu;

namespace Ui {
class TBaseListFrame;
}

enum TVerifyMode { vmUndo, vmUnVerify };

// A set of verification modes.
class TVerifyModes {
public:
    TVerifyModes() = default;
    TVerifyModes(std::initializer_list<TVerifyMode> modes) {
        for (TVerifyMode mode : modes)
            m_bits |= Bit(mode);
    }
    bool Contains(TVerifyMode mode) const { return m_bits & Bit(mode); }
    bool Empty() const { return m_bits == 0; }
    bool operator==(const TVerifyModes&) const = default;

private:
    static unsigned Bit(TVerifyMode mode) { return 1u << unsigned(mode); }
    unsigned m_bits = 0;
};

// Supplies the list's data set; may hand back another one.
using TRefreshEvent = std::function<void(TADODataSet*& ADataSet)>;
// May set NodeID to the node made; true: the list reloads and moves to it.
using TAddNodeEvent = std::function<bool(QVariant& NodeID)>;
// True: the list reloads and moves back to the node.
using TEditNodeEvent = std::function<bool(const QVariant& NodeID)>;
using TCanSelectEvent = std::function<void(const QVariant& NodeID, bool& CanSelect)>;
// Answers in ASelects which selected nodes the operation named by act may touch (Null for none).
using TMultiSelectAction = std::function<void(TObject* Sender, QVariant& ASelects, const QString& act)>;

// The frame every list of the module is built on: one grid over the data set its OnRefresh
// supplies, the standard actions and pop-up menu, node events, check-box multi-selection and the
// columns and actions of maker-checker verification. Owners declare columns with column spec
// texts (GetColumn, SetColumnSpec), name the key fields (LookField) and answer the node events.
//
// A node identity is the value of the key field of a row, or for several key fields an array of
// their values in LookField order; Null for none. Identities are read without moving the data set.
class TBaseListFrame : public TFrame {
    Q_OBJECT
    Q_PROPERTY(QString ID READ ID WRITE SetID)
    Q_PROPERTY(bool SortEnabled READ SortEnabled WRITE SetSortEnabled)
    Q_PROPERTY(bool FindEnabled READ FindEnabled WRITE SetFindEnabled)
    Q_PROPERTY(bool ColVisibility READ ColVisibility WRITE SetColVisibility)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE SetMultiSelect)
    Q_PROPERTY(bool MultiSelectEx READ MultiSelectEx WRITE SetMultiSelectEx)
    Q_PROPERTY(QString LookField READ LookField WRITE SetLookField)
    Q_PROPERTY(bool VerifyEnabled READ VerifyEnabled WRITE SetVerifyEnabled)
    Q_PROPERTY(bool bShowSerialNO READ bShowSerialNO WRITE SetbShowSerialNO)

public:
    explicit TBaseListFrame(QObject* AOwner = nullptr);
    ~TBaseListFrame() override;

    // Components; the grid comes from the form description.
    TDBGridEh* DBGridEh1;
    TDataSource* dsData;
    TPopupMenu* PopupMenu1;
    TActionList* ActionList1;
    TImageList* ImageList;
    TAction* acAdd;
    TAction* acOpen;
    TAction* acEdit;
    TAction* acDel;
    TAction* acUndo;
    TAction* acVerify;
    TAction* acUnVerify;
    TAction* acRefresh;
    TAction* acFind;
    TAction* acClose;
    TMenuItem* NacOpen;
    TMenuItem* NacVerify;
    TMenuItem* Nac_Sep1;
    TMenuItem* NacAdd;
    TMenuItem* NacEdit;
    TMenuItem* NacDel;
    TMenuItem* NacUndo;
    TMenuItem* Nac_SepCheck;
    TMenuItem* NacUnVerify;
    TMenuItem* Nac_Sep2;
    TMenuItem* NacRefresh;
    TMenuItem* NacFind;

    // Published properties.
    QString ID() const { return m_id; }
    void SetID(const QString& value) { m_id = value; }
    bool SortEnabled() const { return m_sortEnabled; }
    void SetSortEnabled(bool value);
    // The find action has its handler, the filter dialog (acFindExecute).
    bool FindEnabled() const;
    void SetFindEnabled(bool value);
    bool ColVisibility() const { return m_colVisibility; }
    void SetColVisibility(bool value);
    bool MultiSelect() const { return m_selects != nullptr; }
    virtual void SetMultiSelect(bool value);
    bool MultiSelectEx() const { return m_multiSelectEx; }
    void SetMultiSelectEx(bool value) { m_multiSelectEx = value; }
    QString LookField() const { return m_lookField; }
    void SetLookField(const QString& value);
    bool VerifyEnabled() const { return m_verifyEnabled; }
    virtual void SetVerifyEnabled(bool value);
    TVerifyModes VerifyModes() const { return m_verifyModes; }
    virtual void SetVerifyModes(TVerifyModes value);
    bool bShowSerialNO() const { return m_showSerialNO; }
    void SetbShowSerialNO(bool value);

    TCanSelectEvent OnCanSelect;
    TMultiSelectAction MultiSelectAction;
    TRefreshEvent OnRefresh;
    TAddNodeEvent OnAddNode;
    TEditNodeEvent OnEditNode;
    TEditNodeEvent OnDelNode;
    TEditNodeEvent OnVerifyNode;
    TEditNodeEvent OnUndoNode;
    TEditNodeEvent OnUnVerifyNode;
    // Assigning a handler shows the open action and makes its menu item the default.
    const TEditNodeEvent& OnOpenNode() const { return m_onOpenNode; }
    void SetOnOpenNode(TEditNodeEvent value);

    // The selected node identities in the order selected; nullptr while multi-selection is off.
    const TVariantList* SelectedNodes() const;

    // The first column showing FieldName (ignoring case); with Create a new one is appended
    // (title centred) when there is none.
    TColumnEh* GetColumn(const QString& FieldName, bool Create);
    // Applies a column spec text ("Width=30;Title=序号;Index=0").
    void SetColumnSpec(TColumnEh* Column, const QString& Spec);
    // Fills a coded column's pick list (texts shown) and key list (codes stored) from two
    // comma-separated texts in the same order.
    static void SetColumnCodes(TColumnEh* Column, const QString& Texts, const QString& Codes);

    // Reloads through OnRefresh and moves to NodeID (Null: the current node).
    virtual void RefreshData(const QVariant& NodeID);
    void RefreshData();
    QVariant GetCurrentID();

    // The menu item reached by captions joined by "|" from the pop-up menu's root, creating the
    // missing ones when ACreate; the last gets AOnClick. nullptr when one is missing.
    TMenuItem* MenuItemByPath(const QString& APath, bool ACreate, TNotifyEvent AOnClick);

    // Bringing the frame to the front also puts its action lists first on its form.
    void SetZOrder(bool TopMost) override;

    // Action and grid handlers.
    void acAddExecute(TObject* Sender);
    void acOpenExecute(TObject* Sender);
    void acEditExecute(TObject* Sender);
    void acDelExecute(TObject* Sender);
    void acUndoExecute(TObject* Sender);
    void acVerifyExecute(TObject* Sender);
    void acUnVerifyExecute(TObject* Sender);
    void acRefreshExecute(TObject* Sender);
    void acCloseExecute(TObject* Sender);
    void acFindExecute(TObject* Sender);
    void acFindUpdate(TObject* Sender);
    void acSelectUpdate(TObject* Sender);
    void GridListDblClick(TObject* Sender);
    void DBGridEh1DrawColumnCell(TObject* Sender, const QRect& Rect, int DataCol, TColumnEh* Column,
                                 TGridDrawState State, qint64 Row);
    void DBGridEh1GetCellParams(TObject* Sender, TColumnEh* Column, TFont* AFont, TColor& Background,
                                TGridDrawState State, qint64 Row);
    void DBGridEh1KeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void DBGridEh1TitleBtnClick(TObject* Sender, int ACol, TColumnEh* Column);
    void DBGridEh1TitleClick(TObject* Sender, int ACol, TColumnEh* Column);
    void DBGridEh1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PopupMenu1Popup(TObject* Sender);
    void ColMenuClick(TObject* Sender);

private:
    void createActions();
    void createMenu();

    TADODataSet* dataSet() const;
    bool hasRows() const;

    bool canSelect(const QVariant& NodeID);
    // The owner allows the row at a 0-based position (always without an OnCanSelect handler).
    bool rowAllowed(qint64 position);
    QVariant firstSelectedOrCurrent();
    QVariant firstSelectedOnly();
    void runNodeEvent(const TEditNodeEvent& event, const QVariant& NodeID);
    // Moves to NodeID after a reload, or to the fall-back record number when it names no row.
    void relocate(const QVariant& NodeID, qint64 fallback);

    static void runMenuItem(TMenuItem* item, TAction* fallback);

    std::unique_ptr<Ui::TBaseListFrame> m_ui;
    QString m_id;
    bool m_sortEnabled = false;
    bool m_colVisibility = false;
    bool m_multiSelectEx = false;
    QString m_lookField;
    bool m_verifyEnabled = false;
    TVerifyModes m_verifyModes{vmUnVerify};
    bool m_showSerialNO = false;
    TEditNodeEvent m_onOpenNode;

    // The parsed LookField and how the rows' identities are read.
    std::unique_ptr<TNodeKeys> m_keys;
    // Exists exactly while multi-selection is on.
    std::unique_ptr<TNodeSelection> m_selects;
    TNotifyEvent m_savedOnPopup;
    std::unique_ptr<TColCellParamsEh> m_cellParams;
};
