/*
 * Exercises what TBaseDialogForm offers a derived dialog: the required-field check, finding a
 * prompt from nearby labels, read-only mode, loading a record, marking changed fields and the key
 * rule. The fixture creates one test dialog beside a TestHost, whose message list stands for what
 * the operator would be told, so tests compare text, caption and flags there. Tests that need
 * focus call Show first. Modal tests register a callback with TestModalDriver before ShowModal,
 * because that call does not return until the dialog closes. Records are built in memory by Record
 * and handed to LoadFromRecordset and MarkChanges together with parallel lists of controls and
 * field names.
 */
#include "base/Variants.h"
#include "controls/TqvComboBoxValue.h"
#include "controls/TqvfDateTimePicker.h"
#include "controls/qvComboBoxValueEn.h"
#include "frames/Base_DlgForm.h"
#include "qvacLib/XmlToRecordSet.h"
#include "recordset/Recordset.h"
#include "rxlib/ComboEdit.h"
#include "rxlib/CurrencyEdit.h"
#include "stdctrls/Bevel.h"
#include "stdctrls/BitBtn.h"
#include "stdctrls/DateTimePicker.h"
#include "stdctrls/GroupBox.h"
#include "stdctrls/Image.h"
#include "stdctrls/Memo.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/TestModalDriver.h"
#include "support/gui/WaitFor.h"
#include "support/host/TestHost.h"
#include "support/host/TestRowset.h"
#include "vcl/Button.h"
#include "vcl/Edit.h"
#include "vcl/Label.h"
#include "vcl/Panel.h"
#include "vcl/TypInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// A small dialog of the kind the module builds on the base form: a body panel with labelled
// fields of every kind the services know, and a button.
class TTestDialog : public TBaseDialogForm {
    Q_OBJECT

public:
    // The positions are test data as much as layout: NearestLabel pairs a field with a label by
    // geometry, so moving a control can change the prompt a test expects.
    explicit TTestDialog(QObject* AOwner = nullptr)
        : TBaseDialogForm(AOwner) {
        SetCaption("测试对话框");
        LabelDesc->SetCaption("维护测试信息");
        Panel1 = new TPanel(this);
        Panel1->SetBevelOuter(bvNone);
        Panel1->SetAlign(alClient);
        // A second label on the row of edtFund, further left than lblFund. It is there to lose:
        // the prompt must come from the nearer one.
        Label(5, 12, "外");
        // The full-width star is dropped from the prompt while the inner blanks stay, so the
        // expected name is "账    套" with its four spaces.
        lblFund = Label(40, 12, "＊账    套");
        edtFund = Place(new TEdit(Panel1), 12);
        Label(40, 42, "＊金额");
        cedAmount = Place(new TCurrencyEdit(Panel1), 42);
        Label(40, 72, "日期");
        dtpDate = Place(new TDateTimePicker(Panel1), 72);
        // With its box shown the picker can be unticked, which is the state CheckRequired treats
        // as empty.
        dtpDate->SetShowCheckbox(true);
        Label(40, 102, "类别");
        cbbKind = Place(new TqvComboBoxValue(Panel1), 102);
        // The first argument is the text shown, the second the value: SetValue("2") and a loaded
        // l_kind of 2 both mean 定期.
        cbbKind->AddItemValue("活期", "1");
        cbbKind->AddItemValue("定期", "2");
        Label(40, 132, "起息日");
        dtpStart = Place(new TqvfDateTimePicker(Panel1), 132);
        Label(40, 162, "科目");
        cbbAccount = Place(new TqvComboBoxValueEn(Panel1), 162);
        // This row gets no label, so the prompt for the edit has to come from its hint.
        edtNote = Place(new TEdit(Panel1), 192);
        edtNote->SetLeft(10);
        edtNote->SetHint("备注");
        Label(40, 222, "账号");
        cedtPick = Place(new TComboEdit(Panel1), 222);
        Label(40, 252, "说明");
        mmoRemark = Place(new TMemo(Panel1), 252);
        mmoRemark->SetHeight(40);
        grpMore = new TGroupBox(Panel1);
        grpMore->SetCaption("其他");
        grpMore->SetBounds(10, 300, 300, 50);
        // Its parent is the group box and not Panel1, so read-only mode reaches this edit only by
        // descending into nested containers.
        edtInGroup = new TEdit(grpMore);
        edtInGroup->SetBounds(100, 20, 150, 22);
        btnPick = new TButton(Panel1);
        btnPick->SetCaption("选择");
        btnPick->SetBounds(320, 192, 60, 22);
        SetClientHeight(430);
    }

