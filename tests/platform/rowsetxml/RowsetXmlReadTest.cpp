/*
 * Checks how RowsetXml::read turns ADO-style XML into a Recordset, and how it refuses text it
 * can't read. The tests put together a text from column definitions and z:row elements, hand it to
 * the reader as bytes in most cases, and compare the cells, taken out as text, with the expected
 * rows. A read gives either a recordset or an error message, so the recordset pointer is checked
 * before it is dereferenced. The broader tests run over tables of cases and stop at truncated and
 * damaged input. They share only the small helpers below and no state, so they can run in any
 * order.
 */
#include "platform/rowsetxml/InlineRowset.h"
#include "platform/rowsetxml/RecordsetText.h"
#include "rowsetxml/RowsetXml.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace data;

namespace {

// Takes a std::string, not a C string, so that the text can hold NUL bytes and bytes that are no
// UTF-8.
RowsetXml::ReadResult readText(const std::string& text) {
    return RowsetXml::read(bytesOf(text));
}

// Uses EXPECT because a fatal gtest assertion can't stand in a function that returns a value.
// After a failed read it returns no rows, so the caller's comparison fails as well instead of
// dereferencing a null recordset.
Rows rowsRead(const std::string& text) {
    const RowsetXml::ReadResult result = readText(text);
    EXPECT_TRUE(result.recordset) << result.error.toStdString();
    return result.recordset ? rowsOf(*result.recordset) : Rows{};
}

// The attributes go in exactly as given, with no escaping: quotes, references and raw control
// characters are up to the caller.
std::string row(const std::string& attributes) {
    return "\t<z:row " + attributes + "/>\n";
}

// One column type with several values. values and expected are paired by index, so expected must
// be at least as long as values.
struct ValueCase {
    // Shown in the trace of a failure, to tell which case it was.
    const char* what;
    // Attributes that describe the column's type, passed on to adoColumn; empty for a column
    // without a type.
    std::string datatype;
    std::vector<std::string> values; // attribute texts as they stand in the XML
    // The cells as rowsOf shows them, which is a normalised form: '+5' is expected as 5 and '.5'
    // as 0.5.
    std::vector<Cell> expected;
};

} // namespace

