/*
 * Gives dialogs a common look and keyboard behaviour, and moves record values in and out of lists
 * of mixed controls. The helpers find a control's kind by trying casts in a fixed order, the more
 * specific kinds first, and reach optional features through published properties.
 * LoadFromRecordset and MarkChanges pair Controls[i] with Fields[i] through ForEachFieldPair;
 * LoadControl writes a value and SameAsField compares it. These two must convert values alike, or
 * a field just loaded would be marked as changed. CheckRequired and MarkChanges both rely on
 * NearestLabel to find the caption that belongs to a control.
 */
#include "frames/Base_DlgForm.h"

#include "base/Variants.h"
#include "controls/TqvComboBoxValue.h"
#include "controls/TqvCustomComboBox.h"
#include "controls/TqvfDateTimePicker.h"
#include "controls/qvComboBoxValueEn.h"
#include "qvLib/qvMsgBox.h"
#include "qvYhckjx/DialogSkin.h"
#include "qvacLib/TpsADOData.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/Bevel.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/DateTimePicker.h"
#include "stdctrls/Image.h"
#include "stdctrls/SpeedButton.h"
#include "ui_Base_DlgForm.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/Label.h"
#include "vcl/Messages.h"
#include "vcl/Panel.h"
#include "vcl/TypInfo.h"

#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The format of a picker that holds no date. LoadControl and DatePickerChange swap it with the
// empty format as the picker loses or gains its date.
const QString BlankDateFormat = QStringLiteral("'");

// Null when the widget has no control behind it or one that is not windowed. Callers that take
// widgets from outside test for this and skip them.
TWinControl* Windowed(const QWidget* Control) {
    return dynamic_cast<TWinControl*>(TControl::Of(Control));
}

// The result tells whether the property exists, and Value what it holds. Value is left alone when
// it does not exist, so a caller can tell a missing property from a false one.
bool PublishedBool(const QWidget* Control, const char* Name, bool& Value) {
    if (!IsPublishedProp(Control, Name))
        return false;
    Value = GetPropValue(Control, Name).toBool();
    return true;
}

// Read-only controls, disabled controls without a read-only switch, and controls with neither
// that cannot take the focus are not checked.
bool Inactive(const QWidget* Control, const TWinControl& Windowed) {
    bool value = false;
    // A ReadOnly property decides alone, before Enabled is looked at. A disabled control with
    // ReadOnly false thus counts as active here, which is why CheckRequired also tests CanFocus.
    if (PublishedBool(Control, "ReadOnly", value))
        return value;
    if (PublishedBool(Control, "Enabled", value))
        return !value;
    return !Windowed.CanFocus();
}

// The text of a plain text edit (single- or multi-line); nullopt for other controls.
std::optional<QString> EditText(const QWidget* Control) {
    // An empty edit gives an engaged optional with an empty text, not nullopt. LoadControl relies
    // on this to use the function as a test of the control's kind.
    if (auto* edit = qobject_cast<const QLineEdit*>(Control))
        return edit->text();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(Control))
        return memo->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(Control))
        return rich->toPlainText();
    return std::nullopt;
}

// Covers the same three kinds as EditText; a kind added to one must be added to the other. The
// plain-text setters keep a value that contains markup from being read as formatting.
void SetEditText(QWidget* Control, const QString& Text) {
    if (auto* edit = qobject_cast<QLineEdit*>(Control))
        edit->setText(Text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(Control))
        memo->setPlainText(Text);
    else if (auto* rich = qobject_cast<QTextEdit*>(Control))
        rich->setPlainText(Text);
}

