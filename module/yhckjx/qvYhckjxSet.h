#pragma once

#include "qvYhckjx/qvYhckjx.h"
#include "qvacLib/IYwlbForm.h"
#include "stdctrls/TreeNode.h"
#include "vcl/Form.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

class TAction;
class TBaseListFrame;
class TDateTimePicker;
class TImageList;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TqvComboBook;
class TRepExportExcel;
class TRepPrintAction;
class TToolBar;
class TToolButton;
class TTreeView;

namespace Ui {
class TFrmYhckjxSet;
}

// What creates the list frame of a business category: a routine of the shape of SHOW_YHCKJXSZ.
using TYwlbCreator = TFrame* (*)(TWinControl* AParent, int AId, TGetParamCode AGetParamCode,
                                 void* AGetParamData);

// A node of the business-category tree: a group (no creator) or a leaf whose frame is created when
// it is first selected.
class TYwlbNode : public TTreeNode {
public:
    int ID = 0;
    TYwlbCreator Creator = nullptr;
    QPointer<TFrame> Frame;
};

// The settings window: tool bar, filter bar (fund account sets, accrual dates), the hidden
// business-category tree whose leaf holds the settings list, and the legend. It owns the
// maker-checker policy: whether verification is on (system parameter "JCSZ_YHCKJXSZSFFH") and, for
// every action of the list, which selected records the operator may touch, from the operator's
// rights and each record's state and modifier (the list's MultiSelectAction); the enabling
// handlers of the list's actions ask the same question.
class TFrmYhckjxSet : public TForm, public IYwlbForm {
    Q_OBJECT
    Q_PROPERTY(bool IsVerifyEnabled READ IsVerifyEnabled)

public:
    static constexpr UINT WM_SELECTFUND = WM_USER + 570; // 0x63A, WParam 9999: LParam is a fund account set

    explicit TFrmYhckjxSet(QObject* AOwner = nullptr);
    ~TFrmYhckjxSet() override;

    TToolBar* ToolBar1;
    TToolButton* BtnOpen;
    TToolButton* btn1;
    TToolButton* btnAdd;
    TToolButton* btnEdit;
    TToolButton* btnCopy;
    TToolButton* btnDel;
    TToolButton* btn2;
    TToolButton* btnVerify;
    TToolButton* btnUndo;
    TToolButton* btn3;
    TToolButton* btnRefresh;
    TToolButton* btn5;
    TToolButton* btnExcel;
    TToolButton* btnPrint;
    TToolButton* btn4;
    TToolButton* btnClose;
    TImageList* ImageList;
    TPanel* Panel2;
    TLabel* lblZTBH;
    TqvComboBook* cbztbh;
    TLabel* lbl1;
    TDateTimePicker* dtpBeginDate;
    TLabel* Label2;
    TDateTimePicker* dtpEndDate;
    TPanel* Panel1;
    TPanel* Panel3;
    TLabel* Label1;
    TTreeView* tvYwlb;
    TImageList* ilTreeView;
    TPanel* tbHint;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label9;
    TLabel* Label10;
    TLabel* Label12;
    TPopupMenu* pmCopy;
    TMenuItem* NacCopyTo;
    TRepPrintAction* actReportPrint;
    TRepExportExcel* actExportExcel;

    int VerifyParam() const { return m_verifyParam; }
    bool IsVerifyEnabled() const { return m_verifyParam != 3; }
    // The list frame of the selected tree node; nullptr when none.
    TBaseListFrame* SelectedFrame() const;

    // The parameter provider of the frames.
    bool GetParam(QString& AParam);
    // The rights answer: which of the frame's selected records the operator may touch for `act`
    // ("edit", "delete", "undo", "verify", "copy"): Null, or [K, identity 1..K, then empties up to
    // the number selected].
    void FrameMultiSelectAction(TObject* Sender, QVariant& ASelects, const QString& act);

    // Handlers.
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void tvYwlbChange(TObject* Sender, TTreeNode* Node);
    void tvYwlbChanging(TObject* Sender, TTreeNode* Node, bool& AllowChange);
    void tvYwlbCollapsing(TObject* Sender, TTreeNode* Node, bool& AllowCollapse);
    void FilterChange(TObject* Sender);
    void WMSelectFund(TMessage& Message);
    void acOpenUpdate(TObject* Sender);
    void acAddUpdate(TObject* Sender);
    void acEditUpdate(TObject* Sender);
    void acDelUpdate(TObject* Sender);
    void acVerifyUpdate(TObject* Sender);
    void acUndoUpdate(TObject* Sender);
    void acCopyUpdate(TObject* Sender);
    void acExportUpdate(TObject* Sender);

    // Adds a business category under the group path APath ("a|b", "" for the top level); nothing
    // without a creator. Returns the leaf.
    TYwlbNode* AddYwlb(const QString& APath, const QString& ACaption, int AID, TYwlbCreator ACreator);

    // IYwlbForm
    int QueryInterface(const QUuid& IID, void** Obj) override;
    int _AddRef() override { return -1; } // owned by the application object, not counted
    int _Release() override { return -1; }
    int GetYwlbState() override { return 0; }
    void RefreshYwlb() override { BuildYwlbTree(); }

private:
    void BuildYwlbTree();
    void WireFrame(TBaseListFrame* frame);
    void BindButtons(TBaseListFrame* frame);
    // Whether the action belongs to the frame of the selected node.
    TBaseListFrame* FrameOfSelected(TObject* action) const;
    bool SelectedFrameHasRows() const;
    bool RightsAnswerIsSome(TObject* action, const QString& act, int* count = nullptr);
    int SelectionGrant() const;
    static bool GetParamThunk(void* AData, QString& AParam);

    std::unique_ptr<Ui::TFrmYhckjxSet> ui;
    int m_verifyParam = 3;
    TYwlbNode* m_firstLeaf = nullptr;
};