    // The 3 added to top keeps a label inside the row of its field: for top 12 the label covers 15
    // to 29 and the field 12 to 34.
    TLabel* Label(int left, int top, const QString& caption) {
        auto* label = new TLabel(Panel1);
        label->SetCaption(caption);
        label->SetBounds(left, top + 3, 56, 14);
        return label;
    }
    // Hands back the pointer it was given, with its own type, so creating and placing fit in one
    // assignment. Left 110 clears the row labels, which end at 96 (40 + 56).
    template <class Control> Control* Place(Control* control, int top) {
        control->SetBounds(110, top, 200, 22);
        return control;
    }

    TPanel* Panel1;
    TLabel* lblFund;
    TEdit* edtFund;
    TCurrencyEdit* cedAmount;
    TDateTimePicker* dtpDate;
    TqvComboBoxValue* cbbKind;
    TqvfDateTimePicker* dtpStart;
    TqvComboBoxValueEn* cbbAccount;
    TEdit* edtNote;
    TComboEdit* cedtPick;
    TMemo* mmoRemark;
    TGroupBox* grpMore;
    TEdit* edtInGroup;
    TButton* btnPick;
};

namespace {

class BaseDialog : public ::testing::Test {
protected:
    BaseDialog()
        : dialog(TForm::Create<TTestDialog>()) {}
    ~BaseDialog() override { delete dialog; }
    // Activates the window as well as showing it, since the tests ask for keyboard focus and Qt
    // gives that to a widget in the active window. A failed ASSERT leaves this helper but not the
    // test that called it.
    void Show() {
        dialog->show();
        ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
        QApplication::setActiveWindow(dialog);
    }
    // Declared before dialog, so it is constructed before the dialog is created. The destructor
    // body deletes the dialog while this member still exists.
    TestHost host;
    TTestDialog* dialog;
};

// The kinds of CheckRequired: each control alone, first as it is when empty, then filled.
TEST_F(BaseDialog, CheckRequiredKindsTable) {
    Show();
    TTestDialog& d = *dialog;
    struct Case {
        const char* kind;
        QWidget* control;
        // Gives the control a value so that the second check passes. It does nothing for
        // cbbAccount, which the loop therefore does not check again.
        std::function<void()> fill;
        QString prompt; // empty: never empty
    };
    // Each row relies on its control being empty at the start. The numeric edit counts as empty at
    // 0, so 0.01 is enough to fill it.
    const Case cases[] = {
        {"edit", d.edtFund, [&] { d.edtFund->SetText("1"); }, "账    套"},
        {"numeric edit at 0", d.cedAmount, [&] { d.cedAmount->SetValue(0.01); }, "金额"},
        {"date picker with a clear box", d.dtpDate, [&] { d.dtpDate->SetChecked(true); }, "日期"},
        {"host value combo", d.cbbKind, [&] { d.cbbKind->SetValue("2"); }, "类别"},
        {"host date picker", d.dtpStart, [&] { d.dtpStart->SetValue(QDate(2024, 3, 9)); }, "起息日"},
        {"searching value combo", d.cbbAccount, [] {}, "科目"},
        {"edit without a label: its hint", d.edtNote, [&] { d.edtNote->SetText("x"); }, "备注"},
        {"edit with a button", d.cedtPick, [&] { d.cedtPick->SetText("x"); }, "账号"},
        {"memo", d.mmoRemark, [&] { d.mmoRemark->SetText("x"); }, "说明"},
        {"button: never empty", d.btnPick, [] {}, ""},
    };
    // The two date controls are emptied explicitly, one through its box and the other with a Null,
    // because the table expects a complaint about each.
    d.dtpDate->SetChecked(false);
    d.dtpStart->SetValue(Null());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Messages pile up in the host, so without this the count of one below would fail from the
        // second complaint on.
        host.ClearMessages();
        const bool expectEmpty = !c.prompt.isEmpty();
        // CheckRequired returns true when nothing is missing. The button has no prompt, so true
        // and an empty message list are expected for it.
        EXPECT_EQ(d.CheckRequired({c.control}), !expectEmpty);
        if (!expectEmpty) {
            EXPECT_TRUE(host.Messages().isEmpty());
            continue;
        }
        // An ASSERT and not an EXPECT, because the next lines index the first message and would
        // read past an empty list.
        ASSERT_EQ(host.Messages().size(), 1);
        EXPECT_EQ(host.Messages()[0].text, "请输入『" + c.prompt + "』");
        EXPECT_EQ(host.Messages()[0].caption, "提示");
        EXPECT_EQ(host.Messages()[0].flags, 48);
        // In a composite control the focus may rest on an inner editor, so a focused descendant
        // counts too. The wait allows for focus that arrives after the call returns.
        EXPECT_TRUE(WaitFor(
            [&] { return c.control->hasFocus() || c.control->isAncestorOf(QApplication::focusWidget()); }));
        c.fill();
        if (c.control != d.cbbAccount) {
            EXPECT_TRUE(d.CheckRequired({c.control}));
        }
    }
}

