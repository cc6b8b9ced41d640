/*
 * Drives a grid of interest accrual settings: loading, editing, batch operations, export and
 * copying to other fund account sets. The constructor binds the base frame's node events to the
 * handlers here; load, add and export first ask the parameter provider and stop when it refuses.
 * Delete, undo and verify let MultiSelectAction decide which nodes are permitted, and batches go
 * to the server record by record. Copying to other sets checks the targets for each setting,
 * copies to those that remain in one call, and gathers the rejected ones in a CopyRun for the
 * closing message.
 */
#include "yhckjx/qvYhckjxList.h"

#include "base/Variants.h"
#include "common/BussinessCall.h"
#include "common/qvPubUtils.h"
#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"
#include "qvLib/qvDates.h"
#include "qvLib/qvMsgBox.h"
#include "qvacLib/TXMLOperator.h"
#include "reports/TRepExportExcel.h"
#include "ui_qvYhckjxList.h"
#include "vcl/Action.h"
#include "vcl/ActionList.h"
#include "vcl/MenuItem.h"
#include "vcl/PopupMenu.h"
#include "xml/XmlDocument.h"
#include "yhckjx/qvYhckjxList_Edit.h"

#include <QStringList>

namespace {

// The order matters: node identities carry their values in this sequence, so element 0 is sent as
// bh and element 1 as ztbh, and Locate matches an identity against these two fields.
const QString kKeyFields = QStringLiteral("L_BH;L_ZTBH");
const QString kTitle = QStringLiteral("银行存款计息");

// YYYYMMDD written as yyyy-mm-dd; a text that is no date stays as it is.
QString DashedDate(const QString& yyyymmdd) {
    const QDateTime date = qvStrToDateTime(yyyymmdd);
    return date.isValid() ? date.date().toString(QStringLiteral("yyyy-MM-dd")) : yyyymmdd;
}

// A parameter document of the copy calls, started from "<Param />".
xml::XmlDocument ParamDocument() {
    xml::XmlDocument document;
    document.loadXml(QStringLiteral("<Param />"));
    return document;
}

void AddChild(xml::XmlDocument& document, const QString& name, const QString& attribute,
              const QString& value) {
    document.root().appendChild(name).setAttribute(attribute, value);
}

// Anything that is not a list becomes an empty one. Callers then use value(i), which gives an
// invalid variant past the end, so they need no length check.
QVariantList AsList(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList{};
}

} // namespace

TFramYhckjxList::TFramYhckjxList(QObject* AOwner)
    : TBaseListFrame(AOwner)
    , ui(std::make_unique<Ui::TFramYhckjxList>()) {
    ui->setupUi(this);
    SetCaption(kTitle);
    ADODataSet1 = new TADODataSet(this);
    ADODataSet1->setObjectName(QStringLiteral("ADODataSet1"));
    ADODataSet1->SetEnableBCD(false);
    dsData->SetDataSet(ADODataSet1);

    actExcel =
        MakeAction("actExcel", QStringLiteral("导出"), [this](TObject* Sender) { actExcelExecute(Sender); });
    actPrint = MakeAction("actPrint", QStringLiteral("打印"), nullptr);
    actCopy =
        MakeAction("actCopy", QStringLiteral("复制"), [this](TObject* Sender) { actCopyExecute(Sender); });
    actCopyto = MakeAction("actCopyto", QStringLiteral("复制到账套"),
                           [this](TObject* Sender) { actCopyToExecute(Sender); });
    N1 = new TMenuItem(this);
    N1->SetName(QStringLiteral("N1"));
    N1->SetAction(actCopy);
    // Insert at 5 first, then at 6: the second position already counts the item just added, which
    // puts the two copy commands next to each other.
    PopupMenu1->Items()->Insert(5, N1);
    N2 = new TMenuItem(this);
    N2->SetName(QStringLiteral("N2"));
    N2->SetAction(actCopyto);
    PopupMenu1->Items()->Insert(6, N2);
    acUndo->SetCaption(QStringLiteral("撤回"));
    acFind->SetEnabled(false);
    acFind->SetVisible(false);
    acFind->SetShortCut(scNone);
    NacUnVerify->SetAction(nullptr);

    CreateColumns();
    DBGridEh1->SetFrozenCols(2);
    SetLookField(kKeyFields);
    // Each handler captures this frame and runs when the base frame raises its event. The delete,
    // verify and undo handlers receive a node but work on the permitted selection instead.
    OnRefresh = [this](TADODataSet*& ADataSet) { LoadList(ADataSet); };
    SetOnOpenNode([this](const QVariant& NodeID) { return OpenSetting(NodeID); });
    OnAddNode = [this](QVariant& NodeID) { return AddSetting(NodeID); };
    OnEditNode = [this](const QVariant& NodeID) { return EditSetting(NodeID); };
    OnDelNode = [this](const QVariant& NodeID) { return DeleteSettings(NodeID); };
    OnVerifyNode = [this](const QVariant& NodeID) { return VerifySettings(NodeID); };
    OnUndoNode = [this](const QVariant& NodeID) { return UndoSettings(NodeID); };
    SetSortEnabled(true);
    // Confirm and VerifySettings both read this setting: with multiple selection on, they use
    // their batch form unless exactly one record is permitted.
    SetMultiSelect(true);
}

