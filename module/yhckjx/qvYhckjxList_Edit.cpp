/*
 * Runs the dialog that shows, adds, edits, copies and verifies one interest setting of a bank
 * deposit, with the launcher functions that open it. A launcher creates the form, sets its mode,
 * fills it from the server or from defaults, and shows it modally; OK checks the fields and sends
 * them back through CallBussinessMethod. The mode decides what is locked and which server method
 * saves, so it must be set before anything is loaded. The chosen fund account set drives the
 * ledger-account lists, and m_loading keeps its change handler quiet while code fills the
 * controls. Rate items are kept on the server under m_id, apart from the setting itself, so adding
 * and copying reserve an id before the dialog opens and clean up after a cancel.
 */
#include "yhckjx/qvYhckjxList_Edit.h"

#include "base/Variants.h"
#include "ckll/Cklllist.h"
#include "common/BussinessCall.h"
#include "common/qvPubUtils.h"
#include "controls/TqvComboBook.h"
#include "controls/TqvComboBoxValue.h"
#include "controls/TqvEditButton.h"
#include "controls/TqvfDateTimePicker.h"
#include "format/FormatFloat.h"
#include "qvLib/qvDates.h"
#include "qvLib/qvMsgBox.h"
#include "qvLib/qvUtils.h"
#include "qvacLib/GetLibProcAddress.h"
#include "qvacLib/TXMLOperator.h"
#include "recordset/Recordset.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/Bevel.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/CheckBox.h"
#include "stdctrls/ComboBox.h"
#include "stdctrls/RadioButton.h"
#include "ui_qvYhckjxList_Edit.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"
#include "vcl/TypInfo.h"
#include "xml/XmlDocument.h"
#include "yhckjx/SelectTgzh.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// Given to dtpEnd while its check box is off, so that no date is shown; an empty format brings the
// normal display back.
const QString BlankDateFormat = QStringLiteral("'");
// The value of the system parameter read by GetMultiAccountParam that allows several corresponding
// accounts. Anything else, including the empty text of a failed call, means a single one.
const QString ManyAccounts = QStringLiteral("1");

// The host's ledger-account picker and other windows of CustForm, reached by name: the function
// name ("Select_KM"), its XML parameter text, the answer (an XML text) and an error text; a
// result below 1 is a failure or a cancelled pick.
using TCustEntryFunc = int (*)(const QString& Function, const QString& Param, QVariant& Output,
                               QString& ErrorText);

QString FieldText(const data::Recordset& Recordset, const char* Field) {
    return VarToStr(Recordset.Fields(QString::fromLatin1(Field)));
}

QString DateText(const QDate& Date) {
    return qvDateToStr(Date);
}

} // namespace

TFrmYhckjxList_Edit::TFrmYhckjxList_Edit(QObject* AOwner)
    : TBaseDialogForm(AOwner)
    , ui(std::make_unique<Ui::TFrmYhckjxList_Edit>()) {
    // The dialog's font first, so that the labels of the layout take the size of their captions in it.
    QFont dialogFont = font();
    dialogFont.setPixelSize(13);
    setFont(dialogFont);
    ui->setupUi(this);
    // The members are plain copies of the pointers held by ui, so they can be used only after
    // setupUi has created the widgets.
    VerifyPanel = ui->VerifyPanel;
    RadioButton1 = ui->RadioButton1;
    RadioButton2 = ui->RadioButton2;
    btnSearchJYDS = ui->btnSearchJYDS;
    cbZt = ui->cbZt;
    edtZhmc = ui->edtZhmc;
    btnzhmc = ui->btnzhmc;
    edtZh = ui->edtZh;
    edtJzts = ui->edtJzts;
    dtpBegin = ui->dtpBegin;
    dtpEnd = ui->dtpEnd;
    edtTs = ui->edtTs;
    cbbLLLX = ui->cbbLLLX;
    cbbJzll = ui->cbbJzll;
    cbbJxlb = ui->cbbJxlb;
    edtLl = ui->edtLl;
    btnnll = ui->btnnll;
    cbbdykm = ui->cbbdykm;
    edtDykm = ui->edtDykm;
    btndykm = ui->btndykm;
    cbbJFKM = ui->cbbJFKM;
    btnjfkm = ui->btnjfkm;
    cbbDfkm = ui->cbbDfkm;
    btndfkm = ui->btndfkm;
    cbbLxdzkm = ui->cbbLxdzkm;
    btnLxdzkm = ui->btnLxdzkm;
    chklxsds = ui->chklxsds;
    cbblxsdskm = ui->cbblxsdskm;
    btnlxsdskm = ui->btnlxsdskm;
    lbl1 = ui->lbl1;
    lbl2 = ui->lbl2;
    lbl3 = ui->lbl3;
    lbl4 = ui->lbl4;
    lbl5 = ui->lbl5;
    lbl6 = ui->lbl6;
    lbl7 = ui->lbl7;
    lbl8 = ui->lbl8;
    lbl9 = ui->lbl9;
    lbl10 = ui->lbl10;
    lbl11 = ui->lbl11;
    lbl12 = ui->lbl12;
    lbl13 = ui->lbl13;
    lbl14 = ui->lbl14;
    lbl15 = ui->lbl15;
    lblSgrq = ui->lblSgrq;
    bvl1 = ui->bvl1;

    // Set here, not in the layout: a metatype of the platform's enum made in this library would
    // keep the platform's libraries bound to it, and the library could no longer be unloaded.
    bvl1->SetShape(bsLeftLine);
    // The panel moves into the dialog's foot first, because the position 7, 8 is meant in the
    // coordinates of that new parent; the size stays as laid out.
    VerifyPanel->SetParent(PanelFoot);
    VerifyPanel->SetBounds(7, 8, VerifyPanel->Width(), VerifyPanel->Height());
    for (TqvComboBoxValue* combo :
         {cbbLLLX, cbbJzll, cbbJxlb, cbbdykm, cbbJFKM, cbbDfkm, cbbLxdzkm, cbblxsdskm})
        combo->SetStyle(csDropDownList);
    // The second text is the stored code. cbbLLLXChange tests for "99", the entry selected here;
    // the handlers are attached further down, so FormCreate calls that one itself to bring the
    // other fields in line.
    cbbLLLX->AddItemValue(QStringLiteral("自定义利率"), QStringLiteral("99"));
    cbbLLLX->AddItemValue(QStringLiteral("按同业拆放利率"), QStringLiteral("12"));
    cbbLLLX->SetItemIndex(0);

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    BBtnOK->OnClick = [this](TObject* Sender) { BBtnOKClick(Sender); };
    // Both buttons share one handler, which looks only at the state of RadioButton2 to tell which
    // version to show.
    RadioButton1->OnClick = [this](TObject* Sender) { RadioButton2Click(Sender); };
    RadioButton2->OnClick = [this](TObject* Sender) { RadioButton2Click(Sender); };
    cbZt->OnChange = [this](TObject* Sender) { cbZtChange(Sender); };
    cbbJxlb->OnChange = [this](TObject* Sender) { cbbJxlbChange(Sender); };
    cbbJxlb->OnDropDown = [this](TObject* Sender) { cbbJxlbDropDown(Sender); };
    cbbLLLX->OnChange = [this](TObject* Sender) { cbbLLLXChange(Sender); };
    chklxsds->OnClick = [this](TObject* Sender) { chklxsdsClick(Sender); };
    // The mouse on the box (OnClick) and Space (OnChange) both show or blank the date.
    dtpEnd->OnClick = [this](TObject* Sender) { dtpEndClick(Sender); };
    dtpEnd->OnChange = [this](TObject* Sender) { dtpEndClick(Sender); };
    btnzhmc->OnClick = [this](TObject* Sender) { btnzhmcClick(Sender); };
    btnnll->OnClick = [this](TObject* Sender) { btnnllClick(Sender); };
    edtDykm->OnButtonClick = [this](TObject* Sender) { edtDykmButtonClick(Sender); };
    btndykm->OnClick = [this](TObject* Sender) { btndykmClick(Sender); };
    btnjfkm->OnClick = [this](TObject* Sender) { btnjfkmClick(Sender); };
    btndfkm->OnClick = [this](TObject* Sender) { btndfkmClick(Sender); };
    btnLxdzkm->OnClick = [this](TObject* Sender) { btnLxdzkmClick(Sender); };
}

