/*
 * Checks that the writer, which appends rows and puts values without naming a row, stores the same
 * as the checked setters of the record set. A table pairs a put with a setter for each kind of
 * storage, and both results are read back and compared. Further tests overwrite values in a
 * selected row and try values, rows and record sets the writer must refuse. A row has to be
 * appended or selected before a put, because the put goes to the row the writer stands on.
 */
#include "recordset/RowWriter.h"

#include <QDate>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

using namespace data;

namespace {

FieldDef fieldOf(FieldType type) {
    FieldDef field;
    field.name = "F";
    field.type = type;
    return field;
}

Recordset oneColumn(FieldType type) {
    return Recordset(QList<FieldDef>{fieldOf(type)});
}

// 10^18 times 10^12 is 10^30, which no integer literal can express. The cast comes first so that
// the product is computed in the wide type and not in 64 bits. With scale 2 the value is 10^28.
const Decimal wide(Decimal::Unscaled(1'000'000'000'000'000'000) * 1'000'000'000'000, 2); // beyond 64 bits

// Both functions must write the same value to column 0. They differ in how the row is found: put
// uses the writer's current row, set is told the row.
struct Case {
    const char* name;
    FieldType type;
    std::function<void(RowWriter&)> put;           // the fast path
    std::function<bool(Recordset&, Bookmark)> set; // the checked setter with the same value
};

// Every storage class: a value put by the writer reads back exactly as the setter stores it.
const Case cases[] = {
    {"int", FieldType::Integer, [](RowWriter& w) { w.putInt(0, -42); },
     [](Recordset& rs, Bookmark r) { return rs.setInt(r, 0, -42); }},
    {"largest int", FieldType::LargeInt, [](RowWriter& w) { w.putInt(0, INT64_MIN); },
     [](Recordset& rs, Bookmark r) { return rs.setInt(r, 0, INT64_MIN); }},
    {"unsigned", FieldType::UnsignedLargeInt, [](RowWriter& w) { w.putUInt(0, UINT64_MAX); },
     [](Recordset& rs, Bookmark r) { return rs.setUInt(r, 0, UINT64_MAX); }},
    {"double", FieldType::Double, [](RowWriter& w) { w.putDouble(0, 0.1); },
     [](Recordset& rs, Bookmark r) { return rs.setDouble(r, 0, 0.1); }},
    {"decimal", FieldType::Numeric, [](RowWriter& w) { w.putDecimal(0, Decimal(-1234, 2)); },
     [](Recordset& rs, Bookmark r) { return rs.setDecimal(r, 0, Decimal(-1234, 2)); }},
    {"wide decimal", FieldType::Numeric, [](RowWriter& w) { w.putDecimal(0, wide); },
     [](Recordset& rs, Bookmark r) { return rs.setDecimal(r, 0, wide); }},
    {"timestamp", FieldType::DateTime,
     [](RowWriter& w) {
         // The second number is nanoseconds within the day: 123,456,789,000 is 2 minutes and
         // 3.456789 seconds.
         w.putTimestamp(0, {2460000, 123'456'789'000});
     },
     [](Recordset& rs, Bookmark r) {
         return rs.setTimestamp(r, 0, {2460000, 123'456'789'000});
     }},
    {"date", FieldType::Date,
     [](RowWriter& w) { w.putTimestamp(0, Timestamp::fromDate(QDate(2024, 2, 29))); },
     [](Recordset& rs, Bookmark r) {
         // A Date column takes the same timestamp calls as DateTime, here with a leap day.
         return rs.setTimestamp(r, 0, Timestamp::fromDate(QDate(2024, 2, 29)));
     }},
    {"text", FieldType::WideString, [](RowWriter& w) { w.putText(0, u"银行 \t'&'"); },
     [](Recordset& rs, Bookmark r) { return rs.setText(r, 0, u"银行 \t'&'"); }},
    {"empty text", FieldType::WideString, [](RowWriter& w) { w.putText(0, u""); },
     [](Recordset& rs, Bookmark r) { return rs.setText(r, 0, u""); }},
    {"filled text", FieldType::String,
     [](RowWriter& w) { w.putTextFilled(0, 10, [](char16_t* out) { return std::copy_n(u"abc", 3, out); }); },
     [](Recordset& rs, Bookmark r) { return rs.setText(r, 0, u"abc"); }},
    {"long filled text", FieldType::WideString,
     [](RowWriter& w) {
         // 40,000 is only the room offered to the callback, which must not write beyond it. The
         // stored length comes from the returned end pointer, so the text has 30,000 characters.
         w.putTextFilled(0, 40'000, [](char16_t* out) { return std::fill_n(out, 30'000, u'x'); });
     },
     [](Recordset& rs, Bookmark r) { return rs.setText(r, 0, QString(30'000, u'x')); }},
    {"true", FieldType::Boolean, [](RowWriter& w) { w.putBool(0, true); },
     [](Recordset& rs, Bookmark r) { return rs.setBool(r, 0, true); }},
    {"bytes", FieldType::Binary, [](RowWriter& w) { w.putBytes(0, QByteArrayView("\0\xff", 2)); },
     [](Recordset& rs, Bookmark r) { return rs.setBytes(r, 0, QByteArray("\0\xff", 2)); }},
};

} // namespace

TEST(RowWriter, StoresEveryStorageClassAsTheSettersDo) {
    for (const Case& c : cases) {
        // Adds the case name to any failure below, which would otherwise not show which entry of
        // the table failed.
        SCOPED_TRACE(c.name);
        Recordset fast = oneColumn(c.type);
        RowWriter writer(fast);
        // Two rows, so that the value lands in the row the writer stands on and nowhere else.
        writer.appendRow();
        const Bookmark row = writer.appendRow();
        c.put(writer);
        // Built with the same two rows, so that the value is at the same bookmark in both record
        // sets.
        Recordset checked = oneColumn(c.type);
        checked.appendRow();
        ASSERT_TRUE(c.set(checked, checked.appendRow()));
        // The row before must still be NULL, or the put went to the wrong place.
        EXPECT_TRUE(fast.isNull(0, 0));
        ASSERT_FALSE(fast.isNull(row, 0));
        EXPECT_EQ(fast.valueAt(row, 0), checked.valueAt(row, 0));
        EXPECT_EQ(fast.RecordCount(), 2);
        EXPECT_EQ(fast.Bookmark(), 0); // a freshly built record set stands on its first row
    }
}

TEST(RowWriter, ReplacesAValueInARowItSelects) {
    Recordset rs = oneColumn(FieldType::Numeric);
    RowWriter writer(rs);
    const Bookmark row = writer.appendRow();
    writer.putDecimal(0, wide);
    // Selecting an existing row lets later puts replace its values instead of adding a row.
    writer.selectRow(row);
    writer.putDecimal(0, Decimal(5, 1)); // a narrow value replaces the wide one
    EXPECT_EQ(rs.decimalAt(row, 0), Decimal(5, 1));
    // Going back to the wide value, and then to NULL, checks that nothing of the earlier value
    // shows through after a change of size.
    writer.putDecimal(0, wide);
    EXPECT_EQ(rs.decimalAt(row, 0), wide);
    writer.putNull(0);
    EXPECT_TRUE(rs.isNull(row, 0));
}

TEST(RowWriter, RefusesWhatTheColumnCannotHold) {
    Recordset rs = oneColumn(FieldType::DateTime);
    RowWriter writer(rs);
    const Bookmark row = writer.appendRow();
    // The time part must be below nanosPerDay, so this is the first value out of range. The next
    // call has a valid time but a day of 2^40. Both return false and leave the column NULL.
    EXPECT_FALSE(writer.putTimestamp(0, {2460000, Timestamp::nanosPerDay}));
    EXPECT_FALSE(writer.putTimestamp(0, {std::int64_t(1) << 40, 0}));
    EXPECT_TRUE(rs.isNull(row, 0));
    // With one row the only valid bookmark is 0, so this tries the values just outside on both
    // sides. A bad row throws, whereas a bad value returns false.
    EXPECT_THROW(writer.selectRow(row + 1), std::out_of_range);
    EXPECT_THROW(writer.selectRow(-1), std::out_of_range);
    const auto readOnly = rs.Clone(true);
    // A read-only record set is refused when the writer is built, before any put. The braces
    // matter: with round brackets the statement would declare a pointer named readOnly and
    // construct nothing.
    EXPECT_THROW(RowWriter{*readOnly}, std::logic_error);
}
