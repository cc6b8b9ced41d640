/*
 * Checks the XML that RowsetXml::write makes of a Recordset, mostly by reading it back with
 * RowsetXml::read and comparing the two. A round trip alone would miss a mistake that writer and
 * reader share, so other tests look for exact pieces of the text or load it with a general XML
 * parser. The tests fill a Recordset in memory, write it, and then use readBack or search the
 * bytes. Each test builds its own recordset, so none depends on another.
 */
#include "platform/rowsetxml/InlineRowset.h"
#include "platform/rowsetxml/RecordsetText.h"
#include "rowsetxml/RowsetXml.h"
#include "xml/XmlDocument.h"

#include <gtest/gtest.h>
#include <limits>

using namespace data;

namespace {

// A size, precision or scale of 0 means not given: the writer then leaves out the attribute, as
// TheShapeAdoWrites shows for the precision of L_BH.
FieldDef field(const QString& name, FieldType type, int size = 0, int precision = 0, int scale = 0) {
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.precision = precision;
    def.scale = scale;
    return def;
}

// Returns null when the read fails, after reporting the error along with the XML. Callers must
// therefore assert the pointer before they use it.
std::unique_ptr<Recordset> readBack(const QByteArray& xml) {
    RowsetXml::ReadResult result = RowsetXml::read(xml);
    EXPECT_TRUE(result.recordset) << result.error.toStdString() << "\n" << xml.toStdString();
    // The recordset is a member of a local, which a return doesn't move by itself, and a
    // unique_ptr can't be copied.
    return std::move(result.recordset);
}

// The text must be a valid decimal, because the parse result is dereferenced without a check.
Decimal decimal(const char16_t* text) {
    return *Decimal::parse(QStringView(text));
}

// Every column type, with the values at its edges, and NULLs.
std::unique_ptr<Recordset> everyType() {
    using T = FieldType;
    // The order matters: the column numbers in the set calls and the flags below are indexes into
    // this list, from 0 for i1 to 20 for g. A new column belongs at the end, or the numbers have
    // to move.
    QList<FieldDef> fields = {
        field("i1", T::TinyInt),
        field("ui1", T::UnsignedTinyInt),
        field("i2", T::SmallInt),
        field("ui2", T::UnsignedSmallInt),
        field("i4", T::Integer, 4),
        field("ui4", T::UnsignedInteger),
        field("i8", T::LargeInt),
        field("ui8", T::UnsignedLargeInt),
        field("r4", T::Single),
        field("r8", T::Double, 8),
        field("cy", T::Currency, 8, 19, 4),
        field("num", T::Numeric, 19, 38, 10),
        field("vnum", T::VarNumeric),
        field("d", T::Date),
        field("t", T::Time),
        field("ts", T::DateTime, 16),
        field("s", T::String, 80),
        field("ws", T::WideString, 4000),
        field("b", T::Boolean, 2),
        field("bin", T::Binary, 16),
        field("g", T::Guid),
    };
    // The flags are spread over i4, ui8 and ws (4, 7 and 17), so a flag that slips to another
    // column is noticed.
    fields[4].key = true;
    fields[4].nullable = false;
    fields[4].autoIncrement = true;
    fields[4].fixedLength = true;
    fields[7].hidden = true;
    fields[17].isLong = true;
    fields[17].writeUnknown = true;
    fields[17].baseTable = "T_YHCKJX";
    fields[17].baseColumn = "VC_BZ";
    auto rs = std::make_unique<Recordset>(fields);

    // The lower edges. Empty text and empty binary are set on purpose: they must come back as
    // empty and not as NULL, which is what the third row holds.
    const Bookmark low = rs->appendRow();
    rs->setInt(low, 0, -128);
    rs->setInt(low, 1, 0);
    rs->setInt(low, 2, -32768);
    rs->setInt(low, 3, 0);
    rs->setInt(low, 4, std::numeric_limits<std::int32_t>::min());
    rs->setInt(low, 5, 0);
    rs->setInt(low, 6, std::numeric_limits<std::int64_t>::min());
    rs->setUInt(low, 7, 0);
    // 0.1f is widened to double, so the cell holds a value that a single can represent and that
    // can survive the trip exactly.
    rs->setDouble(low, 8, double(0.1f));
    rs->setDouble(low, 9, 0.1);
    rs->setDecimal(low, 10, decimal(u"-922337203685477.5808"));
    rs->setDecimal(low, 11, decimal(u"-1234567890123456789012345678.0123456789"));
    rs->setDecimal(low, 12, decimal(u"-.000000000001"));
    rs->setTimestamp(low, 13, Timestamp::fromDate(QDate(1, 1, 1)));
    rs->setTimestamp(low, 14, Timestamp::fromTime(QTime(0, 0)));
    // The time of day is in nanoseconds: 86,399,999,999,999 is 23:59:59.999999999, the last one
    // before midnight.
    rs->setTimestamp(low, 15, Timestamp{QDate(2024, 2, 29).toJulianDay(), 86'399'999'999'999});
    rs->setText(low, 16, u"");
    // Has both quotes, the markup characters, whitespace that parsers normalise, a control
    // character and a space at the end.
    rs->setText(low, 17, u"'\"<&>\t\r\n\x01 end ");
    rs->setBool(low, 18, false);
    rs->setBytes(low, 19, QByteArray());
    rs->setText(low, 20, u"{00000000-0000-0000-0000-000000000000}");

    // The upper edges. Column 7 needs setUInt, because the largest unsigned 64-bit value doesn't
    // fit a signed one.
    const Bookmark high = rs->appendRow();
    rs->setInt(high, 0, 127);
    rs->setInt(high, 1, 255);
    rs->setInt(high, 2, 32767);
    rs->setInt(high, 3, 65535);
    rs->setInt(high, 4, std::numeric_limits<std::int32_t>::max());
    rs->setInt(high, 5, std::numeric_limits<std::uint32_t>::max());
    rs->setInt(high, 6, std::numeric_limits<std::int64_t>::max());
    rs->setUInt(high, 7, std::numeric_limits<std::uint64_t>::max());
    rs->setDouble(high, 8, double(std::numeric_limits<float>::max()));
    rs->setDouble(high, 9, std::numeric_limits<double>::denorm_min());
    rs->setDecimal(high, 10, decimal(u"922337203685477.5807"));
    rs->setDecimal(high, 11, decimal(u"9999999999999999999999999999.9999999999"));
    rs->setDecimal(high, 12, decimal(u"100.500"));
    rs->setTimestamp(high, 13, Timestamp::fromDate(QDate(9999, 12, 31)));
    rs->setTimestamp(high, 14, Timestamp{Timestamp::oleOriginJulianDay, 86'399'000'000'001});
    // Midnight of the day that times without a date lie on. In a DateTime column it must come back
    // as a date and time like any other.
    rs->setTimestamp(high, 15, Timestamp{QDate(1899, 12, 30).toJulianDay(), 0});
    rs->setText(high, 16, u"ANSI text");
    rs->setText(high, 17, u"中国工商银行股份有限公司北京分行 😀 \\");
    rs->setBool(high, 18, true);
    // The length is given because the data starts with a NUL, at which a plain C string would end.
    rs->setBytes(high, 19, QByteArray("\x00\xff\x10", 3));
    rs->setText(high, 20, u"{6B29FC40-CA47-1067-B31D-00DD010662DA}");

    rs->appendRow(); // every value NULL
    return rs;
}

} // namespace