TFrmYhckjxList_Edit::~TFrmYhckjxList_Edit() = default;

// Decides whether handlers may unlock controls or refill them. View and verify are excluded, so
// changes made while a record is being shown there cannot open fields again.
bool TFrmYhckjxList_Edit::IsEditingMode() const {
    return m_mode == emAdd || m_mode == emEdit || m_mode == emCopy;
}

// For these types the rates are a list of items edited through btnnll; for other types it is the
// one rate in edtLl.
bool TFrmYhckjxList_Edit::UsesRateItems(const QString& Jxlb) {
    static const QStringList rateItemTypes{"01", "03", "04", "05", "06", "07"};
    return rateItemTypes.contains(Jxlb);
}

// ---------------------------------------------------------------------------------------------
// Creation and modes

void TFrmYhckjxList_Edit::FormCreate(TObject* Sender) {
    TBaseDialogForm::FormCreate(Sender);
    m_keys = {};
    m_verifyEnabled = false;
    // The active child window is asked by property name, so no link to its class is needed.
    // Without such a window, or without that property, verification stays off.
    if (TForm* child = Application ? Application->ActiveMDIChild() : nullptr;
        child && IsPublishedProp(child, "IsVerifyEnabled"))
        m_verifyEnabled = GetPropValue(child, "IsVerifyEnabled").toBool();
    // The default type is set only when the dictionary delivered entries; "02" is a type with a
    // single rate, so edtLl is the field in use.
    if (FillDictionary(QStringLiteral("10238"), cbbJxlb->Values(), cbbJxlb->Items()) > 0)
        cbbJxlb->SetValue(QStringLiteral("02"));
    FillDictionary(QStringLiteral("10266"), cbbJzll->Values(), cbbJzll->Items());
    cbbLLLXChange(cbbLLLX);
}

void TFrmYhckjxList_Edit::FormShow(TObject* Sender) {
    TBaseDialogForm::FormShow(Sender);
    Bevel2->Show();
}

void TFrmYhckjxList_Edit::SetMode(int Mode) {
    struct ModeTexts {
        const char* title;
        const char* desc;
    };
    // Indexed directly by the mode number, so the rows must stay in the order of the mode
    // constants, and a new mode needs its row here as well as a wider range check below.
    static const ModeTexts texts[] = {
        {"银行存款计息记录－查看", "查看银行存款计息记录"},
        {"银行存款计息记录－新增", "维护银行存款计息记录"},
        {"银行存款计息记录－编辑", "维护银行存款计息记录"},
        {"银行存款计息记录－复核", "复核银行存款计息记录"},
        {"银行存款计息记录－复制", "复制银行存款计息记录"},
    };
    m_mode = Mode;
    if (Mode >= emView && Mode <= emCopy) {
        LabelTitle->SetCaption(QString::fromUtf8(texts[Mode].title));
        LabelDesc->SetCaption(QString::fromUtf8(texts[Mode].desc));
    }
    switch (Mode) {
    case emView:
    case emVerify:
        if (Mode == emView) {
            BBtnOK->Hide();
            BBtnCancel->SetCaption(QStringLiteral("关闭"));
        } else {
            BBtnOK->SetCaption(QStringLiteral("复核"));
        }
        SetAllReadOnly();
        // Locking everything also locks the rate button. It is released again because the rate
        // items should stay viewable; btnnllClick opens them with mode 3 outside the editing
        // modes.
        SetControlReadOnly(btnnll, false);
        chklxsds->SetEnabled(false);
        cbZt->SetEntryID(0);
        break;
    case emEdit:
        // The fund account set is part of the key under which the record was loaded, so an
        // existing setting keeps its set.
        SetControlReadOnly(cbZt, true);
        cbZt->SetEntryID(1);
        break;
    default:
        cbZt->SetEntryID(1);
    }
    // The window caption repeats the title. LoadRecord may replace both later for a verification,
    // which is another reason to call SetMode first.
    SetCaption(LabelTitle->Caption());
}

// ---------------------------------------------------------------------------------------------
// Loading

void TFrmYhckjxList_Edit::TakeKeys(const QVariant& Keys) {
    // Keys holds the setting's id and then its fund account set, the order ShowAddSetting returns.
    // Missing elements become empty texts, and an id that is not a whole number gives m_id 0:
    // {"15", "3"} yields m_id 15, while an empty variant yields 0 and two empty keys.
    const QVariantList elements = VarIsArray(Keys) ? Keys.toList() : QVariantList();
    m_keys[0] = elements.size() > 0 ? VarToStr(elements[0]) : QString();
    m_keys[1] = elements.size() > 1 ? VarToStr(elements[1]) : QString();
    bool ok = false;
    m_id = m_keys[0].toInt(&ok);
    if (!ok)
        m_id = 0;
}