bool IsEmptyControl(QWidget* Control) {
    if (auto* hostCombo = dynamic_cast<TqvComboBoxValue*>(Control))
        return hostCombo->Value().isEmpty();
    if (auto* customCombo = dynamic_cast<TqvCustomComboBox*>(Control))
        return customCombo->Value().isEmpty();
    if (auto* combo = dynamic_cast<TqvComboBoxValueEn*>(Control))
        return combo->GetValue().isEmpty();
    // The number decides and not the text shown, so a required amount of 0 counts as not filled
    // in.
    if (auto* numeric = dynamic_cast<TCurrencyEdit*>(Control))
        return numeric->Value() == 0;
    if (const auto text = EditText(Control))
        return text->isEmpty();
    // The host's picker is a platform picker too: its own rule (a Null value) goes first.
    if (auto* hostPicker = dynamic_cast<TqvfDateTimePicker*>(Control))
        return hostPicker->IsNull();
    // Without a check box a picker has no empty state, so it counts as filled.
    if (auto* picker = dynamic_cast<TDateTimePicker*>(Control))
        return picker->ShowCheckbox() && !picker->Checked();
    return false;
}

// Numbers and exact decimals as a number; anything else (Null included) as 0.
double NumberOf(const QVariant& Value) {
    return VarIsNumeric(Value) ? Value.toDouble() : 0;
}

QDateTime DateTimeOf(const QVariant& Value) {
    if (Value.metaType().id() == QMetaType::QDate)
        return Value.toDate().startOfDay();
    // Qt does not convert a lone time to a date-time, so it is put on 1899-12-30, day zero of the
    // platform's date numbers: 08:30 becomes 1899-12-30 08:30.
    if (Value.metaType().id() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), Value.toTime());
    return Value.toDateTime();
}

// A field value as the host's picker holds it: Null for no date and the zero date-time, else the
// date (or, for a time picker, the time of day).
QVariant HostPickerValue(const QVariant& Value, TDateTimeKind Kind) {
    const QDateTime moment = VarIsClear(Value) ? QDateTime() : DateTimeOf(Value);
    // Exactly midnight on day zero stands for no date, also for a time picker. 08:30 on that day
    // is a value: a time picker gets 08:30, other kinds the date 1899-12-30.
    if (!moment.isValid() || moment == QDateTime(QDate(1899, 12, 30), QTime(0, 0)))
        return Null();
    return Kind == dtkTime ? QVariant(moment.time()) : QVariant(moment.date());
}

// Equal within the default tolerance of floating-point comparison: relative 1e-12, at least 1e-12.
bool SameValue(double A, double B) {
    const double resolution = 1e-12;
    // For 1000000 and 1000000.0000005 the tolerance is 1000000 * 1e-12 = 1e-6, and the difference
    // of 5e-7 counts as equal. Near zero the relative part vanishes, so the fixed 1e-12 takes
    // over.
    const double epsilon = std::max(std::min(std::fabs(A), std::fabs(B)) * resolution, resolution);
    return std::fabs(A - B) <= epsilon;
}

// Keep the order and conversions in step with SameAsField. A control of none of these kinds is
// left as it is.
void LoadControl(QWidget* Control, const QVariant& Value, TBaseDialogForm& Form) {
    if (auto* hostCombo = dynamic_cast<TqvComboBoxValue*>(Control)) {
        hostCombo->SetValue(VarToStr(Value));
    } else if (auto* customCombo = dynamic_cast<TqvCustomComboBox*>(Control)) {
        customCombo->SetValue(VarToStr(Value));
    } else if (auto* combo = dynamic_cast<TqvComboBoxValueEn*>(Control)) {
        combo->SetValue(VarToStr(Value));
    } else if (auto* numeric = dynamic_cast<TCurrencyEdit*>(Control)) {
        numeric->SetValue(NumberOf(Value));
    } else if (EditText(Control)) {
        SetEditText(Control, VarToStr(Value));
    } else if (auto* hostPicker = dynamic_cast<TqvfDateTimePicker*>(Control)) {
        hostPicker->SetValue(Value);
    } else if (auto* picker = dynamic_cast<TDateTimePicker*>(Control)) {
        const bool null = VarIsClear(Value);
        // A Null leaves the picker's old date in place; the cleared check box and the blank format
        // are what show that there is none.
        if (!null)
            picker->SetDateTime(DateTimeOf(Value));
        if (picker->ShowCheckbox())
            picker->SetChecked(!null);
        picker->SetFormat(null ? BlankDateFormat : QString());
        // A handler that is already set stays. The new one holds a reference to the form, so the
        // form must outlive the picker's use of it.
        if (!picker->OnChange)
            picker->OnChange = [&Form](TObject* Sender) { Form.DatePickerChange(Sender); };
    }
}

