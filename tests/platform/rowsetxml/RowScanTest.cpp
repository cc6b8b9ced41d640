// Rows in rs:data are read straight from the text; anything the scan does not take is read by the
// full parse. Each case is also read with a comment after the document, which only the full parse
// takes, and both readings must agree.
#include "platform/rowsetxml/InlineRowset.h"
#include "platform/rowsetxml/RecordsetText.h"
#include "rowsetxml/RowsetXml.h"

#include <gtest/gtest.h>

using namespace data;

namespace {

// Expected rows hold one cell for each of these columns in this order, whatever the order of
// attributes in the XML; an attribute that is absent gives NUL.
const std::string columns = adoColumn("ID", "dt:type='int'") + adoColumn("T", "dt:type='string'") +
                            adoColumn("名称", "dt:type='string'");

RowsetXml::ReadResult readText(const std::string& text) {
    return RowsetXml::read(bytesOf(text));
}

// The same document as only the full parse reads it.
RowsetXml::ReadResult readTheLongWay(const std::string& text) {
    // The comment is appended after the document, so the positions of everything in the document
    // stay the same and error messages can be compared too.
    return readText(text + "<!-- after the document -->");
}

struct ScanCase {
    const char* what;
    // Placed between the rs:data tags by adoRowset, together with the shared columns.
    std::string data; // the content of rs:data
    Rows expected;
};

struct ScanErrorCase {
    const char* what;
    std::string data;
    std::string expected; // the message begins "line L, column C: " or "not well-formed XML at line L"
    // The position is that of the first match in the whole document, so the text must not occur
    // earlier. Left empty, no position is checked.
    std::string at;       // the text the position points at
};

} // namespace

TEST(RowsetXmlScan, RowsReadFromTheTextAsTheFullParseReadsThem) {
    using namespace std::string_literals;
    // The case with raw NUL bytes needs the s suffix on its strings, as a plain literal would be
    // cut at the first zero byte. Some expectations carry a rule: rs:forcenull wins over the value
    // given for T, a pending insertion counts as a row, and stray text between rows is passed
    // over.
    const ScanCase cases[] = {
        {"named entities",
         "<z:row ID='1' T='a&amp;b&lt;c&gt;d&quot;e&apos;f'/>",
         {{"1", "a&b<c>d\"e'f", NUL}}},
        {"character references",
         "<z:row ID='1' T='&#65;&#x4e2D;&#x1F600;&#9;'/>",
         {{"1", "A中\U0001F600\t", NUL}}},
        {"raw tab, line breaks and control characters kept",
         "<z:row ID='1' T='a\tb\r\nc\rd\x01'/>",
         {{"1", "a\tb\r\nc\rd\x01", NUL}}},
        {"whitespace between rows, or none",
         "\r\n\t <z:row ID='1'/>\r\n<z:row ID='2'/><z:row ID='3'/>  \n",
         {{"1", NUL, NUL}, {"2", NUL, NUL}, {"3", NUL, NUL}}},
        {"attributes in any order",
         "<z:row 名称='n' T='t' ID='1'/><z:row T='u' ID='2'/>",
         {{"1", "t", "n"}, {"2", "u", NUL}}},
        {"quotes of either kind, blanks around =",
         "<z:row ID = \"1\" T=\"it's\"/><z:row ID\t=\n'2' T='\"q\"'/>",
         {{"1", "it's", NUL}, {"2", "\"q\"", NUL}}},
        {"empty text is not NULL", "<z:row ID='1' T=''/>", {{"1", "", NUL}}},
        {"attributes outside the schema ignored", "<z:row ID='1' other='x' T='y'/>", {{"1", "y", NUL}}},
        {"UTF-8 names and values", "<z:row ID='1' 名称='中国银行'/>", {{"1", NUL, "中国银行"}}},
        {"no rows", "", {}},
        // The rest is left to the full parse.
        {"a row declaring a namespace",
         "<z:row ID='1'/><z:row xmlns:q='urn:q' ID='2'/>",
         {{"1", NUL, NUL}, {"2", NUL, NUL}}},
        {"a row with an end tag",
         "<z:row ID='1'></z:row><z:row ID='2'/>",
         {{"1", NUL, NUL}, {"2", NUL, NUL}}},
        {"a comment between rows",
         "<z:row ID='1'/><!-- z:row ID='9' --><z:row ID='2'/>",
         {{"1", NUL, NUL}, {"2", NUL, NUL}}},
        {"text between rows", "<z:row ID='1'/>stray<z:row ID='2'/>", {{"1", NUL, NUL}, {"2", NUL, NUL}}},
        {"forcenull in a plain row", "<z:row ID='1' T='x' rs:forcenull='T'/>", {{"1", NUL, NUL}}},
        {"pending insertion after rows",
         "<z:row ID='1'/><rs:insert><z:row ID='2'/></rs:insert>",
         {{"1", NUL, NUL}, {"2", NUL, NUL}}},
        {"NUL raw and as references, kept",
         "<z:row ID='1' T='a&#0;b&#x00;c\0d'/>"s,
         {{"1", "a\0b\0c\0d"s, NUL}}},
        {"a greater-than sign raw in a value", "<z:row ID='1' T='a>b'/>", {{"1", "a>b", NUL}}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = adoRowset(columns, c.data);
        const RowsetXml::ReadResult scanned = readText(text);
        const RowsetXml::ReadResult parsed = readTheLongWay(text);
        // Fatal, since both recordsets are dereferenced below; a failure here also ends the loop,
        // so later cases do not run.
        ASSERT_TRUE(scanned.recordset) << scanned.error.toStdString();
        ASSERT_TRUE(parsed.recordset) << parsed.error.toStdString();
        EXPECT_EQ(rowsOf(*scanned.recordset), c.expected);
        // The written form takes in the columns as well as the cells, and the two readings must
        // give the same bytes.
        EXPECT_EQ(RowsetXml::write(*scanned.recordset), RowsetXml::write(*parsed.recordset));
    }
}

TEST(RowsetXmlScan, ErrorsAmongScannedRowsSayWhatAndWhereAsTheFullParse) {
    // Faults in a second row come after a line break, and in one case a tab, so the reported
    // position has to count lines and columns across the rows already read. 99999999999 is a
    // well-formed number but above 2147483647, the limit of a 32-bit integer. In the last case but
    // one the marker includes the closing quote, because a bare ampersand would match inside T
    // first.
    const ScanErrorCase cases[] = {
        {"a bad value after good rows", "<z:row ID='1' T='&amp;'/>\n<z:row ID='x1'/>",
         "value 'x1' of column 'ID' is not an integer", "x1'"},
        {"a value too large", "<z:row ID='1'/>\n\t<z:row ID='99999999999'/>", "is out of the range",
         "99999999999'"},
        {"attributes without a blank between", "<z:row ID='1'T='x'/>", "not well-formed XML at ", ""},
        {"an unterminated value", "<z:row ID='1 T='x'/>", "not well-formed XML at ", ""},
        {"a lone ampersand kept as text, then a bad integer", "<z:row T='a & b' ID='&'/>",
         "value '&' of column 'ID' is not an integer", "&'/>"},
        {"a row not closed", "<z:row ID='1'", "not well-formed XML at ", ""},
    };
    for (const ScanErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = adoRowset(columns, c.data);
        const RowsetXml::ReadResult scanned = readText(text);
        EXPECT_FALSE(scanned.recordset);
        const std::string error = scanned.error.toStdString();
        // Searched for anywhere in the message, since a position may stand before it.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        if (!c.at.empty()) {
            // rfind with start 0 can match only at the beginning, so this asks whether the message
            // starts with the position.
            EXPECT_EQ(error.rfind(positionOf(text, c.at) + ": ", 0), 0u) << error;
        }
        // The whole message must agree, position included, so a user sees the same error whichever
        // way the rows were read.
        EXPECT_EQ(scanned.error, readTheLongWay(text).error);
    }
}