TEST(RowsetXmlRead, ValuesInEveryFormTheFormatAllows) {
    // Some expected values need a word. A single '0.1' is rounded to the nearest float and shown
    // as a double, hence 0.10000000149011612. A time without a date lies on 1899-12-30. In the
    // last case each byte that can't be part of a character gives its own U+FFFD: the encoded
    // surrogate ED A0 80 gives three, the cut-off E4 B8 gives two. The literal after \xFF is split
    // because the hex escape would otherwise take in the 'b'.
    const ValueCase cases[] = {
        {"integers", "dt:type='int'", {"+5", " 7 ", "-2147483648"}, {"5", "7", "-2147483648"}},
        {"integer ranges", "dt:type='i1'", {"-128", "127"}, {"-128", "127"}},
        {"unsigned", "dt:type='ui1'", {"0", "255"}, {"0", "255"}},
        {"64 bits", "dt:type='i8'", {"-9223372036854775808"}, {"-9223372036854775808"}},
        {"unsigned 64 bits", "dt:type='ui8'", {"18446744073709551615"}, {"18446744073709551615"}},
        {"doubles",
         "dt:type='float'",
         {"1E+20", "-INF", ".5", "3.1415899999999999"},
         {"1e+20", "-inf", "0.5", "3.1415899999999999"}},
        {"singles keep single precision", "dt:type='r4'", {"0.1"}, {"0.10000000149011612"}},
        {"decimals without leading zero",
         "dt:type='number' rs:dbtype='numeric' rs:precision='9' rs:scale='2'",
         {".00", "-.25", "+3", "1234567.89"},
         {"0", "-0.25", "3", "1234567.89"}},
        {"decimals beyond a double",
         "dt:type='number' rs:dbtype='decimal' rs:precision='38' rs:scale='10'",
         {"1234567890123456789012345678.0123456789"},
         {"1234567890123456789012345678.0123456789"}},
        {"currency limits",
         "dt:type='number' rs:dbtype='currency'",
         {"-922337203685477.5808", "922337203685477.5807"},
         {"-922337203685477.5808", "922337203685477.5807"}},
        {"plain number", "dt:type='number'", {"0.000000000001"}, {"0.000000000001"}},
        {"booleans",
         "dt:type='boolean'",
         {"True", "false", "1", "0", "-1"},
         {"True", "False", "True", "False", "True"}},
        {"timestamps",
         "dt:type='dateTime' rs:dbtype='timestamp'",
         {"2024-01-31T23:59:59.123456789", "2024-01-31T00:00:00Z", "2024-02-29", "2024-02-29 08:00:00.5"},
         {"2024-01-31T23:59:59.123456789", "2024-01-31T00:00:00", "2024-02-29T00:00:00",
          "2024-02-29T08:00:00.5"}},
        {"dates", "dt:type='date'", {"2024-01-31"}, {"2024-01-31T00:00:00"}},
        {"times", "dt:type='time'", {"12:34:56"}, {"1899-12-30T12:34:56"}},
        {"binary with line breaks", "dt:type='bin.hex'", {"00 0a\r\n\tFF", ""}, {"000aff", ""}},
        {"texts as they stand",
         "dt:type='string'",
         {"a\tb\r\nc", "&#x9;&#xd;&#xa;", "\x01\x1f", "&#x1;", "  two  ", "中国银行&#x26;"},
         {"a\tb\r\nc", "\t\r\n", "\x01\x1f", "\x01", "  two  ", "中国银行&"}},
        {"no type is a text", "", {"12"}, {"12"}},
        {"bytes that are no UTF-8 become U+FFFD",
         "dt:type='string'",
         {"a\xFF"
          "b",
          "\xED\xA0\x80", "\xC0\xAF", "\xE4\xB8", "\xF0\x9F\x98\x80"},
         {"a\uFFFD"
          "b",
          "\uFFFD\uFFFD\uFFFD", "\uFFFD\uFFFD", "\uFFFD\uFFFD", "😀"}},
    };
    // Each case becomes one record set with a single column V and one row per value, so a wrong
    // value shows up beside its neighbours.
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string rows;
        Rows expected;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // The value stands between apostrophes, so a case can't contain a raw apostrophe.
            rows += row("V='" + c.values[i] + "'");
            expected.push_back({c.expected[i]});
        }
        EXPECT_EQ(rowsRead(adoRowset(adoColumn("V", c.datatype), rows)), expected);
    }
}

