/*
 * Checks what TqvfDateTimePicker does with a null value: with a check box it unticks the box and
 * keeps the date, without one it goes blank. Dates given as text or with a time are read back as
 * plain dates.
 */
#include "base/Variants.h"
#include "controls/TqvfDateTimePicker.h"
#include "support/gui/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(DatePickerValueTest, ANullValueClearsTheBoxOrBlanksAPickerWithoutOne) {
    TqvfDateTimePicker withBox;
    withBox.SetShowCheckbox(true);
    withBox.SetValue(QDate(2024, 3, 9));
    EXPECT_EQ(withBox.Value(), QVariant(QDate(2024, 3, 9)));
    EXPECT_TRUE(withBox.Checked());
    withBox.SetValue(Null());
    EXPECT_TRUE(VarIsNull(withBox.Value()));
    EXPECT_FALSE(withBox.Checked());
    EXPECT_EQ(withBox.Date(), QDate(2024, 3, 9)) << "the date stays for when the box is ticked again";
    withBox.SetChecked(true);
    EXPECT_EQ(withBox.Value(), QVariant(QDate(2024, 3, 9)));

    TqvfDateTimePicker withoutBox;
    withoutBox.SetValue(QStringLiteral("20240309"));
    EXPECT_EQ(withoutBox.Value(), QVariant(QDate(2024, 3, 9)));
    // An empty QVariant counts as null just as Null() does.
    withoutBox.SetValue(QVariant());
    EXPECT_TRUE(VarIsNull(withoutBox.Value()));
    EXPECT_EQ(withoutBox.DisplayText(), QString());
    // The time of 10:00 is dropped, and a blank picker shows a date again.
    withoutBox.SetValue(QDateTime(QDate(2025, 1, 2), QTime(10, 0)));
    EXPECT_EQ(withoutBox.Value(), QVariant(QDate(2025, 1, 2)));
    EXPECT_EQ(withoutBox.DisplayText(), QStringLiteral("2025-01-02"));
}

} // namespace
