/*
 * Drives the cell storage of Recordset through its typed setters and getters. Each test builds a
 * recordset from field definitions, appends rows and then addresses a cell by the Bookmark from
 * appendRow and a field index. Setters report by their bool result whether a value was taken,
 * while a row or field that does not exist throws. The last two tests store enough text, and long
 * enough text, to pass the limits of a chunk and of a text reference.
 */
#include "platform/recordset/RecordsetTestRows.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace data;

TEST(RecordsetStorage, FreshRowsAreNullAndSettersFillTypedCells) {
    // The position of a field in this list is the index used in the calls below, so a new field
    // belongs at the end.
    Recordset rs({fieldDef("L_BH", FieldType::Integer), fieldDef("EN_NLL", FieldType::Numeric, 0, 4),
                  fieldDef("VC_YH", FieldType::WideString), fieldDef("D_BEGIN", FieldType::Date),
                  fieldDef("R", FieldType::Double), fieldDef("B", FieldType::Boolean),
                  fieldDef("BIN", FieldType::Binary), fieldDef("U", FieldType::UnsignedLargeInt)});
    const Bookmark row = rs.appendRow();
    // Checked before the setters run, because a cell that started as 0 or empty text instead of
    // null would go unnoticed afterwards.
    for (int f = 0; f < rs.fieldCount(); ++f)
        EXPECT_TRUE(rs.isNull(row, f)) << f;
    EXPECT_TRUE(rs.setInt(row, 0, 42));
    EXPECT_TRUE(rs.setDecimal(row, 1, *Decimal::parse(u"-1.2300")));
    EXPECT_TRUE(rs.setText(row, 2, u"中国银行"));
    EXPECT_TRUE(rs.setTimestamp(row, 3, Timestamp::fromDate(QDate(2024, 2, 29))));
    EXPECT_TRUE(rs.setDouble(row, 4, 0.1));
    EXPECT_TRUE(rs.setBool(row, 5, true));
    // The length 2 has to be given: the data begins with a zero byte, and QByteArray would
    // otherwise stop there and be empty.
    EXPECT_TRUE(rs.setBytes(row, 6, QByteArray("\x00\xff", 2)));
    // The largest unsigned 64-bit value, which a signed 64-bit cell could not hold.
    EXPECT_TRUE(rs.setUInt(row, 7, 18446744073709551615ull));

    EXPECT_EQ(rs.intAt(row, 0), 42);
    EXPECT_EQ(rs.decimalAt(row, 1).toFixed(4), "-1.2300");
    EXPECT_EQ(rs.textAt(row, 2), u"中国银行");
    EXPECT_EQ(rs.timestampAt(row, 3).date(), QDate(2024, 2, 29));
    EXPECT_EQ(rs.doubleAt(row, 4), 0.1);
    EXPECT_TRUE(rs.boolAt(row, 5));
    EXPECT_EQ(rs.bytesAt(row, 6), QByteArray("\x00\xff", 2));
    EXPECT_EQ(rs.uintAt(row, 7), 18446744073709551615ull);

    EXPECT_EQ(rs.valueAt(row, 0), QVariant(42));
    // Set as -1.2300 and equal to -1.23: trailing zeros make no difference when decimals are
    // compared.
    EXPECT_EQ(rs.valueAt(row, 1).value<Decimal>(), *Decimal::parse(u"-1.23"));
    // With the third argument true the decimal is expected as a double.
    EXPECT_EQ(rs.valueAt(row, 1, true), QVariant(-1.23));
    EXPECT_EQ(rs.valueAt(row, 3), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(rs.valueAt(row, 2), QVariant(QStringLiteral("中国银行")));
}

TEST(RecordsetStorage, NullAndEmptyTextAreDifferent) {
    Recordset rs({fieldDef("A", FieldType::WideString)});
    const Bookmark empty = rs.appendRow();
    const Bookmark null = rs.appendRow();
    rs.setText(empty, 0, u"");
    EXPECT_FALSE(rs.isNull(empty, 0));
    EXPECT_TRUE(rs.isNull(null, 0));
    EXPECT_EQ(rs.valueAt(empty, 0), QVariant(QString("")));
    // Null comes out as a QVariant holding nullptr, not as a default-constructed one.
    EXPECT_EQ(rs.valueAt(null, 0).metaType().id(), QMetaType::Nullptr);
    rs.setText(null, 0, u"x");
    // A cell that has held text must return to null, not to empty text.
    rs.setNull(null, 0);
    EXPECT_TRUE(rs.isNull(null, 0));
}

TEST(RecordsetStorage, ConversionsBetweenClassesAndRefusals) {
    Recordset rs({fieldDef("I", FieldType::Integer), fieldDef("N", FieldType::Numeric, 0, 2),
                  fieldDef("T", FieldType::WideString), fieldDef("D", FieldType::DateTime),
                  fieldDef("B", FieldType::Boolean)});
    const Bookmark row = rs.appendRow();
    // Blanks around a number are accepted, but trailing letters and a fraction are refused for an
    // Integer field; 1.5 is not rounded.
    EXPECT_TRUE(rs.setText(row, 0, u" 12 "));
    EXPECT_EQ(rs.intAt(row, 0), 12);
    EXPECT_FALSE(rs.setText(row, 0, u"12x"));
    EXPECT_EQ(rs.intAt(row, 0), 12) << "a refused value leaves the cell";
    EXPECT_FALSE(rs.setText(row, 0, u"1.5"));
    EXPECT_TRUE(rs.setText(row, 1, u".05"));
    EXPECT_EQ(rs.decimalAt(row, 1).toString(), "0.05");
    EXPECT_TRUE(rs.setDouble(row, 1, 0.1));
    EXPECT_EQ(rs.decimalAt(row, 1).toString(), "0.1")
        << "the shortest text of the double, not its binary expansion";
    EXPECT_TRUE(rs.setInt(row, 2, -7));
    EXPECT_EQ(rs.textAt(row, 2), u"-7");
    EXPECT_TRUE(rs.setText(row, 3, u"2024-01-31T10:20:30.5"));
    EXPECT_EQ(rs.timestampAt(row, 3).toString(), "2024-01-31T10:20:30.5");
    EXPECT_FALSE(rs.setText(row, 3, u"31/01/2024"));
    // A plain number is not taken as a day count by a DateTime field.
    EXPECT_FALSE(rs.setInt(row, 3, 5));
    EXPECT_TRUE(rs.setText(row, 4, u"true"));
    EXPECT_TRUE(rs.boolAt(row, 4));
    EXPECT_TRUE(rs.setValue(row, 0, QVariant::fromValue(nullptr)));
    EXPECT_TRUE(rs.isNull(row, 0));
    EXPECT_TRUE(rs.setValue(row, 1, QVariant::fromValue(*Decimal::parse(u"12345678901234567890123.45"))));
    EXPECT_EQ(rs.decimalAt(row, 1).toString(), "12345678901234567890123.45")
        << "beyond 64 bits, kept exactly";
    EXPECT_TRUE(rs.setValue(row, 3, QVariant(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)))));
    EXPECT_EQ(rs.valueAt(row, 3), QVariant(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9))));
}