// Fetches the record named by m_keys and fills the controls, so TakeKeys and SetMode must have
// run. False means the server call failed; an answer without rows still counts as true and leaves
// the controls as they were.
bool TFrmYhckjxList_Edit::LoadRecord() {
    TXMLOperator param(QStringLiteral("<Params/>"));
    param.SetAttribute(QStringLiteral("bh"), m_keys[0]);
    param.SetAttribute(QStringLiteral("ztbh"), m_keys[1]);
    param.SetAttribute(QStringLiteral("verify"), m_verifyEnabled ? 1 : 0);
    // The action is sent only with verification on. Copying asks for "Edit" like the other editing
    // modes.
    if (m_verifyEnabled)
        param.SetAttribute(QStringLiteral("Action"), m_mode == emView || m_mode == emVerify
                                                         ? QStringLiteral("View")
                                                         : QStringLiteral("Edit"));
    TBmAnswer answer =
        CallBussinessMethod(QStringLiteral("View_YHCKJX_Item"), param.XML(),
                            TBmFailure::ShowIfAny(QStringLiteral("获取银行存款计息记录")), TBmText::Wide);
    if (!answer.Succeeded)
        return false;
    std::unique_ptr<data::Recordset> rows = answer.TakeRecordset();
    if (!rows)
        return true;
    // Counted before any filter is set, because the comparison further down must know whether the
    // answer held more than one version of the setting.
    const std::int64_t count = rows->RecordCount();
    // With several versions, the dialog first shows the one whose l_xgbz is above 1; the row with
    // l_xgbz 1 is kept for comparison.
    if (m_verifyEnabled && count > 1)
        rows->SetFilter(QStringLiteral("l_xgbz>1"));
    int xgbz = 0;
    if (rows->RecordCount() > 0) {
        m_loading = true;
        // The set goes in alone and first: RefreshAccountLists reads it to fill the account
        // combos, and the account codes set below need those lists. m_loading stops cbZtChange
        // from doing the same refresh a second time.
        LoadFromRecordset(*rows, {cbZt}, {QStringLiteral("l_ztbh")});
        RefreshAccountLists(1);
        // Controls and field names are paired by position, so both lists must be changed together.
        // The cbbJzll value follows cbbLLLX because cbbLLLXChange picks or clears cbbJzll, and the
        // recorded value has to come last.
        LoadFromRecordset(
            *rows, {edtZhmc, edtZh, cbbJxlb, edtLl, edtTs, edtJzts, dtpBegin, cbbLLLX, cbbJzll},
            {"vc_yh", "vc_zh", "vc_jxlb", "en_nll", "l_jxts", "l_jzrq", "d_begin", "L_LLLB", "VC_JZLL"});
        // Codes and names are remembered apart from the combos: the pickers start from the
        // remembered code, and RefreshAccountLists matches several corresponding accounts by their
        // names.
        m_dykmmc = FieldText(*rows, "vc_dykmmc");
        m_jfkm = FieldText(*rows, "vc_jfkm");
        m_jfkmmc = FieldText(*rows, "vc_jfkmmc");
        cbbJFKM->SetValue(m_jfkm);
        m_dfkm = FieldText(*rows, "vc_dfkm");
        m_dfkmmc = FieldText(*rows, "vc_dfkmmc");
        cbbDfkm->SetValue(m_dfkm);
        m_lxdzkm = FieldText(*rows, "vc_lxdzkm");
        m_lxdzkmmc = FieldText(*rows, "vc_lxdzkmmc");
        cbbLxdzkm->SetValue(m_lxdzkm);
        m_lxsdskmmc = FieldText(*rows, "vc_lxsdskmmc");
        LoadAccountsAndEndDate(*rows);
        m_loading = false;
        xgbz = VarToStr(rows->Fields(u"l_xgbz")).toInt();
        static const char* const verifyCaptions[] = {"银行存款计息－新增复核", "银行存款计息－修改复核",
                                                     "银行存款计息－删除复核"};
        // The captions start at l_xgbz 2, hence the subtraction: 3 picks index 1, the caption for
        // a modification. The range check keeps other values from reading outside the table.
        if (m_mode == emVerify && m_verifyEnabled && xgbz >= 2 && xgbz <= 4) {
            SetCaption(QString::fromUtf8(verifyCaptions[xgbz - 2]));
            LabelTitle->SetCaption(Caption());
        }
    }
    // Only a modification, l_xgbz 3, has an earlier version worth comparing, and only when the
    // answer held more than one row.
    if (m_verifyEnabled && count > 1 && xgbz == 3) {
        // The same recordset is narrowed to the earlier version, while the controls still hold the
        // changed one loaded above.
        rows->SetFilter(QStringLiteral("l_xgbz=1"));
        if (rows->RecordCount() > 0) {
            // The recordset outlives this method from here on, because RadioButton2Click switches
            // its filter to move between versions. After the move rows is empty, so m_origin must
            // be used.
            m_origin = std::move(rows);
            VerifyPanel->Show();
            RadioButton2->SetChecked(true);
            // Several corresponding accounts are shown as names in edtDykm, a single one as a code
            // in cbbdykm, so both the control and its field depend on the parameter.
            const bool several = MultiAccountParam() == ManyAccounts;
            MarkChanges(*m_origin,
                        {cbZt, edtZhmc, edtZh, cbbJxlb, edtLl, edtTs, edtJzts, dtpBegin, dtpEnd, cbbJFKM,
                         cbbDfkm, cbbLxdzkm, cbblxsdskm, cbbLLLX, cbbJzll,
                         several ? static_cast<QWidget*>(edtDykm) : cbbdykm},
                        {"l_ztbh", "vc_yh", "vc_zh", "vc_jxlb", "en_nll", "l_jxts", "l_jzrq", "d_begin",
                         "d_end", "vc_jfkm", "vc_dfkm", "vc_lxdzkm", "vc_lxsdskm", "L_LLLB", "VC_JZLL",
                         several ? "vc_dykmmc" : "vc_dykm"});
        }
    }
    return true;
}

