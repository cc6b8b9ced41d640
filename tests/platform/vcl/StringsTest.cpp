/*
 * Checks TStringList: change notices inside and outside nested updates, conversion to and from
 * text, lookups, and index errors.
 */
#include "vcl/Classes.h"

#include <gtest/gtest.h>

TEST(StringList, ChangesOutsideAnUpdateNotifyEachAndAnUpdateOnce) {
    TStringList list;
    int changes = 0;
    list.OnChange = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &list);
        ++changes;
    };
    list.Add(QStringLiteral("01"));
    list.Insert(0, QStringLiteral("00"));
    EXPECT_EQ(changes, 2);

    // Two nested updates cover two changes. Only the outer EndUpdate notifies, so the count goes
    // from 2 to 3 and not to 4.
    list.BeginUpdate();
    list.BeginUpdate();
    list.Clear();
    list.SetCommaText(QStringLiteral("未复核,复核,新增"));
    list.EndUpdate();
    EXPECT_EQ(changes, 2) << "the inner EndUpdate does not notify";
    list.EndUpdate();
    EXPECT_EQ(changes, 3);
    list.EndUpdate(); // unbalanced: ignored
    EXPECT_EQ(list.UpdateCount(), 0);

    list.BeginUpdate();
    list.EndUpdate();
    EXPECT_EQ(changes, 3) << "an update without change does not notify";
}

TEST(StringList, TextsAndLookups) {
    TStringList list;
    // CR LF, a lone CR and a lone LF each end one line, giving three. Reading back writes a single
    // LF after each line, the last included.
    list.SetText(QStringLiteral("a\r\nB\rc\n"));
    EXPECT_EQ(list.ToStringList(), (QStringList{"a", "B", "c"}));
    EXPECT_EQ(list.Text(), QStringLiteral("a\nB\nc\n"));
    EXPECT_EQ(list.CommaText(), QStringLiteral("a,B,c"));
    EXPECT_EQ(list.IndexOf(QStringLiteral("b")), 1) << "ignoring case";
    EXPECT_EQ(list.IndexOf(QStringLiteral("d")), -1);

    TStringList copy;
    copy.Assign(list);
    EXPECT_EQ(copy.ToStringList(), list.ToStringList());
    copy.SetText(QStringLiteral("\n"));
    EXPECT_EQ(copy.Count(), 1) << "one empty line";
    copy.SetText(QString());
    EXPECT_EQ(copy.Count(), 0);

    // With three strings, reading is valid for 0 to 2, and inserting at 5 would leave a gap.
    EXPECT_THROW(list.Strings(3), EStringListError);
    EXPECT_THROW(list.Insert(5, QString()), EStringListError);
    EXPECT_THROW(list.Delete(-1), EStringListError);
}
