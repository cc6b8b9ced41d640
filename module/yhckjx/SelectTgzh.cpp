/*
 * Runs a modal picker over the custody accounts of one fund account set and hands the chosen row
 * back as three texts. SelectCustodyAccount builds the dialog, loads it through a server call,
 * shows it and then reads the m_sel fields. Those fields follow the dataset's scroll event, so the
 * result comes from the row last scrolled to and not from the grid. The accounts are loaded before
 * the dialog is shown.
 */
#include "yhckjx/SelectTgzh.h"

#include "base/Variants.h"
#include "common/BussinessCall.h"
#include "common/qvPubUtils.h"
#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "dataset/Field.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/ColumnTitleEh.h"
#include "ehlib/DBGridColumnsEh.h"
#include "ehlib/DBGridEh.h"
#include "frames/Base_ListFrame.h"
#include "stdctrls/BitBtn.h"
#include "ui_SelectTgzh.h"
#include "vcl/Action.h"
#include "vcl/Classes.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"

#include <memory>

namespace {

struct ColumnSpec {
    const char* field;
    const char* title;
    int width;
    bool visible;
};
// VC_NAME gets a column but stays hidden. The dykm value that goes back to the caller has no
// column here; it is read straight from the dataset.
const ColumnSpec Columns[] = {
    {"L_ZTBH", "账套", 163, true},    {"VC_NAME", "账套名称", 114, false}, {"vc_zh", "银行账户", 130, true},
    {"vc_mc", "账户名称", 130, true}, {"vc_khh", "开户行", 217, true},     {"vc_kmdm", "对应科目", 217, true},
};

// A field the answer lacks reads as empty text instead of raising, so one absent field does not
// spoil the other two.
QString FieldText(const TADODataSet& DataSet, const char* Name) {
    const TField* field = DataSet.FindField(QString::fromLatin1(Name));
    return field ? field->AsString() : QString();
}

} // namespace

TSelectTgzh::TSelectTgzh(QObject* AOwner)
    : TBaseDialogForm(AOwner)
    , ui(std::make_unique<Ui::TSelectTgzh>()) {
    ui->setupUi(this);
    Panel3 = ui->Panel3;
    lb_Caption = ui->lb_Caption;
    lb_Content = ui->lb_Content;
    Panel1 = ui->Panel1;
    ListFrame = ui->ListFrame;
    dsKmsx = new TADODataSet(this);
    dsKmsx->setObjectName(QStringLiteral("dsKmsx"));

    PanelHead->Hide();
    QFont captionFont(QStringLiteral("宋体"));
    captionFont.setPixelSize(13);
    captionFont.setBold(true);
    lb_Caption->setFont(captionFont);
    lb_Caption->adjustSize(); // the caption's size in its own font
    QFont listFont(QStringLiteral("宋体"));
    listFont.setPixelSize(15);
    ListFrame->setFont(listFont);

    ListFrame->dsData->SetDataSet(dsKmsx);
    DefineColumns();
    ListFrame->acOpen->SetVisible(true);
    ListFrame->acFind->SetVisible(false);
    // Hiding the find action is not relied on alone: its shortcut is cleared too, so no key is
    // left bound to it.
    ListFrame->acFind->SetShortCut(0);
    ListFrame->DBGridEh1->OnDblClick = [this](TObject* Sender) { ListFrameDBGridEh1DblClick(Sender); };
    dsKmsx->AfterScroll = [this](TADODataSet* DataSet) { dsKmsxAfterScroll(DataSet); };
    // The OK button and a double click on the list both end in mrOk, the one result that
    // SelectCustodyAccount takes as a choice.
    BBtnOK->SetModalResult(mrOk);
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

TSelectTgzh::~TSelectTgzh() = default;

void TSelectTgzh::DefineColumns() {
    for (const ColumnSpec& spec : Columns) {
        TColumnEh* column = ListFrame->GetColumn(QString::fromLatin1(spec.field), true);
        column->Title()->SetCaption(QString::fromUtf8(spec.title));
        column->Title()->SetAlignment(taCenter);
        column->SetWidth(spec.width);
        column->SetVisible(spec.visible);
    }
}

void TSelectTgzh::FormCreate(TObject* Sender) {
    TBaseDialogForm::FormCreate(Sender);
    TStringList names;
    TStringList codes;
    FillDictionary(QStringLiteral("用户账套"), &codes, &names);
    // The lookup ignores case, which is why "l_ztbh" finds the column defined as "L_ZTBH". Names
    // and codes are parallel lists: entry i of one belongs to entry i of the other.
    if (TColumnEh* column = FindColumn(ListFrame->DBGridEh1, QStringLiteral("l_ztbh"))) {
        column->PickList()->Assign(names);
        column->KeyList()->Assign(codes);
    }
}

void TSelectTgzh::LoadAccounts(const QString& FundID, const QString& NameFilter) {
    TBmAnswer answer = CallBussinessMethod(
        QStringLiteral("TGZHSZ_YHCKJX"), BmFormat(u"<Params FundID=\"%s\" mc=\"%s\"/>", {FundID, NameFilter}),
        TBmFailure::ShowIfAny(QStringLiteral("获取托管账户列表")));
    // After a failed call or an answer without rows the dataset is left alone, and the dialog is
    // still shown.
    if (!answer.Succeeded)
        return;
    std::unique_ptr<data::Recordset> rows = answer.TakeRecordset();
    if (!rows)
        return;
    // The dataset is closed before its recordset is swapped and opened again on the new one; the
    // recordset's ownership moves into it.
    dsKmsx->Close();
    dsKmsx->SetRecordset(std::move(rows));
    dsKmsx->Open();
}

void TSelectTgzh::dsKmsxAfterScroll(TADODataSet* DataSet) {
    m_selMc = FieldText(*DataSet, "vc_mc");
    m_selZh = FieldText(*DataSet, "vc_zh");
    m_selDykm = FieldText(*DataSet, "dykm");
}

void TSelectTgzh::ListFrameDBGridEh1DblClick(TObject*) {
    SetModalResult(mrOk);
}

TColumnEh* FindColumn(TDBGridEh* Grid, const QString& FieldName) {
    for (int i = 0; i < Grid->Columns()->Count(); ++i) {
        TColumnEh* column = Grid->Columns()->Items(i);
        if (column->FieldName().compare(FieldName, Qt::CaseInsensitive) == 0)
            return column;
    }
    return nullptr;
}

bool SelectCustodyAccount(const QString& FundID, const QString& NameFilter, QString& Name, QString& AccountNo,
                          QString& Dykm) {
    const std::unique_ptr<TSelectTgzh> dialog(TForm::Create<TSelectTgzh>());
    dialog->m_fundID = FundID;
    dialog->m_nameFilter = NameFilter;
    dialog->LoadAccounts(FundID, NameFilter);
    const bool confirmed = dialog->ShowModal() == mrOk;
    // The caller's texts are overwritten on cancel as well, so an earlier choice held in them does
    // not survive.
    Name = confirmed ? dialog->m_selMc : QString();
    AccountNo = confirmed ? dialog->m_selZh : QString();
    Dykm = confirmed ? dialog->m_selDykm : QString();
    return confirmed;
}