// The corresponding account, the tax account with its check box, and the end date: loading and
// the radio buttons put them in the same way.
void TFrmYhckjxList_Edit::LoadAccountsAndEndDate(const data::Recordset& Recordset) {
    m_dykm = FieldText(Recordset, "VC_DYKM");
    // In the case of several accounts the control shows names while m_dykm holds the codes, and it
    // is m_dykm that BuildSaveParam sends.
    if (MultiAccountParam() == ManyAccounts)
        edtDykm->SetText(FieldText(Recordset, "vc_dykmmc"));
    else
        cbbdykm->SetValue(m_dykm);
    m_lxsdskm = FieldText(Recordset, "vc_lxsdskm");
    // A recorded tax account is what ticks the box. The box goes before the combo because
    // chklxsdsClick clears the combo's choice when the box is off.
    chklxsds->SetChecked(!m_lxsdskm.isEmpty());
    cbblxsdskm->SetValue(m_lxsdskm);
    LoadEndDate(Recordset.Fields(u"D_END"));
}

void TFrmYhckjxList_Edit::LoadEndDate(const QVariant& Value) {
    // No recorded end date means an open-ended setting. The accounting date is still placed in the
    // control, so ticking the box later starts from a sensible day, but an unticked box is saved
    // as an empty date.
    if (VarIsClear(Value)) {
        dtpEnd->SetDate(GetAccountDate());
        dtpEnd->SetChecked(false);
        dtpEnd->SetFormat(BlankDateFormat);
        return;
    }
    dtpEnd->SetChecked(true);
    dtpEnd->SetValue(Value);
    dtpEnd->SetFormat(QString());
}

// Switches the shown version by refiltering m_origin: RadioButton2 gives the row above l_xgbz 1,
// RadioButton1 the row equal to 1. Without a comparison m_origin is null and nothing happens.
void TFrmYhckjxList_Edit::RadioButton2Click(TObject*) {
    if (!m_origin)
        return;
    m_origin->SetFilter(RadioButton2->Checked() ? QStringLiteral("l_xgbz>1") : QStringLiteral("l_xgbz=1"));
    // Keeps cbZtChange from refreshing the account lists while the set is put in; the lists loaded
    // by LoadRecord go on serving both versions.
    m_loading = true;
    LoadFromRecordset(*m_origin,
                      {cbZt, edtZhmc, edtZh, cbbJxlb, edtLl, edtTs, edtJzts, dtpBegin, cbbJFKM, cbbDfkm,
                       cbbLxdzkm, cbbLLLX, cbbJzll},
                      {"l_ztbh", "vc_yh", "vc_zh", "vc_jxlb", "en_nll", "l_jxts", "l_jzrq", "d_begin",
                       "vc_jfkm", "vc_dfkm", "vc_lxdzkm", "L_LLLB", "VC_JZLL"});
    LoadAccountsAndEndDate(*m_origin);
    m_loading = false;
}

// ---------------------------------------------------------------------------------------------
// Ids and rate items

int TFrmYhckjxList_Edit::NewID() {
    // The id is reserved before the setting exists, so that rate items can be stored under it
    // while the dialog is open. A failed call, a missing field or a text that is not a number
    // gives 0.
    TBmAnswer answer = CallBussinessMethod(QStringLiteral("get_publicseq_YHCKJX"), QString(),
                                           TBmFailure::ShowIfAny(QStringLiteral("获取公共序列编号")));
    if (!answer.Succeeded)
        return 0;
    return answer.FirstText(QStringLiteral("nextid")).value_or(QString()).toInt();
}

// Removes the rate items kept under an id: after a cancelled copy, after cancelling a new setting
// of certain types, and after saving a setting that uses a single rate.
void TFrmYhckjxList_Edit::DeleteTempRates(int ID) {
    CallBussinessMethod(QStringLiteral("Del_TempCkll_Item"), BmFormat(u"<param ID=\"%d\"/>", {ID}),
                        TBmFailure::ShowIfAny(QStringLiteral("删除存款利率条目")));
}

// Copies the items from the id in m_keys to the one in m_id, so m_id must already hold the new id
// while m_keys still names the source.
void TFrmYhckjxList_Edit::CopyRates() {
    CallBussinessMethod(QStringLiteral("Copy_Ckll_YHCKJX"),
                        BmFormat(u"<Param oldID=\"%s\" ItemID=\"%s\"/>", {m_keys[0], QString::number(m_id)}),
                        TBmFailure::Show(QStringLiteral("复制存款利率")));
}

void TFrmYhckjxList_Edit::LoadFundDates() {
    const QString param = BmFormat(u"<Param ztbh=\"%s\" />", {cbZt->Value()});
    // This answer serves only as a gate: unless the call succeeds under the AboveZero condition,
    // the dates of the set are not asked for and the defaults stay.
    const TBmAnswer category = CallBussinessMethod(QStringLiteral("Getztlb_YHCKJX"), param,
                                                   TBmFailure::ShowIfAny(Caption()).AboveZero());
    if (!category.Succeeded)
        return;
    TBmAnswer dates =
        CallBussinessMethod(QStringLiteral("GetZtsj_YHCKJX"), param, TBmFailure::ShowIfAny(Caption()));
    std::unique_ptr<data::Recordset> rows = dates.TakeRecordset();
    if (!rows || rows->RecordCount() < 1)
        return;
    rows->MoveFirst();
    // Empty dates leave the control untouched, so the accounting date set by ShowAddSetting
    // remains as the default.
    if (const QVariant created = rows->Fields(u"d_create"); !VarIsClear(created))
        dtpBegin->SetValue(created);
    // A closing date also ticks the box and restores the format; otherwise the date would stay
    // blank and be saved as open-ended.
    if (const QVariant closed = rows->Fields(u"d_destory"); !VarIsClear(closed)) {
        dtpEnd->SetValue(closed);
        dtpEnd->SetChecked(true);
        dtpEnd->SetFormat(QString());
    }
}

// What a saved setting does with the rate items kept under its id.
void TFrmYhckjxList_Edit::AfterSaveRates() {
    // The button is visible only for types that use rate items. For the others the rate is the one
    // in edtLl, so items left from an earlier choice of type are dropped.
    if (!btnnll->Visible()) {
        DeleteTempRates(m_id);
        return;
    }
    const QString jxlb = cbbJxlb->Value();
    if (jxlb != QLatin1String("04") && jxlb != QLatin1String("05"))
        return;
    // An unticked end date is sent as empty text, the same way BuildSaveParam sends it, so the
    // items and the setting agree.
    const QString endDate = dtpEnd->Checked() ? DateText(dtpEnd->Date()) : QString();
    CallBussinessMethod(QStringLiteral("Update_Cklldate"),
                        BmFormat(u"<param id=\"%d\" begindate=\"%s\" enddate=\"%s\" />",
                                 {m_id, DateText(dtpBegin->Date()), endDate}),
                        TBmFailure::ShowMessageIfAny(QStringLiteral("更新存款利率日期失败"), Caption()));
}