TEST_F(BaseDialog, CheckRequiredReportsOnlyTheFirstActiveEmptyControl) {
    Show();
    TTestDialog& d = *dialog;
    d.edtFund->SetReadOnly(true);   // read-only: passed over
    d.cedAmount->SetEnabled(false); // disabled: ... also
    // The list order decides. The first two are empty but passed over, edtNote is reported, and
    // cbbKind behind it is empty as well yet adds no second message.
    EXPECT_FALSE(d.CheckRequired({d.edtFund, d.cedAmount, d.edtNote, d.cbbKind}));
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].text, "请输入『备注』");
    EXPECT_TRUE(d.edtNote->hasFocus());
    d.edtNote->SetText("有");
    d.cbbKind->SetValue("1");
    host.ClearMessages();
    // The read-only edit and the disabled amount are still empty here, and the check passes all
    // the same.
    EXPECT_TRUE(d.CheckRequired({d.edtFund, d.cedAmount, d.edtNote, d.cbbKind}));
    // Unticked before the box is hidden, so that it is the missing box, and not a ticked one, that
    // makes the check pass.
    d.dtpDate->SetChecked(false);
    d.dtpDate->SetShowCheckbox(false); // without a box a platform picker is never empty
    EXPECT_TRUE(d.CheckRequired({d.dtpDate}));
    EXPECT_TRUE(host.Messages().isEmpty());
}

TEST_F(BaseDialog, PromptNameIsTheNearestLabelOnTheRow) {
    TTestDialog& d = *dialog;
    EXPECT_EQ(NearestLabel(d.edtFund), d.lblFund);
    EXPECT_EQ(PromptName(d.edtFund), "账    套");
    // At left 80 this label is closer to the edit than lblFund at 40, although it reaches to 136
    // and so overlaps the edit. The blanks on both sides go along with the star.
    auto* nearer = d.Label(80, 12, " ＊近 ");
    EXPECT_EQ(PromptName(d.edtFund), "近");
    nearer->SetTop(40); // below the edit's row now: not a candidate
    EXPECT_EQ(NearestLabel(d.edtFund), d.lblFund);
}

