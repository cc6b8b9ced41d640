/*
 * Tests a numeric edit field that keeps a value apart from the text it shows. Without the focus
 * the text follows the display format; with it the operator edits a plain number, unless
 * formatting on editing is switched on. Keys that would not make a valid number are refused at
 * once, while the limits bring the value into range on leaving. The typing tests share a fixture
 * with a second field, because leaving the first one needs somewhere for the focus to go.
 */
#include "rxlib/CurrencyEdit.h"

#include "platform/controls/TestWindow.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/WaitFor.h"
#include "vcl/Edit.h"
#include "vcl/TypInfo.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// One row of the format table: the value set by the program and the text expected without the
// focus.
struct DisplayCase {
    const char* format;
    int decimals;
    double value;
    const char* shown;
};

TEST(CurrencyEditTest, ShowsItsValueInTheDisplayFormatWithoutTheFocus) {
    const DisplayCase cases[] = {
        {",0.00;-,0.00", 2, 1234.5, "1,234.50"},
        {",0.00;-,0.00", 2, -1234.5, "-1,234.50"},
        {",0.00;-,0.00", 2, 0, "0.00"},
        {",0.000000;-,0.000000", 6, 2.25, "2.250000"},
        {",0.000000%######", 6, 5.25, "5.250000%"},
        {",0.##;-,0.##", 2, 0.0001, "0"},
        {"#.##", 2, 0, ""},
        {",#.##;-,#.##", 2, 1234567.8, "1,234,567.8"},
        {"", 0, 360, "360"},
    };
    // A new field per row, never shown and so never focused, leaves the display format in charge
    // of the text.
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.format);
        TCurrencyEdit edit;
        edit.SetDecimalPlaces(c.decimals);
        edit.SetDisplayFormat(QString::fromUtf8(c.format));
        edit.SetValue(c.value);
        EXPECT_EQ(edit.Text(), QString::fromUtf8(c.shown));
        // With ,0.## the value 0.0001 shows as 0 but must still read back as 0.0001.
        EXPECT_DOUBLE_EQ(edit.Value(), c.value) << "the value is kept, not the rounded text";
    }
}

// One row of the typing table. Both limits at 0 mean no limits, which is why 12.34 and -5 pass in
// such rows, and a maxLength of 0 means no limit on the length. The text is checked before the
// field is left and the value after, because the limits may change the value in between.
struct TypingCase {
    const char* what;
    int decimals;
    double minValue;
    double maxValue;
    int maxLength;
    const char* typed;
    const char* textWhileEditing;
    double valueAfterLeaving;
};

// Shows the field under test together with a plain edit that receives the focus on Tab.
class CurrencyEditTyping : public ::testing::Test {
protected:
    void SetUp() override {
        edit = window.Add<TCurrencyEdit>(10);
        next = window.Add<TEdit>(50);
        ASSERT_TRUE(window.Show());
    }
    TestWindow window;
    TCurrencyEdit* edit = nullptr;
    TEdit* next = nullptr;
};