// ---------------------------------------------------------------------------------------------
// OK and saving

void TFrmYhckjxList_Edit::BBtnOKClick(TObject*) {
    if (!CheckRequired({cbZt, edtZhmc, edtZh, cbbJFKM, cbbDfkm}))
        return;
    // RefreshAccountLists shows either the combo or the edit field for the corresponding account,
    // so visibility tells which of them has to be filled.
    if (cbbdykm->Visible() && !CheckRequired({cbbdykm}))
        return;
    if (edtDykm->Visible() && !CheckRequired({edtDykm}))
        return;
    // The tax combo is writable only after chklxsdsClick unlocked it for a ticked box, so an
    // unticked box does not demand an account.
    if (!cbblxsdskm->ReadOnly() && !CheckRequired({cbblxsdskm}))
        return;
    // Equal dates pass: with both on 10 March the setting covers one day, while an end of 9 March
    // is stopped. An unticked end date is not compared.
    if (dtpEnd->Checked() && dtpEnd->Date() < dtpBegin->Date()) {
        qvMsgBox(QStringLiteral("结束日期不能小于开始日期,请重新设置！"), QStringLiteral("提示"),
                 MB_ICONWARNING);
        if (dtpEnd->CanFocus())
            dtpEnd->SetFocus();
        return;
    }
    // A result of 0 already counts as success. A negative one keeps the dialog open with the
    // entries intact for another try.
    if (SaveRecord() >= 0)
        SetModalResult(mrOk);
}

bool TFrmYhckjxList_Edit::BuildSaveParam(QString& Xml) {
    // With several accounts the codes exist only in m_dykm, since edtDykm holds their names.
    const QString dykm = MultiAccountParam() == ManyAccounts ? m_dykm : cbbdykm->Value();
    // Placeholders and values are matched by position, so a new attribute needs its value at the
    // same place in the list. The day fields are cut to whole numbers: 360.9 is sent as 360.
    Xml = BmFormat(
        u"<Param bh=\"%d\" verify=\"%s\" ztbh=\"%s\" d_begin=\"%s\" d_end=\"%s\" vc_zh=\"%s\" "
        u"vc_dykm=\"%s\" vc_jfkm=\"%s\" vc_dfkm=\"%s\" vc_lxdzkm=\"%s\" en_nll=\"%s\" l_jxts=\"%d\" "
        u"l_jzrq=\"%d\" vc_yh=\"%s\" vc_jxlb=\"%s\" vc_lxsdskm=\"%s\" l_lllb=\"%s\" vc_jzll=\"%s\"/>",
        {m_id, m_verifyEnabled ? QStringLiteral("1") : QStringLiteral("0"), cbZt->Value(),
         DateText(dtpBegin->Date()), dtpEnd->Checked() ? DateText(dtpEnd->Date()) : QString(),
         edtZh->Text().trimmed(), dykm, cbbJFKM->Value(), cbbDfkm->Value(), cbbLxdzkm->Value(),
         FloatToStr(edtLl->Value()), qlonglong(Trunc(edtTs->Value())), qlonglong(Trunc(edtJzts->Value())),
         edtZhmc->Text(), cbbJxlb->Value(), cbblxsdskm->Value(), cbbLLLX->Value(), cbbJzll->Value()});
    return true;
}

int TFrmYhckjxList_Edit::SaveRecord() {
    switch (m_mode) {
    case emAdd:
    case emEdit:
    case emCopy: {
        QString param;
        BuildSaveParam(param);
        // Adding and copying use the same server method; a copy differs only in that its id
        // already has copied rate items.
        const bool editing = m_mode == emEdit;
        const QString caption = m_mode == emAdd    ? QStringLiteral("新增银行存款计息记录")
                                : m_mode == emEdit ? QStringLiteral("修改银行存款计息记录")
                                                   : QStringLiteral("复制银行存款计息记录");
        const TBmAnswer answer = CallBussinessMethod(editing ? QStringLiteral("Edit_YHCKJX_Item")
                                                             : QStringLiteral("Add_YHCKJX_Item"),
                                                     param, TBmFailure::ShowIfAny(caption), TBmText::Wide);
        // A failed copy keeps its copied rate items: the dialog stays open for another try, and
        // cancelling it removes them.
        if (answer.Succeeded)
            AfterSaveRates();
        return answer.Return;
    }
    // Verifying sends just the two keys, not the contents of the controls, so the server confirms
    // the version it has stored.
    case emVerify: {
        TXMLOperator param(QStringLiteral("<Params/>"));
        param.SetAttribute(QStringLiteral("bh"), m_keys[0]);
        param.SetAttribute(QStringLiteral("ztbh"), m_keys[1]);
        return CallBussinessMethod(QStringLiteral("Verify_YHCKJX_Item"), param.XML(),
                                   TBmFailure::ShowIfAny(QStringLiteral("复核银行存款计息记录")),
                                   TBmText::Wide)
            .Return;
    }
    // Viewing has nothing to save; the negative result would keep the dialog open.
    default:
        return -1;
    }
}

// ---------------------------------------------------------------------------------------------
// Field rules

void TFrmYhckjxList_Edit::cbbJxlbChange(TObject*) {
    if (UsesRateItems(cbbJxlb->Value())) {
        btnnll->Show();
        // The hidden single rate is zeroed so that a value typed for another type is not saved
        // beside the rate items.
        edtLl->SetValue(0);
        edtLl->Hide();
    } else {
        btnnll->Hide();
        edtLl->Show();
    }
}

// Widens the dropped list to its longest entry plus 20 pixels, never below the combo's own width:
// a combo of 150 with a longest text of 180 gets 200. Measured at each drop-down, so it follows
// the entries then shown.
void TFrmYhckjxList_Edit::cbbJxlbDropDown(TObject*) {
    const QFontMetrics metrics(cbbJxlb->font());
    int width = cbbJxlb->Width();
    for (int i = 0; i < cbbJxlb->ShownItems()->Count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(cbbJxlb->ShownItems()->Strings(i)) + 20);
    cbbJxlb->Perform(CB_SETDROPPEDWIDTH, WPARAM(width), 0);
}