// Checks the column type as well as the value, since a wrong type could still give the same cell
// text.
TEST(RowsetXmlRead, TypeNamesOfOtherWritersReadAsTheNearestColumnType) {
    struct Case {
        std::string datatype;
        FieldType type;
        std::string value;
        Cell expected;
    };
    // Offsets are taken off to get UTC: 01:02:03+09:30 on 12 June is 15:32:03 on 11 June. A time
    // alone has no day to move to, so it wraps: 23:00:00-01:00 would be 24:00 and is expected as
    // 00:00:00 on the same 1899-12-30. In base64, 'AAr/' stands for the bytes 00 0a ff, and the
    // line break and space after it are skipped. '3q0' holds 18 bits, of which the first 16 give
    // de ad.
    const Case cases[] = {
        {"dt:type='bin.base64'", FieldType::Binary, "AAr/\r\n 3q2+7w==", "000affdeadbeef"},
        {"dt:type='bin.base64'", FieldType::Binary, "3q0", "dead"}, // padding left out
        {"dt:type='dateTime.tz'", FieldType::DateTime, "2026-06-12T01:02:03+09:30", "2026-06-11T15:32:03"},
        {"dt:type='dateTime.tz'", FieldType::DateTime, "2026-12-31T23:30:00.5-05:00",
         "2027-01-01T04:30:00.5"},
        {"dt:type='dateTime.tz'", FieldType::DateTime, "2026-06-12T01:02:03Z", "2026-06-12T01:02:03"},
        {"dt:type='time.tz'", FieldType::Time, "01:02:03+09:30", "1899-12-30T15:32:03"},
        {"dt:type='time.tz'", FieldType::Time, "23:00:00-01:00", "1899-12-30T00:00:00"},
        {"dt:type='fixed.14.4'", FieldType::Currency, "-12345678901234.5678", "-12345678901234.5678"},
        {"dt:type='currency'", FieldType::Currency, "1.2345", "1.2345"},
        {"dt:type='numeric' rs:precision='10' rs:scale='2'", FieldType::Numeric, "-.25", "-0.25"},
        {"dt:type='char'", FieldType::WideString, "中", "中"},
        {"dt:type='char' rs:dbtype='str'", FieldType::String, "a", "a"},
        {"dt:type='uri'", FieldType::WideString, "urn:x", "urn:x"},
        {"dt:type='variant'", FieldType::WideString, "12", "12"},
        {"dt:type='empty'", FieldType::WideString, "", ""},
        {"dt:type='error'", FieldType::Integer, "-2147352572", "-2147352572"},
        {"dt:type='DATETIME' rs:dbtype='VariantDate'", FieldType::DateTime, "2024-01-31",
         "2024-01-31T00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.datatype + " " + c.value);
        const RowsetXml::ReadResult result =
            readText(adoRowset(adoColumn("V", c.datatype), row("V='" + c.value + "'")));
        // Fatal, because the next lines dereference the recordset; a failure here ends the test
        // and skips the remaining cases.
        ASSERT_TRUE(result.recordset) << result.error.toStdString();
        EXPECT_EQ(result.recordset->field(0).type, c.type);
        EXPECT_EQ(rowsOf(*result.recordset), Rows{{c.expected}});
    }
    // In turn: one digit, which has only 6 bits and can't fill a byte; the same digit padded to
    // four; a digit after the padding; a character outside the base64 alphabet.
    for (const char* bad : {"A", "A===", "AB=C", "A!B="}) {
        const RowsetXml::ReadResult result =
            readText(adoRowset(adoColumn("B", "dt:type='bin.base64'"), row(std::string("B='") + bad + "'")));
        // Only the part of the message after the value is compared, so one check serves all the
        // texts.
        EXPECT_NE(result.error.toStdString().find("of column 'B' is not base64 binary"), std::string::npos)
            << bad << ": " << result.error.toStdString();
    }
    // An offset needs two digits for the hours, and minutes too: '+9:30' and '+09' are refused.
    // The third text has an offset of 24 hours and no date.
    for (const char* bad : {"2026-06-12T01:02:03+9:30", "2026-06-12T01:02:03+09", "01:02:03+24:00"}) {
        const RowsetXml::ReadResult result =
            readText(adoRowset(adoColumn("D", "dt:type='dateTime.tz'"), row(std::string("D='") + bad + "'")));
        EXPECT_NE(result.error.toStdString().find("of column 'D' is not a date and time"), std::string::npos)
            << bad << ": " << result.error.toStdString();
    }
}

// ADO writes NUL and the other control characters raw inside attribute values: they are kept, on the
// scanned path, in pending changes (the long way), in names, and as references to NUL.
TEST(RowsetXmlRead, NulAndControlCharactersInValuesAreKept) {
    using namespace std::string_literals;
    // The s suffix keeps the whole literal: without it the conversion to std::string would stop at
    // the first \0 and cut the text short.
    const std::string columns = adoColumn("ID", "dt:type='int'") +
                                "\t\t<s:AttributeType name='T' rs:name='a\0b' rs:basetable='t\0'>"
                                "<s:datatype dt:type='string'/></s:AttributeType>\n"s;
    // Row 1 has a NUL as its whole value. Row 2 mixes raw control characters with the reference
    // &#0;, which must give the same character as a raw NUL. Row 3 sits in rs:insert.
    const std::string rows = row("ID='1' T='\0'"s) + row("ID='2' T='x\0\x01\x1f&#0;y'"s) + "\t<rs:insert>"s +
                             row("ID='3' T='\0\0'"s) + "</rs:insert>\n";
    const RowsetXml::ReadResult result = readText(adoRowset(columns, rows));
    ASSERT_TRUE(result.recordset) << result.error.toStdString();
    // The name and the base table are compared at full length, so a NUL in the middle or at the
    // end must not cut them short.
    EXPECT_EQ(result.recordset->field(1).name, QString::fromStdString("a\0b"s));
    EXPECT_EQ(result.recordset->field(1).baseTable, QString::fromStdString("t\0"s));
    EXPECT_EQ(rowsOf(*result.recordset), (Rows{{"1", "\0"s}, {"2", "x\0\x01\x1f\0y"s}, {"3", "\0\0"s}}));

    // Writes the recordset and reads it again, which shows that the writer too gives NUL a form
    // the reader takes back unchanged.
    const RowsetXml::ReadResult again = RowsetXml::read(RowsetXml::write(*result.recordset));
    ASSERT_TRUE(again.recordset) << again.error.toStdString();
    EXPECT_EQ(rowsOf(*again.recordset), rowsOf(*result.recordset));

    // Here the NUL stands in the markup, before the attribute name T, and not in a value. That is
    // an error with its own message.
    const RowsetXml::ReadResult inName = readText(adoRowset(columns, "\t<z:row ID='1' \0T='x'/>\n"s));
    EXPECT_NE(inName.error.toStdString().find("a NUL character in the name of an attribute"),
              std::string::npos)
        << inName.error.toStdString();
}

// A pending change is applied while reading: an update shows its new values, a deleted row is left
// out and an inserted row counts like any other.
TEST(RowsetXmlRead, PendingChangesShowWhatTheRecordsetHoldsNow) {
    const std::string columns = adoColumn("ID", "dt:type='int'") + adoColumn("NAME", "dt:type='string'") +
                                adoColumn("AMOUNT", "dt:type='number' rs:dbtype='currency'");
    // Row 1 is the original overlaid with the changed row: ID isn't repeated and stays 1, NAME
    // becomes 'new', and AMOUNT goes from 1.5 to NULL through rs:forcenull. The name UNKNOWN in
    // that list matches no column and has no effect. In the inserted row rs:forcenull wins over
    // NAME='', so the cell is NULL and not an empty text.
    const std::string data = "\t<rs:update>\n\t\t<rs:original>\n" + row("ID='1' NAME='old' AMOUNT='1.5'") +
                             "\t\t</rs:original>\n" + row("NAME='new' rs:forcenull='AMOUNT UNKNOWN'") +
                             "\t</rs:update>\n" + row("ID='2' NAME='kept'") + "\t<rs:delete>\n" +
                             row("ID='3' NAME='gone'") + "\t</rs:delete>\n\t<rs:insert>\n" +
                             row("ID='4' NAME='' AMOUNT='-0.0001' rs:forcenull='NAME'") + "\t</rs:insert>\n";
    // Row 2 has no AMOUNT attribute, which also reads as NULL. Row 3 was deleted and is missing.
    const Rows expected = {{"1", "new", NUL}, {"2", "kept", NUL}, {"4", NUL, "-0.0001"}};
    EXPECT_EQ(rowsRead(adoRowset(columns, data)), expected);
}

TEST(RowsetXmlRead, NamespacesAreMatchedByUriNotPrefix) {
    // The usual prefixes are swapped on purpose: 's' belongs to a foreign namespace, so its Schema
    // element must be passed over in favour of a:Schema. The schema URI is in lower case here, so
    // letter case must not matter in the match. Rows appear once with the prefix 'r' and once
    // through a default namespace.
    std::string text = "<xml xmlns:a='uuid:bdc6e3f0-6da3-11d1-a2a3-00aa00c14882' "
                       "xmlns:b='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'"
                       " xmlns:c='urn:schemas-microsoft-com:rowset' xmlns:s='urn:other'>"
                       "<s:Schema/><a:Schema id='RowsetSchema'><a:ElementType name='row' content='eltOnly'>"
                       "<a:AttributeType name='ID'><a:datatype b:type='int'/></a:AttributeType>"
                       "</a:ElementType></a:Schema>"
                       "<c:data><r:row xmlns:r='#RowsetSchema' ID='1'/><c:insert><row xmlns='#RowsetSchema' "
                       "ID='2'/></c:insert>"
                       "<z:row xmlns:z='urn:not-rows' ID='9'/></c:data></xml>";
    const RowsetXml::ReadResult result = readText(text);
    ASSERT_FALSE(result.recordset); // z:row in another namespace is no row
    EXPECT_TRUE(result.error.contains("unexpected element <z:row> in rs:data")) << result.error.toStdString();

    // Cuts out the foreign row, from its start up to the closing tag of the data element. The rest
    // must then read as two rows, one plain and one inserted.
    text.replace(text.find("<z:row"), text.find("</c:data>") - text.find("<z:row"), "");
    const Rows expected = {{"1"}, {"2"}};
    EXPECT_EQ(rowsRead(text), expected);
}

TEST(RowsetXmlRead, Utf16WithAByteOrderMarkAndTheOtherTextForms) {
    // The last character lies outside the basic plane: four bytes in UTF-8 and a surrogate pair in
    // UTF-16, so each decoder has to handle its longest form.
    const std::string text =
        adoRowset(adoColumn("VC_YH", "dt:type='string'"), row("VC_YH='中国工商银行 𠀀'"));
    const Rows expected = {{"中国工商银行 𠀀"}};
    const QString utf16 = QString::fromStdString(text);
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        // QStringEncoder puts out a byte order mark only when asked with WriteBom.
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        const RowsetXml::ReadResult result = RowsetXml::read(QByteArray(encoder.encode(utf16)));
        ASSERT_TRUE(result.recordset) << result.error.toStdString();
        EXPECT_EQ(rowsOf(*result.recordset), expected);
    }
    // The three bytes are the UTF-8 byte order mark, which must be skipped and not taken for text
    // before the root element.
    const RowsetXml::ReadResult withUtf8Mark = RowsetXml::read("\xEF\xBB\xBF" + bytesOf(text));
    ASSERT_TRUE(withUtf8Mark.recordset) << withUtf8Mark.error.toStdString();
    EXPECT_EQ(rowsOf(*withUtf8Mark.recordset), expected);
    // A QString is already decoded, so this read has neither a mark nor an encoding to find out.
    const RowsetXml::ReadResult fromString = RowsetXml::read(utf16);
    ASSERT_TRUE(fromString.recordset) << fromString.error.toStdString();
    EXPECT_EQ(rowsOf(*fromString.recordset), expected);
}

