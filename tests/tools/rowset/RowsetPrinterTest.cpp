/*
 * Pins down the exact text RowsetPrinter writes for small record sets built in memory. The TSV
 * test covers the form of each value type, the show test the field table and the column alignment,
 * and the last one the width count on which that alignment rests. Outputs are compared whole, so a
 * change of a single space shows up.
 */
#include "rowset/RowsetPrinter.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace data;
using rowset::RowsetPrinter;

namespace {

// Leaves size, precision, scale and flags at their defaults; tests that need them set them
// afterwards.
FieldDef field(const QString& name, FieldType type) {
    FieldDef def;
    def.name = name;
    def.type = type;
    return def;
}

// The parse result is dereferenced unchecked, so the text has to be a valid decimal.
Decimal decimal(const char16_t* text) {
    return *Decimal::parse(QStringView(text));
}

// A Timestamp is a Julian day plus the nanoseconds since midnight.
Timestamp at(int year, int month, int day, std::int64_t nanos = 0) {
    return Timestamp{QDate(year, month, day).toJulianDay(), nanos};
}

} // namespace

TEST(RowsetPrinter, TsvWritesEveryValueInItsCanonicalForm) {
    using T = FieldType;
    Recordset rs({field("L_BH", T::Integer), field("U", T::UnsignedLargeInt), field("EN_NLL", T::Numeric),
                  field("R8", T::Double), field("R4", T::Single), field("D_BEGIN", T::DateTime),
                  field("D", T::Date), field("B", T::Boolean), field("BIN", T::Binary),
                  field("VC_BZ", T::WideString)});
    struct Row {
        std::int64_t bh;
        std::uint64_t u;
        Decimal nll;
        double r8;
        float r4;
        Timestamp begin;
        Timestamp date;
        bool flag;
        QByteArray bin;
        QString text;
    };
    // The values sit at the edges of their types: the largest 64-bit unsigned number, trailing
    // zeros that must go (1234.5600 prints as 1234.56), a negative zero that keeps its sign, and
    // fractions of a second cut to the digits needed. 500'000'000 ns print as .5 and 123 ns as
    // .000000123.
    const Row rows[] = {
        {1, 18446744073709551615u, decimal(u"1234.5600"), 0.1, 0.1f, at(2024, 1, 31), at(2024, 2, 29), true,
         QByteArray("\x00\xff", 2), QStringLiteral("中国银行")},
        {-2, 0, decimal(u"-1.23"), 1e20, 3.5f, at(2024, 1, 31, 8LL * 3600 * 1'000'000'000 + 500'000'000),
         at(1899, 12, 30), false, QByteArray(), QStringLiteral("a\tb\r\nc\\d")},
        {0, 1, decimal(u"0.0000"), -123456789.125, -0.0f, at(2000, 1, 1, 123), at(9999, 12, 31), false,
         QByteArray("\x0a", 1), QString()},
    };
    for (const Row& row : rows) {
        const Bookmark b = rs.appendRow();
        rs.setInt(b, 0, row.bh);
        rs.setUInt(b, 1, row.u);
        rs.setDecimal(b, 2, row.nll);
        rs.setDouble(b, 3, row.r8);
        // Widening 0.1f to double gives 0.10000000149011612; the expected 0.1 shows that a Single
        // column is printed with the digits of a float.
        rs.setDouble(b, 4, row.r4);
        rs.setTimestamp(b, 5, row.begin);
        rs.setTimestamp(b, 6, row.date);
        rs.setBool(b, 7, row.flag);
        rs.setBytes(b, 8, row.bin);
        rs.setText(b, 9, row.text);
    }
    // Only unset fields print as \N. The empty QByteArray of the second row and the null QString
    // of the third come out as empty fields.
    rs.appendRow(); // all NULL

    std::ostringstream out;
    RowsetPrinter(rs).printTsv(out);
    EXPECT_EQ(
        out.str(),
        "L_BH\tU\tEN_NLL\tR8\tR4\tD_BEGIN\tD\tB\tBIN\tVC_BZ\n"
        "1\t18446744073709551615\t1234.56\t0.1\t0.1\t2024-01-31T00:00:00\t2024-02-29T00:00:"
        "00\tTrue\t00ff\t中国银行\n"
        "-2\t0\t-1.23\t1e+20\t3.5\t2024-01-31T08:00:00.5\t1899-12-30T00:00:00\tFalse\t\ta\\tb\\r\\nc\\\\d\n"
        "0\t1\t0\t-123456789.125\t-0\t2000-01-01T00:00:00.000000123\t9999-12-31T00:00:00\tFalse\t0a\t\n"
        "\\N\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\t\\N\n");
}

TEST(RowsetPrinter, ShowAlignsColumnsCountingWideCharactersTwice) {
    FieldDef key = field("L_BH", FieldType::Integer);
    key.key = true;
    key.nullable = false;
    FieldDef bank = field("VC_YH", FieldType::WideString);
    bank.size = 100;
    bank.xmlName = "c1";
    FieldDef rate = field("EN_NLL", FieldType::Numeric);
    rate.precision = 18;
    rate.scale = 4;
    Recordset rs({key, bank, rate});
    const Bookmark first = rs.appendRow();
    rs.setInt(first, 0, 1);
    rs.setText(first, 1, u"中国银行");
    // The column is six wide because of its heading EN_NLL, so 1.25 is padded by two on the left.
    rs.setDecimal(first, 2, decimal(u"1.2500"));
    const Bookmark second = rs.appendRow();
    rs.setInt(second, 0, 12);
    // The tab is printed as backslash and t, which makes this text five columns wide. The rate of
    // this row stays unset and prints as NULL, right-aligned like a number.
    rs.setText(second, 1, u"ab\tc");

    std::ostringstream out;
    RowsetPrinter(rs).printShow(out);
    EXPECT_EQ(out.str(), "Fields (3):\n"
                         "  #  Name    Type        Size  Precision  Scale  Flags\n"
                         "  1  L_BH    Integer        0          0      0  key\n"
                         "  2  VC_YH   WideString   100          0      0  nullable xml=c1\n"
                         "  3  EN_NLL  Numeric        0         18      4  nullable\n"
                         "\n"
                         "L_BH  VC_YH     EN_NLL\n"
                         "----  --------  ------\n"
                         "   1  中国银行    1.25\n"
                         "  12  ab\\tc       NULL\n"
                         "(2 rows)\n");
}

TEST(RowsetPrinter, DisplayWidthOfTexts) {
    // Width is neither bytes nor code points: the euro sign has three bytes and one column, 中国 six
    // bytes and four columns, and e with its combining accent two code points and one column.
    const std::pair<const char*, int> cases[] = {
        {"", 0},  {"abc", 3}, {"中国", 4}, {"한글", 4}, {"e\xCC\x81", 1}, // e and a combining accent
        {"😀", 2}, {"ａ", 2},  {"€", 1},    {"\xFF", 1},                   // an invalid byte counts one
    };
    for (const auto& [text, width] : cases) {
        EXPECT_EQ(RowsetPrinter::displayWidth(text), width) << text;
    }
}