void TFrmYhckjxList_Edit::cbbLLLXChange(TObject*) {
    if (cbbLLLX->Value() != QLatin1String("99")) {
        // Outside the editing modes the recorded values must stay as loaded, so nothing is
        // preselected or zeroed.
        if (!IsEditingMode())
            return;
        SetControlReadOnly(cbbJzll, false);
        if (cbbJzll->ShownItems()->Count() > 0)
            cbbJzll->SetValue(cbbJzll->ValueAt(0));
        // A rate not entered by hand leaves no choice of type and no rate: the type is forced to
        // "02", which has no rate items, and the rate to 0.
        SetControlReadOnly(cbbJxlb, true);
        cbbJxlb->SetValue(QStringLiteral("02"));
        SetControlReadOnly(edtLl, true);
        edtLl->SetValue(0);
        return;
    }
    // With a self-defined rate, cbbJzll has no meaning and is emptied in every mode, whereas the
    // type and rate fields are unlocked only for editing, so view and verify stay locked.
    SetControlReadOnly(cbbJzll, true);
    cbbJzll->SetValue(QString());
    if (IsEditingMode()) {
        SetControlReadOnly(cbbJxlb, false);
        SetControlReadOnly(edtLl, false);
    }
}

void TFrmYhckjxList_Edit::chklxsdsClick(TObject*) {
    if (chklxsds->Checked()) {
        if (IsEditingMode()) {
            SetControlReadOnly(cbblxsdskm, false);
            // The picker is attached only while the box is ticked in an editing mode and taken off
            // below, so the button does nothing when no tax account applies. The star in the
            // caption marks the field that BBtnOKClick then requires.
            btnlxsdskm->OnClick = [this](TObject* Sender) { btnlxsdskmClick(Sender); };
        }
        lbl13->SetCaption(QStringLiteral("＊所得税科目"));
        return;
    }
    SetControlReadOnly(cbblxsdskm, true);
    cbblxsdskm->SetItemIndex(-1);
    btnlxsdskm->OnClick = nullptr;
    lbl13->SetCaption(QStringLiteral("所得税科目"));
}

void TFrmYhckjxList_Edit::dtpEndClick(TObject*) {
    dtpEnd->SetFormat(dtpEnd->Checked() ? QString() : BlankDateFormat);
}

// Reloads the account lists for a newly chosen set. Loading code sets m_loading and refreshes the
// lists itself, in the order it needs.
void TFrmYhckjxList_Edit::cbZtChange(TObject*) {
    if (m_loading)
        return;
    if (IsEditingMode() && !cbZt->Value().isEmpty())
        RefreshAccountLists(1);
}

// ---------------------------------------------------------------------------------------------
// Ledger-account lists

QString TFrmYhckjxList_Edit::MultiAccountParam() {
    // Asks the server anew on each call, so the answer follows the set currently in cbZt.
    QString value;
    GetMultiAccountParam(cbZt->Value(), value);
    return value;
}

// Value ends up empty for an empty set or a failed call, which callers treat as a single account.
// The default sent along, 2, also means a single one.
void TFrmYhckjxList_Edit::GetMultiAccountParam(const QString& FundID, QString& Value) {
    Value.clear();
    if (FundID.isEmpty())
        return;
    TBmAnswer answer =
        CallBussinessMethod(QStringLiteral("Get_Account_SysParam"),
                            BmFormat(u"<Param FundID=\"%s\" Param=\"%s\" Default=\"%d\" Desc=\"%s\"/>",
                                     {FundID, QStringLiteral("ZZYQ_LXJSDYKM"), 2,
                                      QStringLiteral("利息计算的对应科目是否需要多科目余额")}),
                            TBmFailure::ShowIfAny(QStringLiteral("判断是否允许多选科目")));
    if (answer.Succeeded)
        Value = answer.FirstText(QStringLiteral("VALUE")).value_or(QString());
}

// Switches the corresponding-account control, reloads the lists and, when editing, carries the
// earlier choices over to the new set. Nothing happens unless the lowest bit of Flags is set.
void TFrmYhckjxList_Edit::RefreshAccountLists(quint8 Flags) {
    if (!(Flags & 1))
        return;
    const QString fund = cbZt->Value();
    // Must be read before the visibility changes below, because it is the visible control that
    // tells whether the earlier choice is a list of names or a single code.
    const QString corresponding = edtDykm->Visible() ? m_dykmmc : cbbdykm->Value();
    QString multi;
    GetMultiAccountParam(fund, multi);
    const bool several = multi == ManyAccounts;
    cbbdykm->SetVisible(!several);
    btndykm->SetVisible(!several);
    edtDykm->SetVisible(several);
    // Taken now because LoadAccountLists clears the combos; they are put back further down.
    const QString lxdzkm = cbbLxdzkm->Value();
    const QString dfkm = cbbDfkm->Value();
    const QString jfkm = cbbJFKM->Value();
    LoadAccountLists(fund);
    QString taxAllowed;
    GetSysParam(fund.toInt(), QStringLiteral("PTSZ_HSZCSRSJ"), QStringLiteral("0"), taxAllowed);
    if (taxAllowed != QLatin1String("0")) {
        if (IsEditingMode())
            chklxsds->SetEnabled(true);
    } else {
        chklxsds->SetEnabled(false);
        chklxsds->SetChecked(false);
    }
    // Called directly because the lock, the star and the cleared choice must fit the reloaded list
    // even when the state of the box did not change.
    chklxsdsClick(chklxsds);
    // Outside the editing modes the account values come from the record, which LoadRecord puts in
    // after this call.
    if (!IsEditingMode())
        return;
    cbbLxdzkm->SetValue(lxdzkm);
    cbbDfkm->SetValue(dfkm);
    cbbJFKM->SetValue(jfkm);
    // Names and codes are parallel lists: the same index in both describes one account.
    TStrings& names = *cbbdykm->Items();
    TStrings& codes = *cbbdykm->Values();
    if (!several) {
        const int named = names.IndexOf(corresponding);
        // The earlier choice may be a name, if several accounts were allowed before, or a code.
        // With account 1001 named Cash, the text "Cash" is found and turned into 1001, while
        // "1001" is not a name and is used as the code it is.
        cbbdykm->SetValue(named < 0 ? corresponding : codes.Strings(named));
        m_dykm = cbbdykm->Value();
        m_dykmmc = cbbdykm->Text();
        return;
    }
    // Several accounts: keep those of the remembered names that the new set's corresponding-account
    // list holds, in their order.
    if (const int coded = codes.IndexOf(corresponding); coded >= 0 && !corresponding.isEmpty()) {
        // Here the previous set allowed one account, so its code is turned into the name that
        // edtDykm shows.
        edtDykm->SetText(names.Strings(coded));
        m_dykm = corresponding;
        m_dykmmc = edtDykm->Text();
        return;
    }
    QStringList keptCodes;
    QStringList keptNames;
    // For remembered names "A,B,C" and a new list without B, the codes of A and C are kept and the
    // field shows "A,C". Codes and names are appended together so that both texts stay in step.
    for (const QString& piece : corresponding.split(QLatin1Char(','))) {
        const int named = names.IndexOf(piece);
        if (named < 0)
            continue;
        keptCodes.append(codes.Strings(named));
        keptNames.append(piece);
    }
    m_dykm = keptCodes.join(QLatin1Char(','));
    edtDykm->SetText(keptNames.join(QLatin1Char(',')));
    m_dykmmc = edtDykm->Text();
}