TEST(RowsetXmlRead, FieldsCarryTheirFlags) {
    // The two columns use both places for the type attributes: the first has them in a child
    // s:datatype, the second on s:AttributeType itself.
    const std::string columns =
        "\t\t<s:AttributeType name='L_BH' rs:number='1' rs:keycolumn='true' rs:autoincrement='true' "
        "rs:writeunknown='true'"
        " rs:basetable='T_YHCKJX' rs:basecolumn='L_BH'>\n\t\t\t<s:datatype dt:type='int' dt:maxLength='4'"
        " rs:precision='10' rs:fixedlength='true' rs:maybenull='false'/>\n\t\t</s:AttributeType>\n"
        "\t\t<s:AttributeType name='HIDDEN' rs:hidden='true' dt:type='string' rs:dbtype='str' "
        "dt:maxLength='2147483647'"
        " rs:long='true' rs:maybenull='true'/>\n";
    const RowsetXml::ReadResult result = readText(adoRowset(columns, ""));
    ASSERT_TRUE(result.recordset) << result.error.toStdString();
    const FieldDef& key = result.recordset->field(0);
    EXPECT_TRUE(key.key && key.autoIncrement && key.writeUnknown && key.fixedLength);
    // nullable is false because of rs:maybenull='false'; hidden and isLong are false because their
    // attributes are absent.
    EXPECT_FALSE(key.nullable || key.hidden || key.isLong);
    EXPECT_EQ(key.baseTable, "T_YHCKJX");
    EXPECT_EQ(key.baseColumn, "L_BH");
    EXPECT_EQ(key.precision, 10);
    const FieldDef& hidden = result.recordset->field(1);
    EXPECT_TRUE(hidden.hidden && hidden.isLong && hidden.nullable);
    EXPECT_EQ(hidden.type, FieldType::String);
    // 2147483647 is the largest 32-bit signed value, so the length must be kept without overflow.
    EXPECT_EQ(hidden.size, 2147483647);
    // A record set without rows is still a valid result, not an error.
    EXPECT_EQ(result.recordset->RecordCount(), 0);
}

