/*
 * Tests a date field with an optional check box, a format that can blank it, and a calendar that
 * drops down. The date and the text shown are separate: a blank format hides the date without
 * losing it. The fixture logs OnChange and OnClick in one list, so tests can tell operator input,
 * which raises events, from program calls, which do not. Several tests drive the field into the
 * blank or unticked state and check that editing is refused there.
 */
#include "stdctrls/DateTimePicker.h"

#include "format/FormatSettings.h"
#include "platform/controls/TestWindow.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/WaitFor.h"
#include "vcl/Edit.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sets the date before the handlers are attached, so the log starts empty. A test may replace a
// handler, and the log then no longer receives that event.
class DateTimePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        picker = window.Add<TDateTimePicker>(10);
        next = window.Add<TEdit>(50);
        picker->SetDate(QDate(2024, 3, 9));
        picker->OnChange = [this](TObject*) { events << QStringLiteral("change"); };
        picker->OnClick = [this](TObject*) { events << QStringLiteral("click"); };
        ASSERT_TRUE(window.Show());
    }
    TestWindow window;
    TDateTimePicker* picker = nullptr;
    TEdit* next = nullptr;
    QStringList events;
};

TEST_F(DateTimePickerTest, TheEmptyFormatIsTheShortDateAndTheQuoteBlanksTheFieldKeepingTheDate) {
    const QString shortDate = QDate(2024, 3, 9).toString(QStringLiteral("yyyy-MM-dd"));
    // The setting writes the month as mm, while a Qt pattern needs MM because its mm means
    // minutes. The expected text is therefore built with a pattern of its own, and this check
    // guards the assumption that both describe the same format.
    ASSERT_EQ(FormatSettings().ShortDateFormat, QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(picker->DisplayText(), shortDate);
    picker->SetFormat(QStringLiteral("'"));
    EXPECT_EQ(picker->DisplayText(), QString());
    EXPECT_EQ(picker->Date(), QDate(2024, 3, 9));
    picker->SetFormat(QString());
    EXPECT_EQ(picker->DisplayText(), shortDate);
    // Text between the quotes is taken literally, so 年 and 月 appear as they are. The day is left
    // out of the text but stays in the date.
    picker->SetFormat(QStringLiteral("yyyy'年'MM'月'"));
    EXPECT_EQ(picker->DisplayText(), QStringLiteral("2024年03月"));
    EXPECT_TRUE(events.isEmpty()) << "program changes raise no event";
}

TEST_F(DateTimePickerTest, TheCheckBoxTogglesByClickAndSpaceAndAClearBoxRefusesEdits) {
    picker->SetShowCheckbox(true);
    picker->SetChecked(false);
    ASSERT_TRUE(picker->CheckBox()->isVisible());
    // Ticking by mouse raises change and then click.
    QTest::mouseClick(picker->CheckBox(), Qt::LeftButton);
    EXPECT_TRUE(picker->Checked());
    EXPECT_EQ(events, (QStringList{QStringLiteral("change"), QStringLiteral("click")}))
        << "the click handler sees the box already ticked";
    events.clear();
    ASSERT_TRUE(TestWindow::Focus(picker));
    QTest::keyClick(picker, Qt::Key_Space);
    EXPECT_FALSE(picker->Checked());
    // Space toggles the box as well but raises change only, without a click.
    EXPECT_EQ(events, QStringList{QStringLiteral("change")});
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(picker->Date(), QDate(2024, 3, 9)) << "a clear box refuses edits";
    QTest::keyClick(picker, Qt::Key_Space);
    QTest::keyClick(picker, Qt::Key_Up);
    // Which section Up changes is left open, so the test asks only for a different date.
    EXPECT_NE(picker->Date(), QDate(2024, 3, 9));
}

TEST_F(DateTimePickerTest, TickingTheBoxOfABlankedPickerCanShowItsOldDateAgain) {
    // What the dialogs do with a Null date: clear box, blank format; the change handler restores it.
    picker->SetShowCheckbox(true);
    picker->SetChecked(false);
    picker->SetFormat(QStringLiteral("'"));
    // Replaces the fixture's handler with one that changes the format from inside the change
    // event. The new state of the box must already be readable there, or the format would be
    // chosen the wrong way round.
    picker->OnChange = [this](TObject*) {
        picker->SetFormat(picker->Checked() ? QString() : QStringLiteral("'"));
    };
    EXPECT_EQ(picker->DisplayText(), QString());
    QTest::mouseClick(picker->CheckBox(), Qt::LeftButton);
    EXPECT_EQ(picker->DisplayText(), QStringLiteral("2024-03-09"));
    ASSERT_TRUE(TestWindow::Focus(picker));
    QTest::keyClick(picker, Qt::Key_Space);
    EXPECT_EQ(picker->DisplayText(), QString());
    EXPECT_EQ(picker->Date(), QDate(2024, 3, 9));
}

TEST_F(DateTimePickerTest, TypingADateRaisesChange) {
    ASSERT_TRUE(TestWindow::Focus(picker));
    // With the year section selected, the four digits replace 2024 and leave month and day alone.
    picker->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(picker, QStringLiteral("2025"));
    EXPECT_EQ(picker->Date(), QDate(2025, 3, 9));
    // The test asks only whether a change was raised, not how often while the four digits were
    // typed.
    EXPECT_TRUE(events.contains(QStringLiteral("change")));
    events.clear();
    picker->SetFormat(QStringLiteral("'"));
    picker->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(picker, QStringLiteral("2026"));
    EXPECT_EQ(picker->Date(), QDate(2025, 3, 9)) << "a blank field has nothing to edit";
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(DateTimePickerTest, ComboBoxModeDropsACalendarDown) {
    picker->SetDateMode(dmComboBox);
    EXPECT_TRUE(picker->calendarPopup());
    picker->OnDropDown = [this](TObject*) { events << QStringLiteral("dropdown"); };
    picker->OnCloseUp = [this](TObject*) { events << QStringLiteral("closeup"); };
    ASSERT_TRUE(TestWindow::Focus(picker));
    // The point lies 6 pixels from the right edge at half height, on the arrow that opens the
    // calendar.
    const QPoint arrow(picker->width() - 6, picker->height() / 2);
    QTest::mouseMove(picker, arrow);
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, arrow);
    ASSERT_TRUE(WaitFor([this] { return picker->calendarWidget()->isVisible(); }));
    // Escape closes the calendar without picking a date, so the log holds only dropdown and
    // closeup, with no change between them.
    QTest::keyClick(picker->calendarWidget(), Qt::Key_Escape);
    ASSERT_TRUE(WaitFor([this] { return !picker->calendarWidget()->isVisible(); }));
    EXPECT_EQ(events, (QStringList{QStringLiteral("dropdown"), QStringLiteral("closeup")}));
    picker->SetDateMode(dmUpDown);
    EXPECT_FALSE(picker->calendarPopup());
}

} // namespace