bool SameAsField(QWidget* Control, const QVariant& Value) {
    if (auto* hostCombo = dynamic_cast<TqvComboBoxValue*>(Control))
        return hostCombo->Value() == VarToStr(Value);
    if (auto* customCombo = dynamic_cast<TqvCustomComboBox*>(Control))
        return customCombo->Value() == VarToStr(Value);
    if (auto* combo = dynamic_cast<TqvComboBoxValueEn*>(Control))
        return combo->GetValue() == VarToStr(Value);
    if (auto* numeric = dynamic_cast<TCurrencyEdit*>(Control))
        return SameValue(numeric->Value(), NumberOf(Value));
    if (const auto text = EditText(Control))
        return *text == VarToStr(Value);
    if (auto* hostPicker = dynamic_cast<TqvfDateTimePicker*>(Control))
        return VarEquals(hostPicker->Value(), HostPickerValue(Value, hostPicker->Kind()));
    if (auto* picker = dynamic_cast<TDateTimePicker*>(Control)) {
        // A picker without a check box cannot show Null, so it counts as equal and is not marked
        // for a difference the operator could not remove.
        if (VarIsClear(Value))
            return !picker->ShowCheckbox() || !picker->Checked();
        return DateTimeOf(Value) == picker->DateTime();
    }
    // Controls that LoadControl cannot fill count as unchanged and so are never painted.
    return true;
}

void PaintRed(QObject* Control) {
    // The property is tested before it is read; a control without a published Font keeps its
    // colour.
    if (QObject* font = IsPublishedProp(Control, "Font") ? GetObjectProp(Control, "Font") : nullptr)
        SetPropValue(font, "Color", clChangedValue);
}

// The field of each pair of a load or mark, -1 (after telling the operator) for a missing one.
int FieldOf(const data::Recordset& Recordset, const QString& Name) {
    const int field = Recordset.fieldIndex(Name);
    if (field < 0)
        qvMsgBox(QStringLiteral("未找到字段『") + Name + QStringLiteral("』"), QStringLiteral("错误"),
                 MB_ICONERROR);
    return field;
}

// Calls Visit(control, value) for each windowed control paired with a field, in order; pairs
// beyond the shorter list are ignored. A missing field reads as unassigned (as Null).
template <class Visit>
void ForEachFieldPair(const data::Recordset& Recordset, const QList<QWidget*>& Controls,
                      const QStringList& Fields, Visit&& visit) {
    const qsizetype pairs = std::min(Controls.size(), Fields.size());
    for (qsizetype i = 0; i < pairs; ++i) {
        // Skipped before the field is looked up, so a missing field paired with such a widget
        // raises no message.
        if (!Windowed(Controls[i]))
            continue;
        visit(Controls[i], TpsADOData::GetFieldValue(Recordset, FieldOf(Recordset, Fields[i])));
    }
}

} // namespace