TEST_F(BaseDialog, CreationPutsTheToolsPictureAndOrdersTabsByPosition) {
    EXPECT_EQ(dialog->ImageTool->Picture()->Width(), 48);
    EXPECT_EQ(dialog->ImageTool->Picture()->Height(), 47);
    // The 48 by 47 picture is larger than this 32 by 40 box, so Stretch has to be on for the whole
    // of it to show.
    EXPECT_EQ(dialog->ImageTool->BoundsRect(), QRect(10, 3, 32, 40));
    EXPECT_TRUE(dialog->ImageTool->Stretch());

    // Direct children of the form, created out of order.
    TTestDialog form;
    // Created as lower, right, left, while the expected tab order runs by rows and then from left
    // to right: left (10, 40), right (100, 40), lower (10, 80). Creation order would fail the
    // checks.
    auto* lower = new TEdit(&form);
    lower->SetBounds(10, 80, 50, 20);
    auto* right = new TEdit(&form);
    right->SetBounds(100, 40, 50, 20);
    auto* left = new TEdit(&form);
    left->SetBounds(10, 40, 50, 20);
    // Called once the edits exist, so that they take part in the ordering with the head and foot
    // panels.
    form.FormCreate(&form);
    EXPECT_LT(form.PanelHead->TabOrder(), left->TabOrder()); // top 0 comes first
    EXPECT_LT(left->TabOrder(), right->TabOrder());
    EXPECT_LT(right->TabOrder(), lower->TabOrder());
    EXPECT_LT(lower->TabOrder(), form.PanelFoot->TabOrder()); // at the bottom
}

