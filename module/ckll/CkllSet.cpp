/*
 * Runs the modal dialog that adds, changes or shows one rate item. NewCkllItem and EditCkllItem
 * set the shared SaveMode, create the form and then hand it the calculation type and the setting
 * id, which steer the row layout, the checks and the parameter texts. For an existing item the
 * stored values are loaded before the dialog is shown. OK validates the input, sends it to the add
 * or edit service and closes the form only on success. After an add, the item's identity is built
 * from the form's controls, so the form must still exist then.
 */
#include "ckll/CkllSet.h"

#include "base/Variants.h"
#include "ckll/CkllItemKey.h"
#include "common/BussinessCall.h"
#include "common/qvPubUtils.h"
#include "controls/TqvfDateTimePicker.h"
#include "qvLib/qvDates.h"
#include "recordset/Recordset.h"
#include "rxlib/ComboEdit.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/CheckBox.h"
#include "ui_CkllSet.h"
#include "vcl/Application.h"
#include "vcl/Edit.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"
#include "xml/XmlDocument.h"

#include <QPair>
#include <limits>

namespace {

// Which entry point opened the form: 1 a new item, 2 an existing one changed or viewed.
int SaveMode = 1;

// Given to dtpdqRQ while it is unchecked; a checked picker gets an empty format string instead.
const QString BlankDateFormat = QStringLiteral("'");
// Sent literally as the fdsx attribute when an item has no upper bound.
const QString NoUpperBound = QStringLiteral("null");

// The design tops of the rows, in the order of the form.
enum : int { RowStart = 17, RowEnd = 52, RowFloor = 87, RowCeiling = 121, RowRate = 156 };

// The types whose items have a lower and an upper bound; PlaceRows keeps the bound rows visible
// for the same three.
bool Tiered(const QString& Jxlb) {
    return Jxlb == u"03" || Jxlb == u"04" || Jxlb == u"05";
}

// Types 04 and 05 take the setting's begin and end dates instead of dates of their own.
bool SettingDates(const QString& Jxlb) {
    return Jxlb == u"04" || Jxlb == u"05";
}

template <class Control> void Lock(Control* control, bool locked) {
    control->SetReadOnly(locked);
    control->SetColor(locked ? clReadOnlyBackground : clWindow);
}

// A text that does not parse becomes zero, so a caller that must tell a missing value from zero
// has to test the text first, as LoadItem does for en_fdsx.
data::Decimal DecimalOf(const QVariant& Value) {
    return data::Decimal::parse(VarToStr(Value)).value_or(data::Decimal());
}

// Divides by 10 once for each decimal place, which drops the fraction: 12.75, held as 1275 with
// scale 2, becomes 127 and then 12.
int IntegerPart(const data::Decimal& Value) {
    data::Decimal::Unscaled whole = Value.unscaled();
    for (int i = 0; i < Value.scale(); ++i)
        whole /= 10;
    const data::Decimal::Unscaled low = std::numeric_limits<int>::min();
    const data::Decimal::Unscaled high = std::numeric_limits<int>::max();
    // The limits are applied in the wide type before the cast, because int could not hold a larger
    // value: 3000000000 becomes 2147483647.
    return static_cast<int>(whole < low ? low : whole > high ? high : whole);
}

// A date-time loses its time of day; an empty value gives an invalid QDate, so LoadItem tests for
// that before calling.
QDate DateOf(const QVariant& Value) {
    return Value.metaType().id() == QMetaType::QDate ? Value.toDate() : Value.toDateTime().date();
}

// The XML text of a document loaded from "<Param/>" with these root attributes, in order.
QString ParamText(const QList<QPair<QString, QString>>& Attributes) {
    xml::XmlDocument document;
    document.loadXml(QStringLiteral("<Param/>"));
    xml::XmlElement root = document.root();
    for (const auto& [name, value] : Attributes)
        root.setAttribute(name, value);
    return document.xml();
}

// A read-only numeric edit, edit with a button or plain edit: Enter passes over it.
bool ReadOnlyEdit(const TWinControl* Control) {
    if (auto* numeric = dynamic_cast<const TCurrencyEdit*>(Control))
        return numeric->ReadOnly();
    if (auto* withButton = dynamic_cast<const TComboEdit*>(Control))
        return withButton->ReadOnly();
    if (auto* plain = dynamic_cast<const TEdit*>(Control))
        return plain->ReadOnly();
    // Other kinds of control, such as check boxes, count as editable, so Enter can stop on them.
    return false;
}

} // namespace