TEST(RecordsetStorage, BadRowsAndFieldsThrowAndFieldsAreFoundIgnoringCase) {
    Recordset rs({fieldDef("L_ZTBH", FieldType::Integer)});
    // No row exists yet, so even bookmark 0 is out of range.
    EXPECT_THROW(rs.setInt(0, 0, 1), std::out_of_range);
    const Bookmark row = rs.appendRow();
    EXPECT_THROW(rs.intAt(row, 1), std::out_of_range);
    EXPECT_THROW(rs.intAt(row + 1, 0), std::out_of_range);
    EXPECT_THROW(rs.field(-1), std::out_of_range);
    EXPECT_EQ(rs.fieldIndex(u"l_ztbh"), 0);
    // Only case is ignored: the trailing blank makes this another name, and an unknown name gives
    // -1 instead of throwing.
    EXPECT_EQ(rs.fieldIndex(u"L_ZTBH "), -1);
}

TEST(RecordsetStorage, ManyTextsSurviveStoreGrowth) {
    Recordset rs({fieldDef("T", FieldType::WideString)});
    // Lengths vary with i: row 997 gets 27 copies of one character (997 % 97) followed by "997",
    // so a mixed-up or overwritten text shows.
    for (int i = 0; i < 20000; ++i)
        rs.setText(rs.appendRow(), 0, QString(i % 97, QChar(u'甲' + i % 50)) + QString::number(i));
    const QString big(70000, u'x'); // longer than a chunk
    const Bookmark last = rs.appendRow();
    rs.setText(last, 0, big);
    // Uses i itself as the bookmark, which relies on appendRow numbering rows from 0 in order.
    for (int i = 0; i < 20000; i += 997)
        EXPECT_EQ(rs.textAt(i, 0), QString(i % 97, QChar(u'甲' + i % 50)) + QString::number(i));
    EXPECT_EQ(rs.textAt(last, 0), big);
}

TEST(RecordsetStorage, TextLongerThanTheReferenceLengthField) {
    Recordset rs({fieldDef("T", FieldType::WideString)});
    const QString huge((1 << 24) + 3, u'字'); // the length no longer fits the 24 bits of a reference
    const Bookmark row = rs.appendRow();
    rs.setText(row, 0, huge);
    // A text stored after the huge one shows that the huge one left the store usable.
    const Bookmark next = rs.appendRow();
    rs.setText(next, 0, u"after");
    // A length cut to 24 bits would come back as 3, since 16777219 - 16777216 = 3.
    EXPECT_EQ(rs.textAt(row, 0).size(), huge.size());
    EXPECT_EQ(rs.textAt(row, 0), huge);
    EXPECT_EQ(rs.textAt(next, 0), u"after");
}