void TFrmYhckjxList_Edit::LoadAccountLists(const QString& FundID) {
    // All lists are emptied before the call, so after a failure or an empty answer no accounts of
    // the previous set can be chosen.
    const std::array<TqvComboBoxValue*, 5> combos{cbbJFKM, cbbDfkm, cbbdykm, cbbLxdzkm, cbblxsdskm};
    for (TqvComboBoxValue* combo : combos)
        combo->Clear();
    TBmAnswer answer = CallBussinessMethod(QStringLiteral("Account_KMList_Leaf"),
                                           BmFormat(u"<param FundID=\"%s\" YWLB = \"2000\"/>", {FundID}),
                                           TBmFailure::ShowIfAny(QStringLiteral("获取科目信息")));
    if (!answer.Succeeded)
        return;
    const std::unique_ptr<data::Recordset> rows = answer.TakeRecordset();
    if (!rows || rows->RecordCount() < 1)
        return;
    // The complete lists are filled in one update each, so every combo shows them once, at the end.
    for (TqvComboBoxValue* combo : combos) {
        combo->Items()->BeginUpdate();
        combo->Values()->BeginUpdate();
    }
    // The column positions are looked up once, ahead of the loop over the rows.
    const int direction = rows->fieldIndex(u"l_jdfx");
    const int name = rows->fieldIndex(u"vc_name");
    const int code = rows->fieldIndex(u"VC_CODE");
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
        const QString jdfx = VarToStr(rows->Fields(direction));
        QList<TqvComboBoxValue*> targets;
        // The direction of an account decides which combos offer it; "0" serves two of them, and a
        // row with a value not listed here is left out.
        if (jdfx == QLatin1String("0"))
            targets = {cbbdykm, cbbLxdzkm};
        else if (jdfx == QLatin1String("1"))
            targets = {cbbJFKM};
        else if (jdfx == QLatin1String("2"))
            targets = {cbbDfkm};
        else if (jdfx == QLatin1String("3"))
            targets = {cbblxsdskm};
        for (TqvComboBoxValue* combo : targets) {
            // Name and code must be added as a pair, because later lookups use the index of one
            // list in the other.
            combo->Items()->Add(VarToStr(rows->Fields(name)));
            combo->Values()->Add(VarToStr(rows->Fields(code)));
        }
    }
    for (TqvComboBoxValue* combo : combos) {
        combo->Values()->EndUpdate();
        combo->Items()->EndUpdate();
        combo->Refresh();
    }
}

// ---------------------------------------------------------------------------------------------
// Pickers

bool TFrmYhckjxList_Edit::SelectAccount(QString& Code, QString& Names, const QString& Jdfx,
                                        const QString& MultiSelected, const QString& LeafOnly) {
    // The function is looked up at run time, so a missing library or function simply gives false,
    // with Code and Names unchanged.
    const auto entry =
        GetLibProc<TCustEntryFunc>(QStringLiteral("CustForm.dll"), QStringLiteral("CustEntryFunc"));
    if (!entry)
        return false;
    // Codes and the fund account set are escaped like every text placed in a parameter document.
    const QString param = BmFormat(
        u"<Params KM=\"%s\" FundID=\"%s\" LeafOnly=\"%s\" MultiSelected=\"%s\" Ywlb=\"2000\" Jdfx=\"%s\"/>",
        {Code, cbZt->Value(), LeafOnly, MultiSelected, Jdfx});
    QVariant output;
    QString error;
    // A cancelled pick brings no error text and stays silent; a message appears only when the
    // picker supplied one.
    if (entry(QStringLiteral("Select_KM"), param, output, error) < 1) {
        if (!error.isEmpty())
            qvMsgBox(error, QStringLiteral("选取科目"), MB_ICONWARNING);
        return false;
    }
    xml::XmlDocument answer;
    if (!answer.loadXml(VarToStr(output)) || answer.root().isNull() ||
        !answer.root().hasAttribute(QStringLiteral("Value")))
        return false;
    // Code and Names are replaced only after the answer has been read successfully, which is what
    // lets callers keep the former account after a cancel. An answer with Value="1001" and
    // ValueText="Cash" gives exactly those two texts.
    Code = answer.root().attribute(QStringLiteral("Value"));
    Names = answer.root().attribute(QStringLiteral("ValueText"));
    return true;
}

// A cancelled or failed pick still reselects the account last loaded or picked.
void TFrmYhckjxList_Edit::PickAccount(QString& Code, QString& Names, TqvComboBoxValue* Combo,
                                      const QString& Jdfx) {
    SelectAccount(Code, Names, Jdfx, QStringLiteral("False"), QStringLiteral("True"));
    Combo->SetValue(Code);
}

// Each picker passes the same direction by which LoadAccountLists fills its combo, so that the
// picked code can be found in that list.
void TFrmYhckjxList_Edit::btndykmClick(TObject*) {
    PickAccount(m_dykm, m_dykmmc, cbbdykm, QStringLiteral("0"));
}

void TFrmYhckjxList_Edit::btnjfkmClick(TObject*) {
    PickAccount(m_jfkm, m_jfkmmc, cbbJFKM, QStringLiteral("1"));
}

void TFrmYhckjxList_Edit::btndfkmClick(TObject*) {
    PickAccount(m_dfkm, m_dfkmmc, cbbDfkm, QStringLiteral("2"));
}

void TFrmYhckjxList_Edit::btnLxdzkmClick(TObject*) {
    PickAccount(m_lxdzkm, m_lxdzkmmc, cbbLxdzkm, QStringLiteral("0"));
}

void TFrmYhckjxList_Edit::btnlxsdskmClick(TObject*) {
    PickAccount(m_lxsdskm, m_lxsdskmmc, cbblxsdskm, QStringLiteral("3"));
}