TCkllSetForm::TCkllSetForm(QObject* AOwner)
    : TBaseDialogForm(AOwner)
    , ui(std::make_unique<Ui::TCkllSetForm>()) {
    // Creates the controls; the pointers below can be copied only after it.
    ui->setupUi(this);
    Panel1 = ui->Panel1;
    Label1 = ui->Label1;
    dtpksrq = ui->dtpksrq;
    Label2 = ui->Label2;
    dtpdqRQ = ui->dtpdqRQ;
    lblFdxx = ui->lblFdxx;
    edtFdxx = ui->edtFdxx;
    lblFdsx = ui->lblFdsx;
    edtFdsx = ui->edtFdsx;
    lblll = ui->lblll;
    edtLL = ui->edtLL;
    ckbxws = ui->ckbxws;
    lbws = ui->lbws;
    edtws = ui->edtws;

    // The title for a new item; EditCkllItem replaces it once the form exists.
    LabelTitle->SetCaption(QStringLiteral("存款利息设置_新建"));
    LabelDesc->SetCaption(QStringLiteral("维护存款利率信息"));
    PanelFoot->SetHeight(46);
    PanelFoot->SetColor(0xF2F2F2);
    BBtnOK->SetLeft(111);
    BBtnCancel->SetLeft(223);
    Panel1->SetColor(clWindow);
    // A new item of a type without bound rows still sends this value as fdxx.
    edtFdxx->SetDecimalValue(data::Decimal(1, 4)); // 0.0001, shown as 0

    BBtnOK->OnClick = [this](TObject* Sender) { BtnOkClick(Sender); };
    edtFdsx->OnChange = [this](TObject* Sender) { edtFdsxChange(Sender); };
    edtFdsx->OnExit = [this](TObject* Sender) { edtFdsxExit(Sender); };
    dtpdqRQ->OnClick = [this](TObject* Sender) { dtpdqRQClick(Sender); };
    ckbxws->OnClick = [this](TObject* Sender) { ckbxwsClick(Sender); };
    OnKeyPress = [this](TObject* Sender, QChar& Key) { FormKeyPress(Sender, Key); };
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TCkllSetForm::~TCkllSetForm() = default;

void TCkllSetForm::FormCreate(TObject* Sender) {
    TBaseDialogForm::FormCreate(Sender);
    edtLL->SetMaxValue(9999.999999);
    ckbxws->SetChecked(false);
    edtws->SetValue(0);
    // The tail digits stay locked until ckbxws is ticked, when ckbxwsClick unlocks them.
    Lock(edtws, true);
    dtpdqRQ->SetDate(GetAccountDate());
}

// The layout waits for this event because Jxlb is assigned only after the constructor has run.
void TCkllSetForm::FormShow(TObject*) {
    PlaceRows();
}

void TCkllSetForm::MoveRow(TWinControl* Control, TLabel* Label, int Top) {
    Control->SetTop(Top);
    // Half the height difference centres the label: for a control 24 high at top 52, a label 16
    // high goes to 56.
    if (Label)
        Label->SetTop(Top + (Control->Height() - Label->Height()) / 2);
}

// Hides the rows the type does not use and moves the others up into the gaps. Type 03 keeps dates,
// bounds and rate; type 04 has bounds, rate and tail handling; type 05 has bounds and rate; any
// other type has dates and rate. In each case last must end up as the lowest visible control,
// because the window height is computed from it.
void TCkllSetForm::PlaceRows() {
    const auto hide = [](std::initializer_list<TControl*> controls) {
        for (TControl* control : controls)
            control->SetVisible(false);
    };
    TWinControl* last = edtLL;
    if (Jxlb == u"03") {
        hide({ckbxws, lbws, edtws});
        MoveRow(edtLL, lblll, edtFdsx->Top() + edtFdsx->Height() + 12);
    } else if (SettingDates(Jxlb)) {
        hide({Label1, dtpksrq, Label2, dtpdqRQ});
        MoveRow(edtFdxx, lblFdxx, RowStart);
        MoveRow(edtFdsx, lblFdsx, RowEnd);
        MoveRow(edtLL, lblll, RowFloor);
        if (Jxlb == u"04") {
            MoveRow(ckbxws, nullptr, RowCeiling + 3);
            MoveRow(edtws, lbws, RowRate);
            last = edtws;
        } else {
            hide({ckbxws, lbws, edtws});
        }
    } else {
        hide({lblFdxx, edtFdxx, lblFdsx, edtFdsx, ckbxws, lbws, edtws});
        MoveRow(edtLL, lblll, dtpdqRQ->Top() + dtpdqRQ->Height() + 12);
    }
    // For type 04 with an edtws 24 high, the rows take 156 + 24 + 12 = 192, and the heights of the
    // head and foot panels are added to that.
    SetClientHeight(PanelHead->Height() + PanelFoot->Height() + last->Top() + last->Height() + 12);
}

void TCkllSetForm::FormKeyPress(TObject*, QChar& Key) {
    if (Key != QChar(13))
        return;
    // A null character marks the key as used up, as in VCL key handlers.
    Key = QChar();
    TWinControl* const start = ActiveControl();
    TWinControl* current = start;
    // Moves at least one step and goes on while the focus lands on a read-only edit. Coming back
    // to the starting control ends the loop, so it stops even when every edit it passes is
    // read-only; so does a focus that no longer moves.
    do {
        SelectNext(current, true, true);
        TWinControl* next = ActiveControl();
        if (!next || next == current)
            return;
        current = next;
    } while (current != start && ReadOnlyEdit(current));
}

// Tail digits and tier bounds exclude each other. The side about to be locked is first set to 0,
// so that no leftover value from it reaches the parameters.
void TCkllSetForm::ckbxwsClick(TObject*) {
    const bool tail = ckbxws->Checked();
    if (tail) {
        edtFdsx->SetValue(0);
        edtFdxx->SetValue(0);
    } else {
        edtws->SetValue(0);
    }
    Lock(edtws, !tail);
    Lock(edtFdsx, tail);
    Lock(edtFdxx, tail);
}

void TCkllSetForm::edtFdsxChange(TObject*) {
    // What the operator typed; a value the program put there counts as typed only when not 0.
    const bool zero = edtFdsx->DecimalValue() == data::Decimal();
    // A 0 typed by the operator keeps its text, while a 0 set by the program clears it. This is
    // how edtFdsxExit tells a typed 0 from a blank bound.
    FdsxText = edtFdsx->hasFocus() || !zero ? edtFdsx->Text() : QString();
    // The first format has no compulsory digit, so zero shows as blank; the second shows 1234.5 as
    // 1,234.5.
    edtFdsx->SetDisplayFormat(zero ? QStringLiteral("#.##") : QStringLiteral(",0.##"));
}

// Refuses a typed 0, since only a blank edit stands for no limit. FdsxText is cleared before the
// message, so leaving the edit again without typing takes the second branch and is accepted as no
// limit.
void TCkllSetForm::edtFdsxExit(TObject*) {
    const bool zero = edtFdsx->DecimalValue() == data::Decimal();
    if (!FdsxText.trimmed().isEmpty() && zero) {
        FdsxText.clear();
        qvMsgBox(QStringLiteral("分段上限应大于0,不限制请留空"), QStringLiteral("上限验证"), MB_ICONWARNING);
        edtFdsx->SetFocus();
    } else if (FdsxText.isEmpty()) {
        edtFdsx->SetValue(0);
        edtFdsx->SetDisplayFormat(QStringLiteral("#.##"));
    }
}

void TCkllSetForm::dtpdqRQClick(TObject*) {
    dtpdqRQ->SetFormat(dtpdqRQ->Checked() ? QString() : BlankDateFormat);
}

// The result is constantly false so that CheckInput can return it directly. The focus stays where
// it is when the control cannot take it.
bool TCkllSetForm::Refuse(const QString& Message, const QString& Caption, QWidget* Control) {
    qvMsgBox(Message, Caption, MB_ICONWARNING);
    if (auto* windowed = dynamic_cast<TWinControl*>(TControl::Of(Control)); windowed && windowed->CanFocus())
        windowed->SetFocus();
    return false;
}

// Stops at the first check that fails, so the operator sees one message at a time.
bool TCkllSetForm::CheckInput() {
    const QString rateCheck = QStringLiteral("利率验证");
    const QString tailCheck = QStringLiteral("尾数处理");
    const data::Decimal zero;
    // An unchecked end date is not compared, and an end date equal to the start date passes.
    if (dtpdqRQ->Checked() && dtpdqRQ->Date() < dtpksrq->Date())
        return Refuse(QStringLiteral("到期日应大于等于开始日，请重新选择"), QStringLiteral("日期验证"),
                      dtpdqRQ);
    const data::Decimal ceiling = edtFdsx->DecimalValue();
    // A ceiling of zero means no limit and is not compared. With a lower bound of 100, a ceiling
    // of 50 is refused, while 100 or a blank one passes.
    if (Tiered(Jxlb) && ceiling != zero && ceiling < edtFdxx->DecimalValue())
        return Refuse(QStringLiteral("分段上限不能小于分段下限，请得新输入"), rateCheck, edtFdsx);
    if (edtLL->DecimalValue() == zero)
        return Refuse(QStringLiteral("请输入利率"), QStringLiteral("日期验证"), edtLL);
    // Only type 04 shows the tail handling rows, so the digits are checked for no other type; 100
    // itself is still accepted.
    if (Jxlb == u"04" && ckbxws->Checked()) {
        const data::Decimal digits = edtws->DecimalValue();
        if (digits <= zero)
            return Refuse(QStringLiteral("启用尾数处理时，尾数处理位数不能小于等于0"), tailCheck, edtws);
        if (digits > data::Decimal::fromInt(100))
            return Refuse(QStringLiteral("启用尾数处理时，尾数处理位数不能大于100"), tailCheck, edtws);
    }
    return true;
}

void TCkllSetForm::BtnOkClick(TObject*) {
    if (!CheckInput())
        return;
    const bool saved =
        SaveMode == 1
            ? CallBussinessMethod(QStringLiteral("Add_Ckll_Item"), BuildAddParam(),
                                  TBmFailure::ShowIfAny(QStringLiteral("存款利率新增条目")).AboveZero(),
                                  TBmText::Wide)
                  .Succeeded
            : CallBussinessMethod(QStringLiteral("Edit_Ckll_Item"), BuildEditParam(),
                                  TBmFailure::ShowIfAny(QStringLiteral("存款利率修改条目")), TBmText::Wide)
                  .Succeeded;
    // After a failed call the form stays open with the input intact, and the operator can try
    // again.
    if (saved)
        SetModalResult(mrOk);
}

QString TCkllSetForm::StartDateText() const {
    // When an item is edited, the picker's date serves for every type, because LoadItem has filled
    // it from VC_KSRQ.
    return SaveMode == 1 && SettingDates(Jxlb) ? BeginDate : qvDateToStr(dtpksrq->Date());
}

QString TCkllSetForm::EndDateText() const {
    if (SaveMode == 1 && SettingDates(Jxlb))
        return EndDate;
    // An empty text stands for an item without an end date.
    return dtpdqRQ->Checked() ? qvDateToStr(dtpdqRQ->Date()) : QString();
}

// The parameters and the identity NewCkllItem returns both take the digits from here, so the list
// looks for the same number that was sent.
int TCkllSetForm::TailDigits() const {
    return IntegerPart(edtws->DecimalValue());
}

// Types without bounds send null whatever the edit holds. Otherwise a bound other than zero is
// sent as it is, and zero depends on the type: a blank ceiling sends null for type 03, but 0 for
// type 04 with ckbxws ticked.
QString TCkllSetForm::UpperBoundText() const {
    if (Jxlb == u"01" || Jxlb == u"02" || Jxlb == u"06" || Jxlb == u"07")
        return NoUpperBound;
    if (edtFdsx->DecimalValue() != data::Decimal())
        return edtFdsx->DecimalValue().toString();
    return Jxlb == u"04" && ckbxws->Checked() ? QStringLiteral("0") : NoUpperBound;
}

QString TCkllSetForm::BuildAddParam() const {
    return ParamText({{QStringLiteral("ksrq"), StartDateText()},
                      {QStringLiteral("dqrq"), EndDateText()},
                      {QStringLiteral("ll"), edtLL->DecimalValue().toString()},
                      {QStringLiteral("id"), QString::number(SettingID)},
                      {QStringLiteral("ywlb"), QString::number(CkllItemYwlb)},
                      {QStringLiteral("jxlb"), Jxlb},
                      {QStringLiteral("fdxx"), edtFdxx->DecimalValue().toString()},
                      {QStringLiteral("wscl"), QString::number(TailDigits())},
                      {QStringLiteral("fdsx"), UpperBoundText()}});
}

// OldFdxx and OldWs carry the values LoadItem found, next to fdxx and wscl from the edits. The
// category is the item's own, taken from its node identity, and not the constant used for new
// items.
QString TCkllSetForm::BuildEditParam() const {
    return ParamText({{QStringLiteral("ksrq"), StartDateText()},
                      {QStringLiteral("dqrq"), EndDateText()},
                      {QStringLiteral("ll"), edtLL->DecimalValue().toString()},
                      {QStringLiteral("id"), QString::number(SettingID)},
                      {QStringLiteral("ywlb"), QString::number(ItemYwlb)},
                      {QStringLiteral("fdxx"), edtFdxx->DecimalValue().toString()},
                      {QStringLiteral("jxlb"), Jxlb},
                      {QStringLiteral("OldFdxx"), OldFdxx.toString()},
                      {QStringLiteral("OldWs"), QString::number(OldWs)},
                      {QStringLiteral("wscl"), QString::number(TailDigits())},
                      {QStringLiteral("fdsx"), UpperBoundText()}});
}

bool TCkllSetForm::ReadItem(const QVariant& NodeID) {
    const TCkllItemKey key = TCkllItemKey::FromNodeID(NodeID);
    const QString param = BmFormat(u"<Param ywlb=\"%d\" id=\"%d\" ksrq=\"%s\" fdxx=\"%s\" wscl=\"%d\"/>",
                                   {key.Ywlb, key.Id, key.Ksrq, key.Fdxx, key.Wscl});
    TBmAnswer answer = CallBussinessMethod(QStringLiteral("Get_Ckll_item"), param,
                                           TBmFailure::ShowIfAny(QStringLiteral("存款利率编辑")));
    // A failed read never opens the form: its defaults would be written over another item.
    if (!answer.Succeeded)
        return false;
    // The recordset is owned here and freed on return; LoadItem copies the values it needs and
    // keeps no reference to it.
    std::unique_ptr<data::Recordset> item = answer.TakeRecordset();
    if (item && item->RecordCount() > 0) {
        item->MoveFirst();
        LoadItem(*item);
    }
    return true;
}

void TCkllSetForm::LoadItem(data::Recordset& Item) {
    const QVariant end = Item.Fields(u"VC_DQRQ");
    // An empty VC_DQRQ means the item has no end date: the picker is unchecked and gets the blank
    // format.
    dtpdqRQ->SetChecked(!VarIsClear(end));
    if (!VarIsClear(end))
        dtpdqRQ->SetDate(DateOf(end));
    dtpdqRQ->SetFormat(VarIsClear(end) ? BlankDateFormat : QString());
    const QVariant start = Item.Fields(u"VC_KSRQ");
    if (!VarIsClear(start))
        dtpksrq->SetDate(DateOf(start));
    // The start date and the lower bound are part of the item's identity, so the operator cannot
    // type over them.
    Lock(dtpksrq, true);
    Lock(edtFdxx, true);
    edtLL->SetDecimalValue(DecimalOf(Item.Fields(u"EN_LL")));
    OldFdxx = DecimalOf(Item.Fields(u"en_fdxx"));
    edtFdxx->SetDecimalValue(OldFdxx);
    const QVariant ceiling = Item.Fields(u"en_fdsx");
    // A missing upper bound is not written into the edit, which keeps it apart from a stored
    // value.
    if (!VarToStr(ceiling).isEmpty())
        edtFdsx->SetDecimalValue(DecimalOf(ceiling));
    const data::Decimal digits = DecimalOf(Item.Fields(u"L_WSCL"));
    edtws->SetDecimalValue(digits);
    // Cut to an integer in the same way as TailDigits, so OldWs and wscl agree while the digits
    // are unchanged.
    OldWs = IntegerPart(digits);
    // The box follows the stored digits and is then disabled, so an existing item cannot be
    // switched between tier bounds and tail handling.
    ckbxws->SetChecked(OldWs != 0);
    ckbxws->SetEnabled(false);
}

// Must run after ReadItem, because filling the form sets its own locks and check box state.
void TCkllSetForm::ShowReadOnly() {
    Lock(dtpksrq, true);
    Lock(dtpdqRQ, true);
    for (TCurrencyEdit* edit : {edtFdxx, edtFdsx, edtLL, edtws})
        Lock(edit, true);
    ckbxws->SetEnabled(false);
    // With OK hidden, the remaining button only closes the dialog, and it gets the focus because
    // the edits are locked.
    BBtnOK->Hide();
    BBtnCancel->SetCaption(QStringLiteral("关闭"));
    SetActiveControl(BBtnCancel);
}

bool NewCkllItem(QVariant& NodeID, int SettingID, const QString& Jxlb, const QString& EndDate,
                 const QString& BeginDate) {
    // Must be set before the dialog runs, because BtnOkClick and the date texts read it. The
    // variable is shared by all instances, so two of these forms must not be in use at the same
    // time.
    SaveMode = 1;
    const std::unique_ptr<TCkllSetForm> form(TForm::Create<TCkllSetForm>(Application));
    form->SettingID = SettingID;
    form->Jxlb = Jxlb;
    form->BeginDate = BeginDate;
    form->EndDate = EndDate;
    form->dtpksrq->SetDate(GetAccountDate());
    // Unless the operator ticks the picker, a new item with dates of its own is sent without an
    // end date.
    form->dtpdqRQ->SetChecked(false);
    form->dtpdqRQ->SetFormat(BlankDateFormat);
    if (form->ShowModal() != mrOk)
        return false;
    // The start date as written, so that the list finds the new item also for types 04 and 05.
    NodeID = CkllNodeID(CkllItemYwlb, SettingID, form->StartDateText(), form->edtFdxx->DecimalValue(),
                        form->TailDigits());
    return true;
}

bool EditCkllItem(const QVariant& NodeID, const QString& Jxlb, bool ViewOnly) {
    SaveMode = 2;
    const std::unique_ptr<TCkllSetForm> form(TForm::Create<TCkllSetForm>(Application));
    form->Jxlb = Jxlb;
    const TCkllItemKey key = TCkllItemKey::FromNodeID(NodeID);
    // BuildEditParam sends the setting id and the category from these fields, so both must come
    // from the item being changed.
    form->SettingID = key.Id;
    form->ItemYwlb = key.Ywlb;
    const QString caption =
        ViewOnly ? QStringLiteral("存款利率设置_查看") : QStringLiteral("存款利率设置_编辑");
    form->SetCaption(caption);
    form->LabelTitle->SetCaption(caption);
    // A failed read looks like a cancelled dialog to the caller: false, with nothing shown beyond
    // the service's message.
    if (!form->ReadItem(NodeID))
        return false;
    if (ViewOnly)
        form->ShowReadOnly();
    return form->ShowModal() == mrOk;
}