TEST_F(BaseDialog, ShowHidesTheTitlePartsAndEscCancels) {
    TestModalDriver driver;
    // The callback runs inside the modal loop that ShowModal starts at the end of the test, so it
    // must be registered first.
    driver.Expect<TTestDialog>([](TTestDialog& d) {
        EXPECT_FALSE(d.LabelTitle->isVisible());
        EXPECT_FALSE(d.ImageTool->isVisible());
        EXPECT_FALSE(d.Bevel1->isVisible());
        EXPECT_TRUE(d.LabelDesc->isVisible());
        EXPECT_EQ(d.BBtnOK->Caption(), "确定");
        EXPECT_EQ(d.BBtnCancel->Caption(), "取消");
        d.edtFund->SetFocus();
        // Sent to the focused edit and not to the form, which shows that Esc cancels from within a
        // field.
        QTest::keyClick(d.edtFund, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST_F(BaseDialog, ReadOnlyModeGreysTheBodyAndKeepsOkAndCancel) {
    dialog->edtFund->SetText("基金一号");
    dialog->cbbKind->SetValue("2");
    dialog->cedAmount->SetValue(1234.5);
    // Applied before the dialog is shown; the callback then checks that the state outlasts the
    // showing.
    dialog->SetAllReadOnly();
    TestModalDriver driver;
    driver.Expect<TTestDialog>([](TTestDialog& d) {
        for (QWidget* control :
             QList<QWidget*>{d.edtFund, d.cedAmount, d.dtpDate, d.cbbKind, d.dtpStart, d.cbbAccount,
                             d.edtNote, d.cedtPick, d.mmoRemark, d.edtInGroup}) {
            SCOPED_TRACE(control->metaObject()->className());
            // Reading the properties by name lets one loop cover ten controls of different classes
            // without a cast for each.
            EXPECT_TRUE(GetPropValue(control, "ReadOnly").toBool());
            EXPECT_EQ(GetPropValue(control, "Color").toInt(), 0xF0F0F0);
            EXPECT_FALSE(GetPropValue(control, "TabStop").toBool());
        }
        // A body button has no read-only state and is disabled instead. OK and Cancel stay usable
        // so that the dialog can still be closed.
        EXPECT_FALSE(d.btnPick->isEnabled());
        EXPECT_TRUE(d.BBtnOK->isEnabled());
        EXPECT_TRUE(d.BBtnCancel->isEnabled());
        EXPECT_TRUE(d.BBtnCancel->TabStop());
        EXPECT_NE(d.Panel1->Color(), 0xF0F0F0);  // panels only lose their tab stop
        EXPECT_NE(d.grpMore->Color(), 0xF0F0F0); // group boxes are passed over, their contents not
        QTest::keyClicks(d.edtFund, "x");
        EXPECT_EQ(d.edtFund->Text(), "基金一号");
        // Read-only mode can be lifted for a single control afterwards, and its window colour
        // returns with it.
        d.SetControlReadOnly(d.edtNote, false);
        EXPECT_EQ(d.edtNote->Color(), clWindow);
        QTest::mouseClick(d.BBtnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

// Makes a one-row recordset by writing a rowset as XML and parsing it back, so the fields carry
// the column types declared here. A nullopt stands for a Null cell. The caller owns the result.
std::unique_ptr<data::Recordset> Record(const std::optional<QString>& name,
                                        const std::optional<QString>& amount,
                                        const std::optional<QString>& date,
                                        const std::optional<QString>& kind) {
    return XmlToRecordSet(
        TestRowset(
            {{"vc_name"}, {"en_amount", "number", "numeric"}, {"d_date", "dateTime"}, {"l_kind", "i4"}})
            .Row({name, amount, date, kind})
            .Xml());
}

TEST_F(BaseDialog, LoadingNullBlanksThePickerAndZeroesTheNumber) {
    TTestDialog& d = *dialog;
    // Old contents go in first, so that the checks below can tell a control that was cleared from
    // one that was left alone.
    d.dtpDate->SetDateTime(QDateTime(QDate(2020, 1, 2), QTime(0, 0)));
    d.dtpDate->SetChecked(true);
    d.edtFund->SetText("旧");
    d.cedAmount->SetValue(5);
    const auto record = Record(std::nullopt, std::nullopt, std::nullopt, "2");
    const QList<QWidget*> controls{d.edtFund, d.cedAmount, d.dtpDate, d.cbbKind};
    const QStringList fields{"vc_name", "en_amount", "d_date", "l_kind"};
    // Controls and fields pair up by index: edtFund with vc_name, cedAmount with en_amount, and so
    // on. Both lists must keep the same order.
    d.LoadFromRecordset(*record, controls, fields);
    EXPECT_EQ(d.edtFund->Text(), "");
    EXPECT_EQ(d.cedAmount->Value(), 0);
    EXPECT_FALSE(d.dtpDate->Checked());
    // A Null date is hidden and not erased: the box is unticked and a lone quote as format leaves
    // the display blank, while the date stays 2020-01-02.
    EXPECT_EQ(d.dtpDate->Format(), "'");
    EXPECT_EQ(d.dtpDate->DisplayText(), "");
    EXPECT_EQ(d.dtpDate->Date(), QDate(2020, 1, 2));
    EXPECT_EQ(d.cbbKind->Value(), "2");
    EXPECT_TRUE(host.Messages().isEmpty());

    // The operator ticks the box: the old date shows again.
    Show();
    // A real click on the inner box, because the reset of the blanking format has to follow from
    // the operator's action.
    QTest::mouseClick(d.dtpDate->CheckBox(), Qt::LeftButton);
    EXPECT_TRUE(d.dtpDate->Checked());
    EXPECT_EQ(d.dtpDate->Format(), "");
    EXPECT_NE(d.dtpDate->DisplayText(), "");
}

TEST_F(BaseDialog, LoadingValuesAndAMissingField) {
    TTestDialog& d = *dialog;
    const auto record = Record("甲", "12.5", "2024-03-09T00:00:00", "1");
    // VC_NAME finds the field vc_name, so names match regardless of case. The last name has no
    // field: it yields one error message, and the four controls before it are loaded nonetheless.
    d.LoadFromRecordset(*record, {d.edtFund, d.cedAmount, d.dtpDate, d.cbbKind, d.edtNote},
                        {"VC_NAME", "en_amount", "d_date", "l_kind", "vc_none"});
    EXPECT_EQ(d.edtFund->Text(), "甲");
    EXPECT_DOUBLE_EQ(d.cedAmount->Value(), 12.5);
    EXPECT_TRUE(d.dtpDate->Checked());
    EXPECT_EQ(d.dtpDate->Date(), QDate(2024, 3, 9));
    EXPECT_EQ(d.dtpDate->Format(), "");
    EXPECT_EQ(d.cbbKind->Value(), "1");
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].text, "未找到字段『vc_none』");
    EXPECT_EQ(host.Messages()[0].caption, "错误");
    EXPECT_EQ(host.Messages()[0].flags, 16);
}

TEST_F(BaseDialog, MarkChangesPaintsOnlyDifferingControlsAndTheirLabels) {
    TTestDialog& d = *dialog;
    const auto stored = Record("甲", "12.5", "2024-03-09T00:00:00", "1");
    const QList<QWidget*> controls{d.edtFund, d.cedAmount, d.dtpDate, d.cbbKind};
    const QStringList fields{"vc_name", "en_amount", "d_date", "l_kind"};
    d.LoadFromRecordset(*stored, controls, fields);
    // Taken before any marking, to compare later with the controls that must keep their colour.
    const TColor normal = d.edtFund->Font()->Color();
    // The controls were just loaded from this same record, so nothing differs and nothing may turn
    // red.
    d.MarkChanges(*stored, controls, fields);
    for (QWidget* control : controls)
        EXPECT_NE(TControl::Of(control)->Font()->Color(), clRed) << control->metaObject()->className();
    EXPECT_NE(d.lblFund->Font()->Color(), clRed);

    // Differs from the loaded record in two fields: 乙 for 甲, and 10 March for 9 March. The amount
    // and the kind are equal, so those controls keep their colour.
    const auto changed = Record("乙", "12.5", "2024-03-10T00:00:00", "1");
    d.MarkChanges(*changed, controls, fields);
    EXPECT_EQ(d.edtFund->Font()->Color(), clRed);
    // The label belonging to a changed field is painted with it.
    EXPECT_EQ(d.lblFund->Font()->Color(), clRed);
    EXPECT_EQ(d.dtpDate->Font()->Color(), clRed);
    EXPECT_EQ(d.cedAmount->Font()->Color(), normal);
    EXPECT_EQ(d.cbbKind->Font()->Color(), normal);
}

TEST_F(BaseDialog, KeyRuleMovesOnEnterAndSwallowsXmlCharactersInPlainEdits) {
    TTestDialog& d = *dialog;
    // Key preview lets the form see a character before the focused control does, and the handler
    // is attached by hand. Both are needed for FormKeyPress to swallow or redirect a key.
    d.SetKeyPreview(true);
    d.OnKeyPress = [&d](TObject* Sender, QChar& Key) { d.FormKeyPress(Sender, Key); };
    Show();
    d.edtFund->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return d.edtFund->hasFocus(); }));
    // Eight characters are typed and five of them are swallowed: the two angle brackets, the
    // ampersand and both quotes.
    QTest::keyClicks(d.edtFund, "a<b>&\"'c");
    EXPECT_EQ(d.edtFund->Text(), "abc");
    QTest::keyClick(d.edtFund, Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return d.cedAmount->hasFocus(); }));
    // Return moved the focus and did not press a default button, so the dialog has no result yet.
    EXPECT_EQ(d.ModalResult(), mrNone);

    d.mmoRemark->SetFocus(); // a memo that wants returns breaks the line
    ASSERT_TRUE(WaitFor([&] { return d.mmoRemark->hasFocus(); }));
    QTest::keyClicks(d.mmoRemark, "a");
    QTest::keyClick(d.mmoRemark, Qt::Key_Return);
    // The bracket arrives here, so the swallowing applies to the plain edit and not to the memo.
    QTest::keyClicks(d.mmoRemark, "<b");
    EXPECT_EQ(d.mmoRemark->Text(), "a\n<b");
    EXPECT_TRUE(d.mmoRemark->hasFocus());

    d.cedtPick->SetFocus(); // an edit of another class receives them
    ASSERT_TRUE(WaitFor([&] { return d.cedtPick->hasFocus(); }));
    QTest::keyClicks(d.cedtPick, "<&>");
    EXPECT_EQ(d.cedtPick->Text(), "<&>");
}

} // namespace

#include "BaseDialogTest.moc"