TEST(RowsetXmlWrite, EveryTypeFlagValueAndNullReadsBackTheSame) {
    const auto rs = everyType();
    const auto again = readBack(RowsetXml::write(*rs));
    // Must come first: the comparison below dereferences the pointer.
    ASSERT_TRUE(again);
    expectSameRecordset(*rs, *again);
}

TEST(RowsetXmlWrite, TheShapeAdoWrites) {
    // VC_YH is never set, so it stays NULL for the check at the end.
    auto rs = std::make_unique<Recordset>(
        QList<FieldDef>{field("L_BH", FieldType::Integer, 4), field("EN_NLL", FieldType::Numeric, 19, 18, 4),
                        field("R", FieldType::Double, 8), field("VC_YH", FieldType::WideString, 100)});
    const Bookmark row = rs->appendRow();
    rs->setInt(row, 0, 7);
    rs->setDecimal(row, 1, decimal(u"1.2500"));
    rs->setDouble(row, 2, 0.1);
    const std::string xml = RowsetXml::write(*rs).toStdString();

    EXPECT_EQ(xml.rfind("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'", 0), 0u)
        << xml; // no declaration
    // The pieces are searched for one by one, so their order isn't checked. The cells show the
    // number forms: 1.2500 loses its trailing zeros despite the scale of 4, and the double 0.1 is
    // written with 17 significant digits, enough to read back the same value.
    for (const char* part :
         {"<s:Schema id='RowsetSchema'>", "<s:ElementType name='row' content='eltOnly'>",
          "<s:AttributeType name='L_BH' rs:number='1' rs:nullable='true'>",
          "<s:datatype dt:type='int' dt:maxLength='4'/>",
          "<s:datatype dt:type='number' rs:dbtype='numeric' dt:maxLength='19' rs:scale='4' "
          "rs:precision='18'/>",
          "<s:extends type='rs:rowbase'/>", "<rs:data>",
          "<z:row L_BH='7' EN_NLL='1.25' R='0.10000000000000001'/>", "</rs:data>\n</xml>"}) {
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
    }
    // Searches with =' attached, because the bare name does occur in the column definition, as a
    // value.
    EXPECT_EQ(xml.find("VC_YH='"), std::string::npos) << "NULL is an omitted attribute";
}