// Several accounts may be picked at once, so Code and Names carry lists. After a cancel both are
// unchanged, and the text is merely written again.
void TFrmYhckjxList_Edit::edtDykmButtonClick(TObject*) {
    if (MultiAccountParam() != ManyAccounts)
        return;
    SelectAccount(m_dykm, m_dykmmc, QStringLiteral("0"), QStringLiteral("True"), QStringLiteral("True"));
    edtDykm->SetText(m_dykmmc);
}

void TFrmYhckjxList_Edit::btnzhmcClick(TObject*) {
    if (cbZt->Value().isEmpty()) {
        qvMsgBox(QStringLiteral("请选择账套"), QStringLiteral("存款计息"), MB_ICONWARNING);
        if (cbZt->CanFocus())
            cbZt->SetFocus();
        return;
    }
    QString name;
    QString accountNo;
    QString dykm;
    SelectCustodyAccount(cbZt->Value(), QString(), name, accountNo, dykm);
    // An empty name means that no custody account was chosen; the fields keep their contents.
    if (name.isEmpty())
        return;
    edtZhmc->SetText(name);
    edtZh->SetText(accountNo);
    cbbdykm->SetValue(dykm);
    if (!edtDykm->Visible()) {
        edtDykm->SetText(dykm);
        return;
    }
    // Several corresponding accounts are held as codes and names: the custody account's one
    // replaces them, so that what is shown is what is saved.
    const int coded = cbbdykm->Values()->IndexOf(dykm);
    m_dykm = dykm;
    // A code that the list does not know stands in for its own name, so the field does not look
    // empty although a code will be saved.
    m_dykmmc = coded >= 0 ? cbbdykm->Items()->Strings(coded) : dykm;
    edtDykm->SetText(m_dykmmc);
}

// The rate items live on the server under the setting's id; the list opens read-only unless the
// dialog edits the setting.
void TFrmYhckjxList_Edit::btnnllClick(TObject*) {
    const std::unique_ptr<TCklllistForm> list(TForm::Create<TCklllistForm>(Application));
    // The items are found by m_id, which for a new or copied setting is the reserved id, so they
    // can be entered before the setting is saved.
    list->NewSettingID = m_id;
    list->SettingID = m_id;
    list->Mode = IsEditingMode() ? 1 : 3;
    list->Jxlb = cbbJxlb->Value();
    list->BeginDate = DateText(dtpBegin->Date());
    list->EndDate = dtpEnd->Checked() ? DateText(dtpEnd->Date()) : QString();
    list->ShowModal();
}

// ---------------------------------------------------------------------------------------------
// Launchers

namespace {

// The caller owns the dialog, which is destroyed when the launcher returns; the results must be
// read from it before that.
std::unique_ptr<TFrmYhckjxList_Edit> NewDialog() {
    return std::unique_ptr<TFrmYhckjxList_Edit>(TForm::Create<TFrmYhckjxList_Edit>(Application));
}

} // namespace

bool ShowAddSetting(const QString& Ztbh, QVariant& Keys) {
    const auto dialog = NewDialog();
    dialog->SetMode(TFrmYhckjxList_Edit::emAdd);
    // A single fund account set: of a list of several, the first.
    dialog->m_loading = true;
    // A text such as "3, 5" gives "3". The change handler is held back here and called once below,
    // after the mode is set, since it refreshes the lists only when editing.
    dialog->cbZt->SetValue(Ztbh.section(QLatin1Char(','), 0, 0).trimmed());
    dialog->m_loading = false;
    dialog->cbZtChange(dialog->cbZt);
    const QDate accountDate = GetAccountDate();
    // The accounting date is the default for both dates, with an open end; LoadFundDates comes
    // after it so that the dates of the set can replace it.
    dialog->dtpBegin->SetValue(accountDate);
    dialog->dtpEnd->SetDate(accountDate);
    dialog->dtpEnd->SetChecked(false);
    dialog->dtpEnd->SetFormat(BlankDateFormat);
    dialog->LoadFundDates();
    // The id must exist before the dialog is shown, because the rate list opened from it stores
    // items under m_id.
    dialog->m_id = dialog->NewID();
    if (dialog->ShowModal() == mrOk) {
        Keys = VarArrayCreate(0, 2);
        QVariantList keys = Keys.toList();
        // Id first, then the set, as TakeKeys reads them. The set is taken from the control, since
        // the user may have changed it.
        keys[0] = dialog->m_id;
        keys[1] = dialog->cbZt->Value();
        Keys = keys;
        return true;
    }
    // After a cancel the caller gets Null instead of the reserved id, which names no saved
    // setting.
    Keys = Null();
    static const QStringList temporaryRateTypes{"04", "05", "03", "01"};
    if (temporaryRateTypes.contains(dialog->cbbJxlb->Value()))
        dialog->DeleteTempRates(dialog->m_id);
    return false;
}

bool ShowEditSetting(const QVariant& Keys) {
    return TFrmYhckjxList_Edit::ShowLoaded(Keys, TFrmYhckjxList_Edit::emEdit);
}

bool ShowViewSetting(const QVariant& Keys) {
    return TFrmYhckjxList_Edit::ShowLoaded(Keys, TFrmYhckjxList_Edit::emView);
}

bool ShowVerifySetting(const QVariant& Keys) {
    return TFrmYhckjxList_Edit::ShowLoaded(Keys, TFrmYhckjxList_Edit::emVerify);
}

bool ShowCopySetting(const QVariant& Keys) {
    const auto dialog = NewDialog();
    dialog->TakeKeys(Keys);
    dialog->SetMode(TFrmYhckjxList_Edit::emCopy);
    // The source is loaded under its own keys. Only then does m_id change to the new id, and
    // CopyRates needs both, so these steps must keep their order.
    dialog->LoadRecord();
    dialog->m_id = dialog->NewID();
    dialog->CopyRates();
    if (dialog->ShowModal() == mrOk)
        return true;
    // The copied items belong to an id that was never saved, so they are removed.
    dialog->DeleteTempRates(dialog->m_id);
    return false;
}

// A setting opened for verification is loaded and saved with verification on, whatever the
// host's window says.
bool TFrmYhckjxList_Edit::ShowLoaded(const QVariant& Keys, int Mode) {
    const auto dialog = NewDialog();
    // Set after the form is created, because FormCreate assigns this flag from the host's window,
    // and before LoadRecord, which sends it to the server.
    if (Mode == emVerify)
        dialog->m_verifyEnabled = true;
    dialog->TakeKeys(Keys);
    // LoadRecord depends on the mode for the action it requests and may replace the caption set
    // here, so it has to come second.
    dialog->SetMode(Mode);
    dialog->LoadRecord();
    return dialog->ShowModal() == mrOk;
}