TFramYhckjxList::~TFramYhckjxList() = default;

TAction* TFramYhckjxList::MakeAction(const char* name, const QString& caption, TNotifyEvent onExecute) {
    // The action is created with ActionList1 as its owner, so the frame keeps plain pointers and
    // does not delete them. The caption also serves as the hint.
    auto* action = new TAction(ActionList1);
    action->SetName(QString::fromLatin1(name));
    action->SetCaption(caption);
    action->SetHint(caption);
    action->OnExecute = std::move(onExecute);
    return action;
}

void TFramYhckjxList::CreateColumns() {
    const struct {
        const char* field;
        const char* spec;
    } columns[] = {
        {"L_ZTBH", "width=200;title=账套;align=left"},
        {"VC_YH", "width=120;title=存款账户名称;align=left"},
        {"VC_ZH", "width=100;title=存款账号;align=left"},
        {"VC_JXLB", "width=220;title=计息类别;align=left"},
        {"EN_NLL", "width=80;title=年利率(百元);align=right"},
        {"L_JXTS", "width=80;title=年计息天数;align=right"},
        {"D_BEGIN", "width=80;title=开始日期;align=center"},
        {"D_END", "width=80;title=结束日期;align=center"},
        {"VC_DYKMMC", "width=140;title=对应科目;align=left"},
        {"VC_JFKMMC", "width=140;title=借方科目;align=left"},
        {"VC_DFKMMC", "width=140;title=贷方科目;align=left"},
        {"VC_LXDZKMMC", "width=140;title=利息到账科目;align=left"},
        {"VC_LXSDSKMMC", "width=140;title=所得税科目;align=left"},
        {"L_JZRQ", "width=100;title=记账日期(T+n);align=right"},
        {"L_LLLB", "width=140;title=利率类型;align=left"},
        {"VC_JZLL", "width=210;title=基准利率;align=left"},
        {"VC_LLR", "Width=80;Title=修改人;align=center"},
    };
    for (const auto& c : columns)
        SetColumnSpec(GetColumn(QString::fromLatin1(c.field), true), QString::fromUtf8(c.spec));
    // This lookup and those below use the result without a null check; they rely on the loop above
    // having set up the columns first.
    TColumnEh* ztbh = GetColumn(QStringLiteral("L_ZTBH"), false);
    FillDictionary(QStringLiteral("用户账套"), ztbh->KeyList(), ztbh->PickList(), true);
    // Names and codes are matched by position, seven of each: the third name, 积数+分段, belongs to
    // code 03. A name added or moved in one list needs the same change in the other.
    SetColumnCodes(
        GetColumn(QStringLiteral("VC_JXLB"), false),
        QStringLiteral("积数法,余额法,积数+分段,余额+累进分段,余额+非累进分段,余额+当日买入-当日卖出(积数法),"
                       "余额+当日买入-当日卖出(余额法)"),
        QStringLiteral("01,02,03,04,05,06,07"));
    // The codes are not in ascending order here: 99 goes with 自定义利率 and 12 with 按同业拆放利率, so
    // sorting one list alone would swap their meaning.
    SetColumnCodes(GetColumn(QStringLiteral("L_LLLB"), false), QStringLiteral("自定义利率,按同业拆放利率"),
                   QStringLiteral("99,12"));
    TColumnEh* jzll = GetColumn(QStringLiteral("VC_JZLL"), false);
    FillDictionary(QStringLiteral("10266"), jzll->KeyList(), jzll->PickList());
    TColumnEh* llr = GetColumn(QStringLiteral("VC_LLR"), false);
    FillDictionary(QStringLiteral("用户列表"), llr->KeyList(), llr->PickList());
}