// The reader refuses a text that has no rs:data, so the element must be written even when there
// are no rows.
TEST(RowsetXmlWrite, AnEmptyRecordsetKeepsItsDataElement) {
    Recordset rs({field("ID", FieldType::Integer)});
    const QByteArray xml = RowsetXml::write(rs);
    EXPECT_TRUE(xml.contains("<rs:data>\n</rs:data>")) << xml.toStdString();
    const auto again = readBack(xml);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->RecordCount(), 0);
    EXPECT_EQ(again->fieldCount(), 1);
}

TEST(RowsetXmlWrite, TextsSurviveAConformingParser) {
    const QString text = QStringLiteral("'\"<&>\ttab\r\nline\x01 中文");
    Recordset rs({field("VC_BZ", FieldType::WideString)});
    rs.setText(rs.appendRow(), 0, text);
    const QByteArray xml = RowsetXml::write(rs);
    // Tab, CR and LF have to be references: a conforming parser turns them into spaces when they
    // stand raw in an attribute, and the text would come back changed. The plain space can stay as
    // it is.
    EXPECT_TRUE(xml.contains("VC_BZ='&#x27;&#x22;&#x3c;&#x26;&#x3e;&#x9;tab&#xd;&#xa;line&#x1; 中文'"))
        << xml.toStdString();
    xml::XmlDocument document; // normalises raw whitespace in attributes, as conforming parsers do
    ASSERT_TRUE(document.loadXml(QString::fromUtf8(xml))) << document.errorText().toStdString();
    const xml::XmlElement data = document.root().firstChild("rs:data");
    EXPECT_EQ(data.firstChild("z:row").attribute("VC_BZ"), text);
}