// The pointers copied from ui are shortcuts to widgets that setupUi creates under this form; they
// own nothing and must not be deleted through.
TBaseDialogForm::TBaseDialogForm(QObject* AOwner)
    : TForm(AOwner)
    , ui(std::make_unique<Ui::TBaseDialogForm>()) {
    ui->setupUi(this);
    PanelFoot = ui->PanelFoot;
    BBtnOK = ui->BBtnOK;
    BBtnCancel = ui->BBtnCancel;
    PanelHead = ui->PanelHead;
    ImageTool = ui->ImageTool;
    LabelTitle = ui->LabelTitle;
    LabelDesc = ui->LabelDesc;
    imgbg = ui->imgbg;
    Bevel1 = ui->Bevel1;
    Bevel2 = ui->Bevel2;
    lblSubTitleBottomLine = ui->lblSubTitleBottomLine;

    QFont dialogFont(QStringLiteral("宋体"));
    dialogFont.setPixelSize(12);
    setFont(dialogFont);
    Font()->SetCharset(134); // GB2312
    SetColor(clBtnFace);
    // A derived class that assigns OnCreate replaces this handler and has to call this FormCreate
    // itself, as TSelectForm does.
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

TBaseDialogForm::~TBaseDialogForm() = default;

void TBaseDialogForm::FormCreate(TObject*) {
    // Only an empty picture gets the default image and bounds, so a dialog that brings its own
    // keeps both.
    if (ImageTool->Picture()->Empty()) {
        ImageTool->SetBounds(10, 3, 32, 40);
        ImageTool->Picture()->SetBitmap(QPixmap(QStringLiteral(":/MAP_TOOLS"), "BMP"));
        ImageTool->SetStretch(true);
        ImageTool->SetTransparent(true);
    }
    SortTabOrderByPosition();
    ApplyDialogSkin(this);
}

void TBaseDialogForm::SortTabOrderByPosition() {
    // Only direct children are ordered; controls inside a panel keep their order within it.
    std::vector<TWinControl*> controls;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* control = dynamic_cast<TWinControl*>(Controls(i)))
            controls.push_back(control);
    if (controls.size() <= 1)
        return;
    // Rows first, then left to right: Top/Left of 10/200, 10/20 and 40/5 get the tab orders 1, 0
    // and 2. One pixel more in Top already puts a control after the whole row. The stable sort
    // leaves controls at the same position in their former order.
    std::stable_sort(controls.begin(), controls.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->Top() != b->Top() ? a->Top() < b->Top() : a->Left() < b->Left();
    });
    for (int i = 0; i < int(controls.size()); ++i)
        controls[std::size_t(i)]->SetTabOrder(i);
}

void TBaseDialogForm::FormShow(TObject*) {
    LabelTitle->Hide();
    ImageTool->Hide();
    Bevel1->Hide();
    Bevel2->Hide();
    update(); // the frame may have been skinned: redraw it
}

void TBaseDialogForm::FormKeyPress(TObject*, QChar& Key) {
    TWinControl* active = ActiveControl();
    QWidget* activeWidget = active ? active->Widget() : nullptr;
    if (Key == QChar(13)) {
        // Enter moves the focus only in a normal form with a dialog border; elsewhere the key goes
        // through unchanged.
        if (FormStyle() != fsNormal || BorderStyle() != bsDialog)
            return;
        bool wantReturns = false;
        // A control that wants returns, such as a memo, keeps Enter for its line breaks.
        if (activeWidget && PublishedBool(activeWidget, "WantReturns", wantReturns) && wantReturns)
            return;
        // Key is a reference: the null character takes the key away from the control, so that
        // Enter only moves the focus to the next one.
        Key = QChar();
        Perform(WM_NEXTDLGCTL, 0, 0);
        return;
    }
    static const QString xmlSpecials = QStringLiteral("\"&'<>");
    // These characters have a special meaning in XML. They are dropped only while a TEdit is
    // active; other controls still accept them, and pasted text does not come through here.
    if (xmlSpecials.contains(Key) && dynamic_cast<TEdit*>(activeWidget))
        Key = QChar();
}

// Each step applies on its own, as far as the control supports it. With ReadOnly false the states
// are fixed ones, not remembered ones: the tab stop is on, the colour is clWindow and buttons are
// enabled.
void TBaseDialogForm::SetControlReadOnly(QWidget* Control, bool ReadOnly) {
    TControl* control = TControl::Of(Control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
        windowed->SetTabStop(!ReadOnly);
    if (IsPublishedProp(Control, "ReadOnly"))
        SetPropValue(Control, "ReadOnly", ReadOnly);
    if (!dynamic_cast<TPanel*>(Control) && IsPublishedProp(Control, "Color"))
        SetPropValue(Control, "Color", ReadOnly ? clReadOnlyBackground : clWindow);
    if (control && (dynamic_cast<TSpeedButton*>(Control) || dynamic_cast<TButton*>(Control)))
        control->SetEnabled(!ReadOnly);
}

void TBaseDialogForm::SetAllReadOnly() {
    SetReadOnlyTree(this);
}

void TBaseDialogForm::SetReadOnlyTree(QWidget* Parent) {
    // Parent must be a windowed control, since the result is used without a test. The form itself
    // and the widgets passed by the recursion are.
    auto* parent = Windowed(Parent);
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(parent->Controls(i));
        if (!child)
            continue;
        QWidget* widget = child->Widget();
        // A group box is left as it is, but the recursion below still reaches its children.
        if (!widget->inherits("TGroupBox"))
            SetControlReadOnly(widget, true);
        // The two panels are handled themselves but not entered, so the controls on them stay
        // usable while the rest is read-only.
        if (widget != PanelHead && widget != PanelFoot)
            SetReadOnlyTree(widget);
    }
}