bool TFramYhckjxList::AskParam(QString& AParam) {
    // The provider is promised an empty text, so whatever the caller held is cleared first.
    // Without a provider the && stops before the call, and the answer is the same as a refusal.
    AParam.clear();
    return m_getParam.Assigned() && m_getParam(AParam);
}

// ---- loading and the edit dialog ----------------------------------------------------------------

void TFramYhckjxList::LoadList(TADODataSet*& ADataSet) {
    QString param;
    // On a refusal the caller's dataset reference stays as it came in, and no request is sent.
    if (!AskParam(param))
        return;
    TBmAnswer answer = CallBussinessMethod(
        QStringLiteral("Get_YHCKJX_List"), param,
        TBmFailure::Show(QStringLiteral("获取银行存款计息数据错误"), MB_ICONERROR), TBmText::Wide);
    // Only a successful answer replaces the recordset. After a failure the dataset keeps what it
    // held and is still handed to the base frame below.
    if (answer.Succeeded)
        ADODataSet1->SetRecordset(std::shared_ptr<data::Recordset>(answer.TakeRecordset()));
    ADataSet = ADODataSet1;
}

bool TFramYhckjxList::AddSetting(QVariant& NodeID) {
    QString param;
    if (!AskParam(param))
        return false;
    // The new setting's fund account set comes from the provider's parameter text and not from the
    // current row, so adding also works on an empty list.
    const QString ztbh = TXMLOperator(param).GetAttribute(QStringLiteral("ztbh"));
    if (!ShowAddSetting(ztbh, NodeID))
        return false;
    // The launcher's array has a third, unassigned element; the reload locates [L_BH, L_ZTBH].
    NodeID = VarArrayOf({AsList(NodeID).value(0), AsList(NodeID).value(1)});
    return true;
}

bool TFramYhckjxList::OpenSetting(const QVariant& NodeID) {
    return ShowViewSetting(NodeID);
}

bool TFramYhckjxList::EditSetting(const QVariant& NodeID) {
    return ShowEditSetting(NodeID);
}

void TFramYhckjxList::actCopyExecute(TObject*) {
    if (ShowCopySetting(GetCurrentID()))
        RefreshData();
}

// ---- delete, undo, verify -------------------------------------------------------------------------

QVariantList TFramYhckjxList::PermittedNodes(const QString& act) {
    if (!MultiSelectAction)
        return {};
    // The variant goes in as null and is filled by the handler. If the handler leaves it
    // untouched, AsList turns it into an empty list, which reads as nothing permitted.
    QVariant selects = Null();
    MultiSelectAction(this, selects, act);
    const QVariantList answer = AsList(selects);
    if (answer.isEmpty() || answer[0].toInt() < 1)
        return {};
    // The count in element 0 decides how much is used: [2, a, b, c] is cut to [2, a, b]. If the
    // count is larger than the list, mid returns what there is.
    return answer.mid(0, answer[0].toInt() + 1);
}

bool TFramYhckjxList::Confirm(int count, const QString& batchText, const QString& batchCaption,
                              const QString& singleText, const QString& singleCaption) {
    // With multiple selection on and 3 permitted records, the question is built from the number
    // and batchText; with exactly 1, or with multiple selection off, singleText is shown
    // unchanged.
    const bool batch = MultiSelect() && count != 1;
    const QString text =
        batch ? QStringLiteral("当前选择的记录有%1%2").arg(count).arg(batchText) : singleText;
    // The second button is the default, so pressing Enter without reading cancels the operation.
    return qvMsgBox(text, batch ? batchCaption : singleCaption,
                    MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) == IDOK;
}