// Texts go from UTF-16 straight to escaped UTF-8: the forms a unit can take.
TEST(RowsetXmlWrite, TextsBecomeUtf8UnitByUnit) {
    // written holds the expected bytes. A lone surrogate becomes EF BF BD, which is U+FFFD. The
    // literals around 'b' are split so that the hex escape before it doesn't take it in.
    const struct {
        const char16_t* text;
        const char* written;
    } cases[] = {
        {u"", ""},
        {u"plain", "plain"},
        {u"\u00e9\u4e2d", "\xc3\xa9\xe4\xb8\xad"}, // two and three bytes
        {u"a\U0001F600b", "a\xf0\x9f\x98\x80"
                          "b"},        // a surrogate pair: four bytes
        {u"\xd800x", "\xef\xbf\xbdx"}, // a lone surrogate is no character
        {u"\x1f&", "&#x1f;&#x26;"},    // two-digit references
    };
    for (const auto& c : cases) {
        Recordset rs({field("T", FieldType::WideString)});
        rs.setText(rs.appendRow(), 0, c.text);
        const QByteArray xml = RowsetXml::write(rs);
        // The search includes the whole element, so extra or missing bytes on either side of the
        // value make it fail.
        EXPECT_TRUE(xml.contains("<z:row T='" + QByteArray(c.written) + "'/>")) << xml.toStdString();
    }
}

TEST(RowsetXmlWrite, NamesThatAreNoXmlNamesTravelAsAliases) {
    // An alias is 'c' and the column index. 'Field Space' would be c0, but the second column has
    // that name, so it becomes c0_. '1Leading' gets c2. The last column repeats the name c0 and
    // gets c4, since the reader refuses a name defined twice. The Chinese name is a valid XML name
    // and stays.
    Recordset rs({field("Field Space", FieldType::Integer), field("c0", FieldType::Integer),
                  field("1Leading", FieldType::Integer), field("账套", FieldType::Integer),
                  field("c0", FieldType::Integer)});
    const Bookmark row = rs.appendRow();
    for (int i = 0; i < rs.fieldCount(); ++i) {
        // Each cell holds its own column index, so values that land in the wrong column show up.
        rs.setInt(row, i, i);
    }
    const QByteArray xml = RowsetXml::write(rs);
    const auto again = readBack(xml);
    ASSERT_TRUE(again);
    const QStringList expectedRowNames = {"c0_", "c0", "c2", "账套", "c4"};
    for (int i = 0; i < rs.fieldCount(); ++i) {
        // The original name must survive the trip; only rowName, used for the attribute in z:row,
        // is the alias.
        EXPECT_EQ(again->field(i).name, rs.field(i).name);
        EXPECT_EQ(again->field(i).rowName(), expectedRowNames[i]) << xml.toStdString();
    }
    EXPECT_EQ(rowsOf(*again), rowsOf(rs));
}

TEST(RowsetXmlWrite, WritesTheViewWithItsFilterAndSort) {
    Recordset rs({field("L_BH", FieldType::Integer), field("l_xgbz", FieldType::Integer),
                  field("VC_YH", FieldType::WideString)});
    const std::vector<std::tuple<int, int, const char16_t*>> values = {
        {1, 2, u"b"}, {2, 0, u"a"}, {3, 3, u"c"}, {4, 2, u"a"}};
    for (const auto& [bh, xgbz, yh] : values) {
        const Bookmark row = rs.appendRow();
        rs.setInt(row, 0, bh);
        rs.setInt(row, 1, xgbz);
        rs.setText(row, 2, yh);
    }
    ASSERT_TRUE(rs.SetFilter("l_xgbz>1")) << rs.lastError().toStdString();
    ASSERT_TRUE(rs.SetSort("VC_YH DESC, L_BH")) << rs.lastError().toStdString();
    // Only what the view shows is written. The filter drops row 2, whose l_xgbz is 0, and the
    // descending sort on VC_YH puts c, b, a in the order 3, 1, 4. The recordset read back has
    // these rows without a filter or sort being set on it.
    const auto again = readBack(RowsetXml::write(rs));
    ASSERT_TRUE(again);
    const Rows expected = {{"3", "3", "c"}, {"1", "2", "b"}, {"4", "2", "a"}};
    EXPECT_EQ(rowsOf(*again), expected);
}