TEST(RowsetXmlScan, EndTagsAfterTheRowsAreChecked) {
    const std::string rows = "<z:row ID='1'/>";
    const std::string good = adoRowset(columns, rows);
    // The last: text after the document, which the scan leaves to the full parse, which tolerates it.
    const std::string endings[] = {"</rs:data>\n</xml>", "</rs:data >\r\n</xml\t>\n\n", "</rs:data></xml>",
                                   "</rs:data></xml>junk"};
    // Cuts the document just before the closing tags so that each ending below takes their place.
    // adoRowset has to write the tag exactly like this: if it were not found, substr would keep
    // the whole document.
    const std::string start = good.substr(0, good.find("</rs:data>"));
    // Blanks before the closing > and line breaks after an end tag are legal XML and must not cost
    // the row.
    for (const std::string& ending : endings) {
        SCOPED_TRACE(ending);
        const RowsetXml::ReadResult result = readText(start + ending);
        ASSERT_TRUE(result.recordset) << result.error.toStdString();
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        EXPECT_EQ(rowsOf(*result.recordset), (Rows{{"1", NUL, NUL}}));
    }
    // In turn: a misspelt rs:data tag, no closing tag for the root, a misspelt root tag, and a
    // root tag without its final >. The row before them is complete each time, yet the read must
    // fail as a whole and give no recordset.
    const std::string broken[] = {"</rs:dat></xml>", "</rs:data>", "</rs:data></xm>", "</rs:data></xml"};
    for (const std::string& ending : broken) {
        SCOPED_TRACE(ending);
        const RowsetXml::ReadResult result = readText(start + ending);
        EXPECT_FALSE(result.recordset);
        EXPECT_NE(result.error.toStdString().find("not well-formed XML at line"), std::string::npos)
            << result.error.toStdString();
    }
}