bool TFramYhckjxList::SendEach(const QVariantList& permitted, const QString& method,
                               const QString& failureCaption, bool withVerify) {
    // One document serves the whole batch: bh and ztbh are overwritten in every round, while
    // verify, when wanted, is set once and stays.
    TXMLOperator document(QStringLiteral("<Params/>"));
    if (withVerify)
        document.SetAttribute(QStringLiteral("verify"), VerifyEnabled() ? 1 : 0);
    bool done = false;
    // Starts at 1 because element 0 is the count and not an identity.
    for (int i = 1; i < permitted.size(); ++i) {
        const QVariantList id = AsList(permitted[i]);
        document.SetAttribute(QStringLiteral("bh"), VarToStr(id.value(0)));
        document.SetAttribute(QStringLiteral("ztbh"), VarToStr(id.value(1)));
        // A failure ends the batch but takes nothing back. If the second of three records fails,
        // the first stays processed, the third is not sent, and the result is true because of the
        // first.
        if (!CallBussinessMethod(method, document.XML(), TBmFailure::ShowIfAny(failureCaption), TBmText::Wide)
                 .Succeeded)
            break;
        done = true;
    }
    return done;
}

bool TFramYhckjxList::DeleteSettings(const QVariant&) {
    const QVariantList permitted = PermittedNodes(QStringLiteral("delete"));
    // The empty check must come first, since Confirm reads permitted[0]. Refusing the question and
    // having nothing permitted both return false, and no request is sent.
    if (permitted.isEmpty() ||
        !Confirm(permitted[0].toInt(), QStringLiteral("条可删除，请确认是否批量删除？"),
                 QStringLiteral("批量删除"), QStringLiteral("请确认是否删除当前所选的记录？"),
                 QStringLiteral("确认删除")))
        return false;
    // Of the three operations sent through SendEach, only deletion passes the verify attribute,
    // which tells the server whether verification is enabled for this list.
    return SendEach(permitted, QStringLiteral("Del_YHCKJX_Item"), QStringLiteral("删除银行存款计息条目"),
                    true);
}

bool TFramYhckjxList::UndoSettings(const QVariant&) {
    const QVariantList permitted = PermittedNodes(QStringLiteral("undo"));
    if (permitted.isEmpty() ||
        !Confirm(permitted[0].toInt(), QStringLiteral("条可撤销修改，请确认是否批量撤销？"),
                 QStringLiteral("批量撤销"), QStringLiteral("请确认是否撤销修改当前所选的记录？"),
                 QStringLiteral("撤销修改")))
        return false;
    return SendEach(permitted, QStringLiteral("Undo_YHCKJX_Item"), QStringLiteral("撤销银行存款计息条目修改"),
                    false);
}