// The sign is judged while typing and the range on leaving. With a minimum of -0.0001 the sign is
// allowed, so -5 can be typed, but leaving raises it to -0.0001. With a minimum of 0 and a maximum
// of 100 the sign itself is refused and 5 remains. Likewise 150 stays in the text until leaving
// turns it into 99.9999.
TEST_F(CurrencyEditTyping, AcceptsOnlyWhatMakesANumberWithinTheLimits) {
    const TypingCase cases[] = {
        {"a third decimal is refused", 2, 0, 0, 0, "12.345", "12.34", 12.34},
        {"no decimal separator without decimals", 0, 0, 0, 0, "1.5", "15", 15},
        {"letters are refused", 2, 0, 0, 0, "a1b2", "12", 12},
        {"a second separator is refused", 2, 0, 0, 0, "1.2.3", "1.23", 1.23},
        {"a sign without limits", 2, 0, 0, 0, "-5", "-5", -5},
        {"no sign when the minimum is 0", 2, 0, 100, 0, "-5", "5", 5},
        {"a sign when the minimum is below 0", 2, -0.0001, 1E19, 0, "-5", "-5", -0.0001},
        {"the sign only in front", 2, 0, 0, 0, "5-", "5", 5},
        {"MaxLength stops typing", 0, 0, 0, 2, "123", "12", 12},
        {"the maximum applies on leaving", 6, 0, 99.9999, 8, "150", "150", 99.9999},
        {"an empty field is 0", 2, 0, 0, 0, "", "", 0},
    };
    // The rows share one field, so each sets all four properties again and puts the value back to
    // 0. Otherwise a limit from the row before would carry over.
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.what);
        edit->SetDecimalPlaces(c.decimals);
        edit->SetMinValue(c.minValue);
        edit->SetMaxValue(c.maxValue);
        edit->SetMaxLength(c.maxLength);
        edit->SetValue(0);
        ASSERT_TRUE(TestWindow::Focus(edit));
        edit->selectAll();
        // The text shown on entering is deleted first, so the result comes from the typed keys
        // alone. The last row types nothing and leaves the field empty.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->Text(), QString::fromUtf8(c.textWhileEditing));
        QTest::keyClick(edit, Qt::Key_Tab);
        // The value is final only after the focus has moved, so it is not read before that.
        ASSERT_TRUE(WaitFor([this] { return next->hasFocus(); }));
        EXPECT_DOUBLE_EQ(edit->Value(), c.valueAfterLeaving);
    }
}

TEST_F(CurrencyEditTyping, EntersWithThePlainNumberAndLeavesWithTheDisplayFormat) {
    // The focus is parked on the other field so that the formatted text can be checked before
    // entering.
    ASSERT_TRUE(TestWindow::Focus(next));
    edit->SetDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    edit->SetValue(1234.5);
    EXPECT_EQ(edit->Text(), QStringLiteral("1,234.50"));
    ASSERT_TRUE(TestWindow::Focus(edit));
    EXPECT_EQ(edit->Text(), QStringLiteral("1234.5"));
    // Entering may leave the text selected or the caret elsewhere. End makes the 6 extend 1234.5
    // to 1234.56.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, QStringLiteral("6"));
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([this] { return next->hasFocus(); }));
    EXPECT_EQ(edit->Text(), QStringLiteral("1,234.56"));
    EXPECT_DOUBLE_EQ(edit->Value(), 1234.56);
}

TEST_F(CurrencyEditTyping, FormatOnEditingKeepsTheFormattedTextAndReadsTheNumberFromIt) {
    edit->SetDecimalPlaces(6);
    edit->SetDisplayFormat(QStringLiteral(",0.000000%######"));
    edit->SetFormatOnEditing(true);
    edit->SetValue(1234.5);
    ASSERT_TRUE(TestWindow::Focus(edit));
    EXPECT_EQ(edit->Text(), QStringLiteral("1,234.500000%"));
    // Before the '%': a digit in place of the last decimal.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("7"));
    // The value is read while the field still has the focus, so it comes from the text
    // 1,234.500007%. The comma and the percent sign are skipped, and the number is not divided by
    // 100.
    EXPECT_DOUBLE_EQ(edit->Value(), 1234.500007);
    QTest::keyClicks(edit, QStringLiteral("1"));
    EXPECT_EQ(edit->Text(), QStringLiteral("1,234.500007%")) << "a seventh decimal is refused";
}

// Setting 2 raises one event with the formatted text 2.00. Entering turns that into 2 silently,
// the 5 raises one event with 25, and neither the refused x nor the return to the display format
// adds another.
TEST_F(CurrencyEditTyping, OnChangeFollowsTypingAndTheProgramButNotEnteringOrLeaving) {
    ASSERT_TRUE(TestWindow::Focus(next));
    QStringList seen;
    edit->OnChange = [&](TObject*) { seen << edit->Text(); };
    edit->SetValue(2);
    EXPECT_EQ(seen, QStringList{QStringLiteral("2.00")});
    seen.clear();
    ASSERT_TRUE(TestWindow::Focus(edit));
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, QStringLiteral("5x"));
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([this] { return next->hasFocus(); }));
    EXPECT_EQ(seen, QStringList{QStringLiteral("25")}) << "the refused x and the reformatting raise nothing";
}