bool TBaseDialogForm::CheckRequired(const QList<QWidget*>& Controls) {
    for (QWidget* control : Controls) {
        TWinControl* windowed = Windowed(control);
        // Controls the operator cannot fill in are passed over, because a prompt for one could
        // never be satisfied. The test of CanFocus also keeps SetFocus below from being called on
        // a control that cannot take it.
        if (!windowed || Inactive(control, *windowed) || !IsEmptyControl(control) || !windowed->CanFocus())
            continue;
        windowed->SetFocus();
        qvMsgBox(QStringLiteral("请输入『") + PromptName(control) + QStringLiteral("』"),
                 QStringLiteral("提示"), MB_ICONWARNING);
        // Stops at the first empty control, so the order of the list is the order of the prompts.
        // An empty list passes.
        return false;
    }
    return true;
}

void TBaseDialogForm::LoadFromRecordset(const data::Recordset& Recordset, const QList<QWidget*>& Controls,
                                        const QStringList& Fields) {
    ForEachFieldPair(Recordset, Controls, Fields,
                     [this](QWidget* control, const QVariant& value) { LoadControl(control, value, *this); });
}

// Only adds colour: a control that matches again on a later call keeps the colour it was given
// before.
void TBaseDialogForm::MarkChanges(const data::Recordset& Recordset, const QList<QWidget*>& Controls,
                                  const QStringList& Fields) {
    ForEachFieldPair(Recordset, Controls, Fields, [](QWidget* control, const QVariant& value) {
        if (SameAsField(control, value))
            return;
        PaintRed(control);
        if (TLabel* label = NearestLabel(control))
            PaintRed(label);
    });
}

// LoadControl attaches this to pickers that have no handler, so that ticking or clearing the check
// box switches between the date and the blank display.
void TBaseDialogForm::DatePickerChange(TObject* Sender) {
    if (auto* picker = dynamic_cast<TDateTimePicker*>(Sender))
        picker->SetFormat(picker->Checked() ? QString() : BlankDateFormat);
}

TLabel* NearestLabel(const QWidget* Control) {
    const TControl* control = TControl::Of(Control);
    const QWidget* parent = Control->parentWidget();
    if (!control || !parent)
        return nullptr;
    TLabel* nearest = nullptr;
    for (QObject* child : parent->children()) {
        auto* label = dynamic_cast<TLabel*>(child);
        // Only labels under the same parent whose left edge lies left of the control's are
        // considered; their visibility plays no part.
        if (!label || label->Left() >= control->Left())
            continue;
        // For a control with Top 50 and Height 20, a label ending exactly at 50 still counts, but
        // one starting at 70 does not, as 70 > 70 is false.
        const bool overlaps = label->Top() + label->Height() >= control->Top() &&
                              control->Top() + control->Height() > label->Top();
        // The largest Left wins: of labels at 10 and 60 beside a control at 100, the one at 60 is
        // taken. Of two with the same Left the first child stays.
        if (overlaps && (!nearest || label->Left() > nearest->Left()))
            nearest = label;
    }
    return nearest;
}

QString PromptName(const QWidget* Control) {
    const TLabel* label = NearestLabel(Control);
    const TControl* control = TControl::Of(Control);
    // A label that is found wins even when its caption is empty; the hint serves only when there
    // is no label.
    QString name = label ? label->Caption() : control ? control->Hint() : QString();
    // Drops the full-width asterisk, so that "＊姓名" is prompted as "姓名".
    return name.trimmed().remove(QStringLiteral("＊"));
}