bool TFramYhckjxList::VerifySettings(const QVariant&) {
    const QVariantList permitted = PermittedNodes(QStringLiteral("verify"));
    if (permitted.isEmpty())
        return false;
    const int count = permitted[0].toInt();
    // One record is verified in the edit dialog instead of being sent straight away. With multiple
    // selection off this also holds for a larger count, and the first permitted record is taken.
    if (!MultiSelect() || count == 1) {
        // The permitted record need not be the current one, so the dataset is moved to it before
        // GetCurrentID is asked for the node to show.
        ADODataSet1->Locate(kKeyFields, permitted[1]);
        return ShowVerifySetting(GetCurrentID());
    }
    // Only the batch case gets this far, so the question is put directly and not through Confirm,
    // which would choose between two wordings.
    if (qvMsgBox(QStringLiteral("当前选择的记录有%1条可复核，请确认是否批量复核通过？").arg(count),
                 QStringLiteral("批量复核"), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK)
        return false;
    return SendEach(permitted, QStringLiteral("Verify_YHCKJX_Item"), QStringLiteral("复核银行存款计息设置"),
                    false);
}

// ---- export ------------------------------------------------------------------------------------------

QString TFramYhckjxList::ExportFileName(const QString& ztbh, const QString& name, const QString& begindate,
                                        const QString& enddate) {
    // For 20240101 and 20240131 the period is [2024-01-01_2024-01-31]. Without a name the result
    // is 银行存款计息 followed directly by the period; with set 12 named A it is 银行存款计息_12_A_ and then
    // the period.
    const QString period = u'[' + DashedDate(begindate) + u'_' + DashedDate(enddate) + u']';
    return name.isEmpty() ? kTitle + period : kTitle + u'_' + ztbh + u'_' + name + u'_' + period;
}

void TFramYhckjxList::actExcelExecute(TObject*) {
    QString param;
    if (!AskParam(param))
        return;
    QString ztbh;
    QString begindate;
    QString enddate;
    try {
        // The parameters serve only to name the file. The exported rows come from the grid, so a
        // parameter text that cannot be read does not stop the export.
        const TXMLOperator document(param);
        ztbh = document.GetAttribute(QStringLiteral("ztbh"));
        begindate = document.GetAttribute(QStringLiteral("begindate"));
        enddate = document.GetAttribute(QStringLiteral("enddate"));
    } catch (const EXMLOperatorError&) {
        // a text that does not load leaves the three empty
    }
    TXMLOperator nameParam(QStringLiteral("<param/>"));
    nameParam.SetAttribute(QStringLiteral("ZTBH"), ztbh);
    TBmAnswer answer = CallBussinessMethod(
        QStringLiteral("GetZTMC_List_Trade"), nameParam.XML(),
        TBmFailure::Show(QStringLiteral("获取指定账套的账套名称"), MB_ICONERROR), TBmText::Wide);
    QString name;
    // A failed lookup or an answer without a row leaves the name empty. The export goes on, and
    // ExportFileName then leaves out both the set and its name.
    if (answer.Succeeded) {
        try {
            name = answer.FirstText(QStringLiteral("vc_name")).value_or(QString());
        } catch (const EBmFieldNotFound&) {
            // an answer without the column names nothing
        }
    }
    auto exporter = std::make_unique<TRepExportExcel>(this);
    exporter->SetSource(DBGridEh1);
    exporter->SetFileName(ExportFileName(ztbh, name, begindate, enddate));
    exporter->SetTitle(kTitle);
    exporter->SetAskFileName(true);
    exporter->SetShowTitle(true);
    exporter->Execute();
}

// ---- copy to other fund account sets -------------------------------------------------------------

QString TFramYhckjxList::GetMultiAccountParam(const QString& ztbh) {
    // The request carries 2 as the default value. Callers compare the result with "1" alone, so 2,
    // an empty text and a failed call all count as a single corresponding account.
    const QString param = BmFormat(
        u"<Param FundID=\"%s\" Param=\"%s\" Default=\"%d\" Desc=\"%s\"/>",
        {ztbh, QStringLiteral("ZZYQ_LXJSDYKM"), 2, QStringLiteral("利息计算的对应科目是否需要多科目余额")});
    TBmAnswer answer = CallBussinessMethod(QStringLiteral("Get_Account_SysParam"), param,
                                           TBmFailure::ShowIfAny(QStringLiteral("判断是否允许多选科目")));
    if (!answer.Succeeded)
        return {};
    try {
        return answer.FirstText(QStringLiteral("VALUE")).value_or(QString());
    } catch (const EBmFieldNotFound&) {
        return {};
    }
}

// One run of copy-to: the targets, and the failed targets by reason (1 ledger-account system,
// 2 corresponding account already set up in the period).
struct TFramYhckjxList::CopyRun {
    static constexpr int kListed = 10;
    struct Failures {
        QStringList targets; // every failed target, counted once
        QStringList listed;  // the first ten, for the report
    };

    QStringList targets;
    // Indexed by reason minus one, in the same order as the headers in Report; a new reason needs
    // an entry in both.
    Failures failures[2];

    // Records a failed target and takes it out of this setting's later steps (it stands for the
    // setting's own fund account set, which later steps skip).
    void Fail(int reason, int index, const QString& ownZtbh) {
        Failures& failed = failures[reason - 1];
        const QString target = targets[index];
        // The same target can fail for several settings, but it is counted and listed only once
        // per reason. It can still appear under both reasons.
        if (!failed.targets.contains(target)) {
            failed.targets << target;
            if (failed.listed.size() < kListed)
                failed.listed << target;
        }
        // Overwriting the entry instead of removing it keeps the list's length and indexes intact
        // while the caller is looping over it.
        targets[index] = ownZtbh;
    }

    QString Report() const {
        QString text = QStringLiteral("复制操作成功!");
        const QString headers[2] = {
            QStringLiteral("以下帐套由于科目体系不同复制失败："),
            QStringLiteral("以下帐套由于对应科目在日期段内是否已经存在存款计息设置记录复制失败：")};
        for (int reason = 0; reason < 2; ++reason) {
            const Failures& failed = failures[reason];
            if (failed.targets.isEmpty())
                continue;
            text += QStringLiteral("\r\r") + headers[reason] + QStringLiteral("    \r共失败：") +
                    QString::number(failed.targets.size()) + QStringLiteral(" 个\r\r") +
                    failed.listed.join(u',');
            // With 12 failed targets the text gives the full count 12, then the ten listed names
            // and this ending; with exactly ten the ending is left out.
            if (failed.targets.size() > kListed)
                text += QStringLiteral("...等");
        }
        return text;
    }
};

// Each selected setting goes through four steps in order: read its accounts, check the ledger
// accounts against the targets, check the period, copy. A target rejected in one step is masked
// for the next ones, so the checks have to run before the copy document is built.
void TFramYhckjxList::actCopyToExecute(TObject*) {
    const QVariantList current = AsList(GetCurrentID());
    // The text works both ways: it goes in holding the current row's fund account set and comes
    // back as the operator's choice, separated by commas.
    QString selection = VarToStr(current.value(1));
    if (!SelectFund(selection, QStringLiteral("选择帐套"), 1, QStringLiteral("用户账套"), 0, 0, true)) {
        RefreshData();
        return;
    }
    CopyRun run;
    // Blanks around an entry and empty entries are dropped, so "101, 102,," gives the two targets
    // 101 and 102.
    for (const QString& part : selection.split(u','))
        if (!part.trimmed().isEmpty())
            run.targets << part.trimmed();
    if (run.targets.isEmpty()) {
        RefreshData();
        return;
    }
    // Fail overwrites entries of run.targets, so the chosen list is kept aside and put back after
    // each setting. A target rejected for one setting is thus tried again for the next.
    const QStringList savedTargets = run.targets;
    QVariantList selected;
    // Without a list of selected nodes the current row stands in as the only setting to copy.
    if (const TVariantList* nodes = SelectedNodes())
        for (int i = 0; i < nodes->Count(); ++i)
            selected << nodes->Items(i);
    else if (!current.isEmpty())
        selected << QVariant(current);

    int successes = 0;
    QString lastCopyError;
    const auto differs = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) != 0;
    };
    for (const QVariant& node : selected) {
        const QVariantList id = AsList(node);
        const QString bh = VarToStr(id.value(0));
        const QString ztbh = VarToStr(id.value(1));
        TBmAnswer accounts = CallBussinessMethod(
            QStringLiteral("GetAccount_YHCKJX"),
            BmFormat(u"<Param Verify=\"%s\" ztbh=\"%s\" bh=\"%s\" />",
                     {VerifyEnabled() ? QStringLiteral("1") : QStringLiteral("0"), ztbh, bh}),
            TBmFailure::ShowIfAny(Caption()));
        // A failed read ends the whole run and not just this setting. Copies already made for
        // earlier settings stay, and the refresh brings the grid up to date.
        if (!accounts.Succeeded) {
            RefreshData();
            return;
        }
        QString dzkm, dfkm, jfkm, dykm, sdskm, begin, end;
        bool hasRow = false;
        try {
            // This first field decides whether there is a row at all. The values below are
            // dereferenced without a test of their own, so they must be read only after this one
            // is present.
            hasRow = accounts.FirstText(QStringLiteral("VC_LXDZKM")).has_value();
            if (hasRow) {
                dzkm = *accounts.FirstText(QStringLiteral("VC_LXDZKM"));
                dfkm = *accounts.FirstText(QStringLiteral("vc_dfkm"));
                jfkm = *accounts.FirstText(QStringLiteral("vc_jfkm"));
                dykm = *accounts.FirstText(QStringLiteral("vc_dykm"));
                sdskm = *accounts.FirstText(QStringLiteral("VC_LXSDSKM"));
                begin = *accounts.FirstText(QStringLiteral("d_begin"));
                end = *accounts.FirstText(QStringLiteral("d_end"));
            }
        } catch (const EBmFieldNotFound&) {
            hasRow = false; // an answer without the columns reads as no row
        }

        if (hasRow) {
            const bool sourceMulti = GetMultiAccountParam(ztbh) == QLatin1String("1");
            xml::XmlDocument check = ParamDocument();
            check.root().setAttribute(QStringLiteral("dzkm"), dzkm);
            check.root().setAttribute(QStringLiteral("dfkm"), dfkm);
            check.root().setAttribute(QStringLiteral("jfkm"), jfkm);
            check.root().setAttribute(QStringLiteral("sdskm"), sdskm);
            check.root().setAttribute(QStringLiteral("toztbh"), QString());
            // The corresponding accounts arrive as one text separated by commas and are sent as
            // one element each: "A,B" gives two array elements. The document is built once per
            // setting, and only toztbh changes from target to target.
            for (const QString& account : dykm.split(u','))
                if (!account.isEmpty())
                    AddChild(check, QStringLiteral("array"), QStringLiteral("dykm"), account);
            for (int t = 0; t < run.targets.size(); ++t) {
                const QString target = run.targets[t];
                const bool targetMulti = GetMultiAccountParam(target) == QLatin1String("1");
                // The server is asked when the target allows several corresponding accounts or
                // when source and target agree. What remains is a source that allows several and a
                // target that does not: there "A,B" is rejected without a call, while a single "A"
                // passes.
                if (targetMulti || sourceMulti == targetMulti) {
                    check.root().setAttribute(QStringLiteral("toztbh"), target);
                    // The failure is kept quiet because the target goes into the closing report; a
                    // message for each target would interrupt the run.
                    if (!CallBussinessMethod(QStringLiteral("CheckAccount_YHCKJX"), check.xml(),
                                             TBmFailure::Quiet(), TBmText::Wide)
                             .Succeeded)
                        run.Fail(1, t, ztbh);
                } else if (dykm.contains(u',')) {
                    run.Fail(1, t, ztbh);
                }
            }
        }

        // Splitting gives at least one part even when dykm is empty, so last() below has an
        // element to return.
        const QStringList dykmParts = dykm.split(u',');
        for (int t = 0; t < run.targets.size(); ++t) {
            // Skips the setting's own fund account set and with it the targets that Fail has
            // already replaced by that value.
            if (!differs(run.targets[t], ztbh))
                continue;
            xml::XmlDocument period = ParamDocument();
            period.root().setAttribute(QStringLiteral("fromid"), bh);
            period.root().setAttribute(QStringLiteral("fromzt"), ztbh);
            period.root().setAttribute(QStringLiteral("toztbh"), run.targets[t]);
            period.root().setAttribute(QStringLiteral("vc_dykm"), dykmParts.last());
            period.root().setAttribute(QStringLiteral("d_begin"), begin);
            period.root().setAttribute(QStringLiteral("d_end"), end);
            if (!CallBussinessMethod(QStringLiteral("CheckDykm_Date_YHCKJX"), period.xml(),
                                     TBmFailure::Quiet(), TBmText::Wide)
                     .Succeeded)
                run.Fail(2, t, ztbh);
        }

        xml::XmlDocument copy = ParamDocument();
        copy.root().setAttribute(QStringLiteral("fromid"), bh);
        copy.root().setAttribute(QStringLiteral("fromzt"), ztbh);
        // All remaining targets travel in one request. For a setting of 101 with targets 101, 102
        // and 103, of which 103 was rejected, the list reads 101, 102, 101 by now and only 102 is
        // added.
        for (const QString& target : run.targets)
            if (differs(target, ztbh))
                AddChild(copy, QStringLiteral("ZtLst"), QStringLiteral("toztbh"), target);
        try {
            TBmAnswer copied = CallBussinessMethod(QStringLiteral("MultiAccountCopy_YHCKJX"), copy.xml(),
                                                   TBmFailure::Quiet(), TBmText::Wide);
            // Successes count settings and not targets. Of several failed copies only the last
            // error text is kept.
            if (copied.Succeeded)
                ++successes;
            else
                lastCopyError = copied.Error;
        } catch (const std::exception&) {
            // a copy that raises is passed over; the run goes on with the next setting
        }
        run.targets = savedTargets;
    }

    // One copied setting is enough for the report, which then also lists the rejected targets. If
    // none was copied, the warning shows only the last copy error, which is empty when no copy
    // call returned one.
    if (successes > 0)
        qvMsgBox(run.Report(), Caption(), MB_ICONINFORMATION);
    else
        qvMsgBox(QStringLiteral("复制失败:") + lastCopyError, Caption(), MB_ICONWARNING);
    RefreshData();
}