// The handler sets the format after each accepted key. If that rewrote the text at once, 1000.
// would lose its separator and no decimals could follow. The format therefore shows only on
// leaving, where ,0.## gives 1,000 and #.## turns 0 into an empty field.
TEST_F(CurrencyEditTyping, AHandlerChangingTheFormatWhileTypingLeavesTheTypedTextAlone) {
    // As the tier upper bound does: ",0.##" for a value, "#.##" (blank) for 0.
    edit->OnChange = [this](TObject*) {
        edit->SetDisplayFormat(edit->Value() != 0 ? QStringLiteral(",0.##") : QStringLiteral("#.##"));
    };
    ASSERT_TRUE(TestWindow::Focus(edit));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1000."));
    EXPECT_EQ(edit->Text(), QStringLiteral("1000."));
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([this] { return next->hasFocus(); }));
    EXPECT_EQ(edit->Text(), QStringLiteral("1,000"));
    ASSERT_TRUE(TestWindow::Focus(edit));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("0"));
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([this] { return next->hasFocus(); }));
    EXPECT_EQ(edit->Text(), QString()) << "0 shows as an empty field";
}

TEST_F(CurrencyEditTyping, OnExitSeesTheValueTyped) {
    // Starts at -1, so a handler that never runs cannot be mistaken for one that saw 0.
    double atExit = -1;
    edit->OnExit = [&](TObject*) { atExit = edit->Value(); };
    ASSERT_TRUE(TestWindow::Focus(edit));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("0"));
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([this] { return next->hasFocus(); }));
    EXPECT_DOUBLE_EQ(atExit, 0);
    EXPECT_EQ(edit->Text(), QStringLiteral("0.00"));
}

TEST_F(CurrencyEditTyping, ReadOnlyRefusesTyping) {
    edit->SetValue(3);
    edit->SetReadOnly(true);
    ASSERT_TRUE(TestWindow::Focus(edit));
    QTest::keyClicks(edit, QStringLiteral("9"));
    // The refused 9 must not reach the value either, for example as 39 or 9.
    EXPECT_DOUBLE_EQ(edit->Value(), 3);
    EXPECT_TRUE(IsPublishedProp(edit, "ReadOnly"));
}

TEST_F(CurrencyEditTyping, TheDecimalValueKeepsEveryDigitTypedOrSet) {
    edit->SetDecimalPlaces(2);
    // 1234567890123456.78 has exactly 19 characters, counting the separator, so the limit lets the
    // whole number in.
    edit->SetMaxLength(19);
    edit->SetMinValue(-0.0001);
    edit->SetMaxValue(1E19);
    ASSERT_TRUE(TestWindow::Focus(edit));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1234567890123456.78"));
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(WaitFor([this] { return next->hasFocus(); }));
    EXPECT_EQ(edit->DecimalValue().toString(), QStringLiteral("1234567890123456.78"))
        << "beyond a double's digits";
    edit->SetValue(0.1);
    EXPECT_EQ(edit->DecimalValue().toString(), QStringLiteral("0.1")) << "a double by its shortest text";
    // This value has 20 digits, one more than MaxLength. The length limit applies to typing and
    // does not cut a value set by the program.
    edit->SetValue(1E19);
    EXPECT_EQ(edit->DecimalValue().toString(), QStringLiteral("10000000000000000000"));
    // Two decimal places are set, yet the four decimals of a value set by the program are kept.
    edit->SetDecimalValue(*data::Decimal::parse(u"0.0001"));
    EXPECT_EQ(edit->DecimalValue().toString(), QStringLiteral("0.0001"));
    EXPECT_DOUBLE_EQ(edit->Value(), 0.0001);
    // A value set by the program is also held to the minimum, so -5 becomes -0.0001 without the
    // field being left.
    edit->SetDecimalValue(*data::Decimal::parse(u"-5"));
    EXPECT_EQ(edit->DecimalValue().toString(), QStringLiteral("-0.0001")) << "brought into the limits";
}

} // namespace