// A text the reader must refuse, with what the message has to say and the place it has to name.
struct RefusalCase {
    const char* what;
    std::string text;
    std::string expected; // part of the message
    std::string at;       // the text the message points at; empty: no position expected
};

TEST(RowsetXmlRead, TextThatIsNotThisFormatIsRefusedSayingWhatAndWhere) {
    // id is a good column definition and typed a good record set; many of the cases spoil one
    // detail of them, so that the detail is what gets refused.
    const std::string id = adoColumn("ID", "dt:type='int'");
    const std::string typed = adoRowset(id, row("ID='1'"));
    // Messages about a value point at its first character, after the opening quote. That is why
    // 'at' begins with the value itself, and for the empty integer with the closing quote. The
    // text 'truncated in a value' is cut five characters into ID='1', just before its closing
    // quote.
    const RefusalCase cases[] = {
        {"empty", "", "not well-formed XML at line 1, column 1", ""},
        {"not XML", "ID,NAME\n1,x\n", "not well-formed XML", ""},
        {"truncated", typed.substr(0, typed.size() - 20), "not well-formed XML", ""},
        {"truncated in a value", typed.substr(0, typed.find("ID='1'") + 5), "not well-formed XML", ""},
        {"other XML", "<html><body/></html>", "not a record set: <html> has no s:Schema element", ""},
        {"schema prefix bound elsewhere",
         "<xml xmlns:s='urn:x' xmlns:rs='urn:schemas-microsoft-com:rowset'><s:Schema/><rs:data/></xml>",
         "no s:Schema element (namespace uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882)", ""},
        {"no data", typed.substr(0, typed.find("<rs:data>")) + "</xml>", "has no rs:data element", ""},
        {"text in an integer column", adoRowset(id, row("ID='1'") + row("ID='abc'")),
         "value 'abc' of column 'ID' is not an integer", "abc'"},
        {"empty integer", adoRowset(id, row("ID=''")), "value '' of column 'ID' is not an integer",
         "'/>\n</rs:data>"},
        {"integer out of range", adoRowset(adoColumn("T", "dt:type='i1'"), row("T='300'")),
         "value '300' of column 'T' is out of the range of the column type (-128 to 127)", "300'"},
        {"negative unsigned", adoRowset(adoColumn("U", "dt:type='ui4'"), row("U='-1'")),
         "is out of the range", "-1'"},
        {"fraction in an integer", adoRowset(id, row("ID='1.5'")), "is not an integer", "1.5'"},
        {"currency with five decimals",
         adoRowset(adoColumn("C", "dt:type='number' rs:dbtype='currency'"), row("C='1.23456'")),
         "is not a currency amount", "1.23456'"},
        {"decimal with exponent",
         adoRowset(adoColumn("N", "dt:type='number' rs:dbtype='numeric'"), row("N='1e3'")),
         "is not a decimal number", "1e3'"},
        {"impossible date", adoRowset(adoColumn("D", "dt:type='dateTime'"), row("D='2023-02-29T00:00:00'")),
         "is not a date and time", "2023-02-29"},
        {"bad boolean", adoRowset(adoColumn("B", "dt:type='boolean'"), row("B='yes'")),
         "is not True or False", "yes'"},
        {"odd hex digits", adoRowset(adoColumn("X", "dt:type='bin.hex'"), row("X='abc'")),
         "is not hexadecimal binary", "abc'"},
        {"double overflowing a single", adoRowset(adoColumn("R", "dt:type='r4'"), row("R='1e300'")),
         "is not a single-precision number", "1e300"},
        {"unknown column type", adoRowset(adoColumn("Q", "dt:type='i16'"), ""),
         "column 'Q': unknown column type 'i16'", "i16"},
        {"column without a name", adoRowset("\t\t<s:AttributeType dt:type='int'/>\n", ""),
         "s:AttributeType without a name", "s:AttributeType dt"},
        {"column defined twice", adoRowset(id + id, ""), "column name 'ID' is defined twice", ""},
        {"bad flag", adoRowset(adoColumn("K", "dt:type='int'", " rs:keycolumn='maybe'"), ""),
         "column 'K': rs:keycolumn is 'maybe', not true or false", "maybe"},
        {"bad length", adoRowset(adoColumn("S", "dt:type='string' dt:maxLength='-4'"), ""),
         "maxLength is '-4', not a count", "-4"},
        {"reference to no type", adoRowset("\t\t<s:attribute type='missing'/>\n", ""),
         "s:attribute refers to 'missing'", "s:attribute type"},
        {"change without original", adoRowset(id, "\t<rs:update>\n" + row("ID='1'") + "\t</rs:update>\n"),
         "changed row in rs:update without rs:original", "z:row ID='1'"},
        {"original of two rows",
         adoRowset(id, "\t<rs:update><rs:original>" + row("ID='1'") + row("ID='2'") +
                           "</rs:original></rs:update>\n"),
         "rs:original must hold exactly one row", "z:row ID='2'"},
        {"unexpected element", adoRowset(id, "\t<rs:other/>\n"), "unexpected element <rs:other> in rs:data",
         "rs:other"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RowsetXml::ReadResult result = readText(c.text);
        // Not fatal, so that the message is still checked and the remaining cases still run.
        EXPECT_FALSE(result.recordset);
        const std::string error = result.error.toStdString();
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        if (!c.at.empty()) {
            // rfind with start 0 can match only at the beginning, so the message must open with
            // the position, followed by a colon and a space.
            EXPECT_EQ(error.rfind(positionOf(c.text, c.at) + ": ", 0), 0u) << error;
        }
    }
}

TEST(RowsetXmlRead, AnyTruncationOfARecordsetIsRefusedCleanly) {
    // The names are Chinese, three bytes a character in UTF-8, and the cuts are counted in bytes,
    // so some of them fall inside a character.
    const std::string text =
        adoRowset(adoColumn("ID", "dt:type='int'") + adoColumn("VC_YH", "dt:type='string'"),
                  row("ID='1' VC_YH='中国银行'") + row("ID='2' VC_YH='农业银行'"));
    // Tries every proper prefix, from the empty text to one byte short of the whole. This needs a
    // text that ends with its closing tag: with a line break after it, the longest prefix would be
    // a complete document.
    for (std::size_t length = 0; length < text.size(); ++length) {
        const RowsetXml::ReadResult result = readText(text.substr(0, length));
        EXPECT_FALSE(result.recordset) << length;
        EXPECT_FALSE(result.error.isEmpty()) << length;
    }
}

TEST(RowsetXmlRead, DamagedTextsGiveARecordsetOrAnErrorNeverACrash) {
    // The sample brings together an update with its original, rs:forcenull, a character reference,
    // multi-byte text and decimals, so that the damage reaches many paths of the reader.
    const std::string text =
        adoRowset(adoColumn("ID", "dt:type='int'") + adoColumn("VC_YH", "dt:type='string'") +
                      adoColumn("EN_NLL", "dt:type='number' rs:dbtype='numeric'"),
                  "\t<rs:update><rs:original>" + row("ID='1' VC_YH='中国银行' EN_NLL='1.5'") +
                      "</rs:original>" + row("EN_NLL='2' rs:forcenull='VC_YH'") + "</rs:update>\n" +
                      row("ID='2' VC_YH='a&#x26;b' EN_NLL='-.5'"));
    // Characters with a meaning in markup, control characters, and E4, which starts a three-byte
    // UTF-8 character and so spoils the bytes after it.
    const char replacements[] = {'\0', '<', '>', '\'', '&', ':', 'x', '\xE4', '\x01', ' '};
    // Goes in steps of three bytes. One byte is replaced, not inserted, so the length stays the
    // same and each damaged text starts from a fresh copy.
    for (std::size_t position = 0; position < text.size(); position += 3) {
        for (const char replacement : replacements) {
            std::string damaged = text;
            damaged[position] = replacement;
            const RowsetXml::ReadResult result = readText(damaged);
            // Exactly one of the two must hold: a recordset with no error, or no recordset with an
            // error. Either outcome is fine, since some damage, such as an 'x' inside a name,
            // leaves a readable text.
            EXPECT_NE(result.recordset == nullptr, result.error.isEmpty()) << position;
        }
    }
}
