/*
 * Lists the rate items of one setting in a dialog and turns the list frame's actions into item
 * dialogs and service calls. The constructor ties the buttons to the frame's actions and creates
 * the columns, FormCreate hooks up the node callbacks, and FormShow fits the columns to the
 * calculation type and loads the rows. Rows are identified by five key fields whose order
 * TCkllItemKey relies on. Mode decides which setting is listed and whether items may be changed.
 */
#include "ckll/Cklllist.h"

#include "ckll/CkllItemKey.h"
#include "ckll/CkllSet.h"
#include "ckll/Intrduction.h"
#include "common/BussinessCall.h"
#include "dataset/ADODataSet.h"
#include "dataset/Field.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridColumnsEh.h"
#include "ehlib/DBGridEh.h"
#include "frames/Base_ListFrame.h"
#include "stdctrls/CoolBar.h"
#include "stdctrls/ToolBar.h"
#include "stdctrls/ToolButton.h"
#include "ui_Cklllist.h"
#include "vcl/Action.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"

namespace {

// One grid column: the field it shows, the layout text passed to SetColumnSpec, and whether it
// starts out visible.
struct ColumnDesign {
    const char* field;
    const char* spec;
    bool visible;
};
// In grid order; the ids and the business category are key fields only.
const ColumnDesign Columns[] = {
    {"VC_KSRQ", "width=80;title=开始日期", true},
    {"VC_DQRQ", "width=80;title=到期日期", true},
    {"en_fdxx", "width=100;title=分段下限", true},
    {"en_fdsx", "width=100;title=分段上限", true},
    {"EN_LL", "width=80;title=利率(%)", true},
    {"L_ID", "", false},
    {"l_ywlb", "", false},
    {"l_wscl", "width=80;title=尾数处理", true},
};
// Positions in Columns, which FormShow uses to address the grid, so they must follow that table's
// order. ColTail is set to 7 because the two hidden key columns occupy 5 and 6.
enum { ColStart, ColEnd, ColFloor, ColCeiling, ColRate, ColTail = 7 };

const QString BoundFormat = QStringLiteral(",##0.00");

} // namespace

TCklllistForm::TCklllistForm(QObject* AOwner)
    : TBaseDialogForm(AOwner)
    , ui(std::make_unique<Ui::TCklllistForm>()) {
    ui->setupUi(this);
    CoolBar1 = ui->CoolBar1;
    ToolBar1 = ui->ToolBar1;
    ToolButton2 = ui->ToolButton2;
    tsAdd = ui->tsAdd;
    tsEdit = ui->tsEdit;
    tsDel = ui->tsDel;
    tsRefresh = ui->tsRefresh;
    tsClose = ui->tsClose;
    Panel1 = ui->Panel1;
    LabelSM = ui->LabelSM;
    frmckll = ui->frmckll;
    // The one dataset behind the list; frmckllRefresh fills it and hands it to the frame.
    adockll = new TADODataSet(this);
    adockll->setObjectName(QStringLiteral("adockll"));

    CoolBar1->AddBand(ToolBar1, ToolBar1->Width() + 6);
    CoolBar1->AddBand(Panel1);
    ToolBar1->SetImages(frmckll->ImageList);
    ToolButton2->SetAction(frmckll->acOpen);
    tsAdd->SetAction(frmckll->acAdd);
    tsEdit->SetAction(frmckll->acEdit);
    tsDel->SetAction(frmckll->acDel);
    tsRefresh->SetAction(frmckll->acRefresh);
    tsClose->SetAction(frmckll->acClose);

    LabelSM->Font()->SetColor(clBlue);
    LabelSM->Font()->SetStyle(TFontStyles(fsUnderline));
    LabelSM->OnClick = [this](TObject* Sender) { LabelSMClick(Sender); };

    frmckll->Font()->SetName(QStringLiteral("宋体"));
    frmckll->Font()->SetHeight(-13);
    frmckll->acFind->SetVisible(false);
    // The shortcut is removed along with the visible action, so that the keyboard does not reach
    // it either.
    frmckll->acFind->SetShortCut(scNone);
    frmckll->acAdd->OnUpdate = [this](TObject* Sender) { frmckllacAddUpdate(Sender); };
    frmckll->acEdit->OnUpdate = [this](TObject* Sender) { frmckllacEditUpdate(Sender); };
    frmckll->acDel->OnUpdate = [this](TObject* Sender) { frmckllacDelUpdate(Sender); };
    CreateColumns();

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TCklllistForm::~TCklllistForm() = default;

void TCklllistForm::CreateColumns() {
    for (const ColumnDesign& design : Columns) {
        TColumnEh* column = frmckll->GetColumn(QString::fromLatin1(design.field), true);
        // The specs contain Chinese titles and are read as UTF-8; the field names are plain ASCII.
        frmckll->SetColumnSpec(column, QString::fromUtf8(design.spec));
        column->SetVisible(design.visible);
    }
}

void TCklllistForm::FormCreate(TObject* Sender) {
    TBaseDialogForm::FormCreate(Sender);
    PanelHead->Hide();
    PanelFoot->Hide();
    // The order of these fields is the order of the elements in a NodeID. TCkllItemKey::FromNodeID
    // reads them by index and CkllNodeID builds them alike, so all three must change together.
    frmckll->SetLookField(QStringLiteral("L_YWLB;L_ID;VC_KSRQ;EN_FDXX;L_WSCL"));
    frmckll->OnAddNode = [this](QVariant& NodeID) { return frmckllAddNode(NodeID); };
    frmckll->OnEditNode = [this](const QVariant& NodeID) { return frmckllEditNode(NodeID); };
    frmckll->SetOnOpenNode([this](const QVariant& NodeID) { return frmckllOpenNode(NodeID); });
    frmckll->OnDelNode = [this](const QVariant& NodeID) { return frmckllDelNode(NodeID); };
    frmckll->OnRefresh = [this](TADODataSet*& ADataSet) { frmckllRefresh(ADataSet); };
    frmckll->SetSortEnabled(true);
}

// Jxlb must be assigned before the form is shown, since it selects the columns here. The rows are
// loaded last, into a grid that already has its final columns.
void TCklllistForm::FormShow(TObject*) {
    const auto column = [this](int index) { return frmckll->DBGridEh1->Columns()->Items(index); };
    const bool tiers = Jxlb == u"03" || Jxlb == u"04" || Jxlb == u"05";
    if (Jxlb == u"04" || Jxlb == u"05") {
        column(ColStart)->SetVisible(false);
        column(ColEnd)->SetVisible(false);
    }
    // Bounds are shown for types 03, 04 and 05 only, and tail digits for type 04 only, in line
    // with the rows of the item dialog.
    column(ColFloor)->SetVisible(tiers);
    column(ColCeiling)->SetVisible(tiers);
    column(ColTail)->SetVisible(Jxlb == u"04");
    frmckll->RefreshData();
}

// Refreshing and adding both take the id from here, so a new item goes to the setting whose items
// are listed.
int TCklllistForm::ItemSettingID() const {
    return Mode == 1 ? NewSettingID : SettingID;
}

// In any other mode add, edit and delete are disabled, while opening an item for viewing is not
// restricted here.
bool TCklllistForm::ChangesAllowed() const {
    return Mode == 1 || Mode == 2;
}

void TCklllistForm::frmckllacAddUpdate(TObject*) {
    frmckll->acAdd->SetEnabled(ChangesAllowed());
}

void TCklllistForm::frmckllacEditUpdate(TObject*) {
    TAction* action = frmckll->acEdit;
    // The dataset is asked whether it is empty only once it is active.
    action->SetEnabled(adockll->Active() && !adockll->IsEmpty() && action->OnExecute && ChangesAllowed());
}

void TCklllistForm::frmckllacDelUpdate(TObject*) {
    TAction* action = frmckll->acDel;
    action->SetEnabled(adockll->Active() && !adockll->IsEmpty() && action->OnExecute && ChangesAllowed());
}

void TCklllistForm::LabelSMClick(TObject*) {
    ShowRateIntroduction();
}

void TCklllistForm::frmckllRefresh(TADODataSet*& ADataSet) {
    TBmAnswer answer = CallBussinessMethod(QStringLiteral("Get_CKLL_list"),
                                           BmFormat(u"<param id=\"%d\"/>", {ItemSettingID()}),
                                           TBmFailure::ShowIfAny(QStringLiteral("获取存款利率列表")));
    if (answer.Succeeded) {
        if (std::unique_ptr<data::Recordset> rows = answer.TakeRecordset()) {
            adockll->SetRecordset(std::shared_ptr<data::Recordset>(std::move(rows)));
            // The formats are applied after each new recordset; a bound field that is not found is
            // skipped.
            for (const char* bound : {"en_fdxx", "en_fdsx"})
                if (TField* field = adockll->FindField(QString::fromLatin1(bound)))
                    field->SetDisplayFormat(BoundFormat);
        }
    }
    // Also reached after a failed call, when the frame gets the dataset with the rows of the last
    // successful load.
    ADataSet = adockll;
}

// NodeID is filled in only when the item was saved; otherwise it keeps its value.
bool TCklllistForm::frmckllAddNode(QVariant& NodeID) {
    return NewCkllItem(NodeID, ItemSettingID(), Jxlb, EndDate, BeginDate);
}

bool TCklllistForm::frmckllEditNode(const QVariant& NodeID) {
    return EditCkllItem(NodeID, Jxlb, false);
}

bool TCklllistForm::frmckllOpenNode(const QVariant& NodeID) {
    EditCkllItem(NodeID, Jxlb, true);
    // Viewing changes nothing, so the dialog's result is dropped and no change is reported.
    return false;
}

bool TCklllistForm::frmckllDelNode(const QVariant& NodeID) {
    // The second button, Cancel, is the default, so pressing Enter at once deletes nothing.
    if (qvMsgBox(QStringLiteral("请确认是否删除所选的条目"), QStringLiteral("确认删除"),
                 MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return false;
    const TCkllItemKey key = TCkllItemKey::FromNodeID(NodeID);
    // The same five key values as in TCkllSetForm::ReadItem, but with id before ywlb; the
    // arguments must follow the placeholders' order.
    const QString param = BmFormat(u"<param id=\"%d\" ywlb=\"%d\" ksrq=\"%s\" fdxx=\"%s\" wscl=\"%d\" />",
                                   {key.Id, key.Ywlb, key.Ksrq, key.Fdxx, key.Wscl});
    return CallBussinessMethod(QStringLiteral("Del_Ckll_YHCKJX"), param,
                               TBmFailure::Show(QStringLiteral("删除存款利率条目")))
        .Succeeded;
}
