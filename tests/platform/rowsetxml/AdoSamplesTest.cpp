/*
 * Reads sample XML files written by ADO and checks the recordsets they give. sampleCases holds the
 * expected columns and rows for each file, and the parameterized tests run once per entry: one
 * compares the loaded fields and rows with it, the other writes the recordset, reads it back and
 * compares the two. Rows are compared as text made by rowsOf. Without the samples folder the tests
 * are skipped; with it, a last test demands an entry for each XML file found there.
 */
#include "platform/rowsetxml/RecordsetText.h"
#include "rowsetxml/RowsetXml.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace data;

namespace {

// One column as expected: flags lists those set among nullable, fixed, long.
struct FieldCase {
    const char* name;
    FieldType type;
    int size;
    int precision;
    int scale;
    // Compared as a whole string with the result of flagsOf, so the order must be nullable, fixed,
    // long with single blanks: "fixed nullable" would fail.
    std::string flags;
    // Stays empty unless the XML attribute has a name of its own, as with "Friendly Name", stored
    // under s1.
    const char* xmlName = "";
};

// What one file must load as: the columns in field order and the rows in view order, each row with
// one cell per column and NUL for null.
struct SampleCase {
    const char* file;
    std::vector<FieldCase> fields;
    Rows rows;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// SampleCase. Without it a parameter would be printed as raw bytes.
void PrintTo(const SampleCase& sample, std::ostream* out) {
    *out << sample.file;
}

std::string repeatedLines(int count) {
    std::string text;
    // Each item is followed by a blank, the last one too: a count of 2 gives "line-1 line-2 ".
    for (int i = 1; i <= count; ++i) {
        text += "line-" + std::to_string(i) + ' ';
    }
    return text;
}

// The texts of text_escapes.xml: quotes, markup and raw TAB, CR, LF in every value.
std::string escapesText(int row, int phase) {
    // The carriage return is followed by the letters "lf", not by a line feed. A reader that
    // applied XML's normalization of line ends or attribute values would change these characters
    // and fail the comparison.
    return "row=" + std::to_string(row) + "|phase=" + std::to_string(phase) +
           "|\"dq\"|'sq'|<&>|tab\tcr\rlf\nend";
}

std::string escapesWide(int row, int phase) {
    return escapesText(row, phase) + "|wide=한글_값_€";
}

std::string escapesLong(int row, int phase) {
    std::string text;
    // Parts count from 1 to 18, and each ends in CR LF, the last included.
    for (int part = 1; part <= 18; ++part) {
        text += escapesWide(row, phase) + "|part=" + std::to_string(part) + "\r\n";
    }
    return text;
}

// The row mark comes first, so changed("r1_p1") gives "r1_p1_한글_<&'>", with markup characters the
// reader has to unescape.
std::string changed(const char* row) {
    return std::string(row) + "_한글_<&'>";
}

const FieldCase idField{"ID", FieldType::Integer, 4, 0, 0, "fixed"};

// Builds the table afresh on each call, once for the parameterized tests and once for the check of
// the folder. Adding a sample file means adding an entry here.
std::vector<SampleCase> sampleCases() {
    using T = FieldType;
    // Cells are written as cellText prints them: bytes in lower-case hex, booleans as True or
    // False, and doubles with 17 significant digits, hence 3.1415899999999999. Fields stand in
    // recordset order, so doc_schema_attribute_refs.xml expects s2 before s1. Rows are those in
    // view, and gaps between IDs, such as 1, 3, 4, 6 in multi_changes.xml, belong to the expected
    // result.
    return {
        {"binary.xml",
         {idField,
          {"BYTES_FIXED", T::Binary, 4, 0, 0, "nullable fixed"},
          {"BYTES_LONG", T::Binary, 64, 0, 0, "nullable long"}},
         {{"1", "000102ff", "deadbeef00102030"}}},
        {"doc_minimal_schema.xml",
         {{"ID", T::Integer, 0, 0, 0, ""},
          {"Friendly Name", T::WideString, 0, 0, 0, "", "s1"},
          {"Direct Int", T::Integer, 0, 0, 0, "nullable", "s2"},
          {"Direct Binary", T::Binary, 0, 0, 0, "nullable", "s3"}},
         {{"1", "alpha", "42", "000102"}, {"2", "", NUL, NUL}}},
        {"doc_schema_attribute_refs.xml",
         {{"Text First", T::WideString, 0, 0, 0, "", "s2"},
          {"Number After Text", T::Integer, 0, 0, 0, "", "s1"},
          {"Binary Third", T::Binary, 0, 0, 0, "nullable", "s3"}},
         {{"alpha", "10", "0a0b"}, {"beta", "20", NUL}}},
        {"empty.xml", {idField, {"NAME", T::WideString, 40, 0, 0, "nullable"}}, {}},
        {"empty_rowset.xml",
         {idField,
          {"EMPTY_TEXT", T::WideString, 80, 0, 0, "nullable"},
          {"EMPTY_BIN", T::Binary, 16, 0, 0, "nullable"},
          {"EMPTY_TS", T::DateTime, 16, 0, 0, "nullable fixed"}},
         {}},
        {"flat_Currency_null_states.xml",
         {idField, {"VALUE_FIELD", T::Currency, 8, 0, 4, "nullable fixed"}},
         {{"1", NUL}, {"3", NUL}, {"4", NUL}}},
        {"flat_DBTimeStamp_states.xml",
         {idField, {"VALUE_FIELD", T::DateTime, 16, 0, 0, "nullable fixed"}},
         {{"1", "2026-06-12T14:30:15"}, {"3", "2000-01-01T00:00:01"}, {"4", "2038-01-19T03:14:07"}}},
        {"flat_Date_states.xml",
         {idField, {"VALUE_FIELD", T::DateTime, 16, 0, 0, "nullable fixed"}},
         {{"1", "2026-06-12T14:30:15"}, {"3", "2000-01-01T00:00:01"}, {"4", "2038-01-19T03:14:07"}}},
        {"flat_Decimal_precision_scale_9_2.xml",
         {idField, {"VALUE_FIELD", T::Numeric, 16, 9, 2, "nullable fixed"}},
         {{"1", "-12345.67"}, {"2", "-1.23"}, {"3", "0"}, {"4", "1.23"}, {"5", "12345.67"}, {"6", NUL}}},
        {"flat_Double_states.xml",
         {idField, {"VALUE_FIELD", T::Double, 8, 0, 0, "nullable fixed"}},
         {{"1", "1.25"}, {"3", "0"}, {"4", "123456789.5"}}},
        {"flat_Integer_states.xml",
         {idField, {"VALUE_FIELD", T::Integer, 4, 0, 0, "nullable fixed"}},
         {{"1", "1"}, {"3", "0"}, {"4", "2147483647"}}},
        {"long_text.xml",
         {idField, {"BODY", T::WideString, 4000, 0, 0, "nullable long"}},
         {{"1", repeatedLines(80)}}},
        {"multi_changes.xml",
         {idField,
          {"M01_TEXT", T::WideString, 80, 0, 0, "nullable"},
          {"M02_INT", T::Integer, 4, 0, 0, "nullable fixed"},
          {"M03_NUM", T::Numeric, 19, 18, 4, "nullable fixed"},
          {"M04_TS", T::DateTime, 16, 0, 0, "nullable fixed"},
          {"M05_BIN", T::Binary, 32, 0, 0, "nullable"},
          {"M06_BOOL", T::Boolean, 2, 0, 0, "nullable fixed"}},
         {{"1", changed("r1_p1"), "100", "1001.1234", "2001-02-02T01:03:00", "0101dead", "False"},
          {"3", changed("r3_p2"), "300", "3002.1234", "2003-04-04T03:09:00", "0302dead", "False"},
          {"4", changed("r4_p0"), "400", "4000.1234", "2004-05-05T04:12:00", "0400dead", "True"},
          {"6", changed("r6_p0"), "600", "6000.1234", "2006-07-07T06:18:00", NUL, "True"},
          {"7", NUL, "703", "7003.1234", "2007-11-11T10:21:21", "0703dead", "True"},
          {"8", changed("r8_p4"), "804", "8004.1234", "2008-01-13T12:24:28", "0804dead", "True"}}},
        {"name_mapping.xml",
         {idField,
          {"Field Space Text", T::WideString, 80, 0, 0, "nullable", "c1"},
          {"1LeadingInteger", T::Integer, 4, 0, 0, "nullable fixed", "c2"},
          {"Name-With-Dash", T::String, 80, 0, 0, "nullable", "c3"},
          {"한글 필드", T::WideString, 80, 0, 0, "nullable", "c4"}},
         {{"1", "alpha-updated", "11", "dash-one-updated", "한글_4_값"},
          {"3", "gamma", "30", "dash-three", "한글_3_값"},
          {"4", "delta", "40", "dash-four", "한글_5_값"}}},
        {"nulls.xml",
         {idField,
          {"MAYBE_TEXT", T::WideString, 40, 0, 0, "nullable"},
          {"MAYBE_INT", T::Integer, 4, 0, 0, "nullable fixed"}},
         {{"1", NUL, NUL}, {"2", "", "0"}}},
        {"strings_ascii.xml",
         {idField,
          {"NAME", T::WideString, 80, 0, 0, "nullable"},
          {"NOTE", T::WideString, 120, 0, 0, "nullable"}},
         {{"1", "alpha", "plain ascii"}, {"2", "reserved", "Joe's Garage & <xml>"}, {"3", "empty", ""}}},
        {"strings_korean_ansi.xml",
         {idField, {"WORD", T::String, 80, 0, 0, "nullable"}, {"TAIL", T::String, 80, 0, 0, "nullable"}},
         {{"1", "가", "각"}, {"2", "한글", "마지막"}, {"3", "홍길동", "끝값"}}},
        {"strings_korean_unicode.xml",
         {idField,
          {"WORD", T::WideString, 80, 0, 0, "nullable"},
          {"TAIL", T::WideString, 80, 0, 0, "nullable"}},
         {{"1", "가", "각"}, {"2", "한글", "마지막"}, {"3", "홍길동", "끝값"}}},
        {"text_escapes.xml",
         {idField,
          {"TXT_VAR", T::String, 160, 0, 0, "nullable"},
          {"TXT_WIDE", T::WideString, 220, 0, 0, "nullable"},
          {"TXT_LONG", T::WideString, 4000, 0, 0, "nullable long"}},
         {{"1", escapesText(1, 1), escapesWide(1, 1), escapesLong(1, 1)},
          {"3", NUL, NUL, NUL},
          {"4", escapesText(4, 2), escapesWide(4, 2), escapesLong(4, 2)}}},
        {"types_basic.xml",
         {idField,
          {"FLAG", T::Boolean, 2, 0, 0, "fixed"},
          {"AMOUNT", T::Currency, 8, 0, 4, "fixed"},
          {"RATIO", T::Double, 8, 0, 0, "fixed"},
          {"WHEN_AT", T::DateTime, 16, 0, 0, "fixed"}},
         {{"1", "True", "1234.56", "3.1415899999999999", "2001-02-03T04:05:06"},
          {"-2", "False", "-7.89", "-0.25", "1999-12-31T23:59:58"}}},
    };
}

QString samplesFolder() {
    // The build must define the macro as a string literal, since QStringLiteral works on literals
    // only.
    return QStringLiteral(YHCKJX_ADO_SAMPLES);
}

bool samplesPresent() {
    // Looks at the folder alone. If the folder exists but a listed file is missing, its tests fail
    // instead of being skipped.
    return QDir(samplesFolder()).exists();
}

QByteArray sampleText(const char* file) {
    QFile in(samplesFolder() + u'/' + QLatin1String(file));
    // An ASSERT cannot be used in a function that returns a value. After a failed open the code
    // goes on and returns empty bytes.
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file;
    return in.readAll();
}

std::string flagsOf(const FieldDef& field) {
    std::string flags;
    // Only the first element names std::pair; the type of the list is deduced from it and the
    // other two convert to it.
    for (const auto& [set, name] :
         {std::pair{field.nullable, "nullable"}, {field.fixedLength, "fixed"}, {field.isLong, "long"}}) {
        if (set) {
            flags += (flags.empty() ? "" : " ") + std::string(name);
        }
    }
    return flags;
}

class AdoSample : public testing::TestWithParam<SampleCase> {
protected:
    // A skip in SetUp keeps the test body from running, so the tests of this fixture need no check
    // of their own.
    void SetUp() override {
        if (!samplesPresent()) {
            GTEST_SKIP() << "ADO samples not found at " << samplesFolder().toStdString()
                         << ": the cases that read files written by ADO are skipped";
        }
    }
};

// GoogleTest allows only letters, digits and underscores in a parameter name, so the extension is
// cut at the first dot and dashes are replaced. Names must also be unique: files that differ only
// in a dash against an underscore would clash.
std::string nameOf(const testing::TestParamInfo<SampleCase>& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

} // namespace

TEST_P(AdoSample, LoadsWithItsFieldsAndTheRowsToShow) {
    const SampleCase& sample = GetParam();
    const RowsetXml::ReadResult result = RowsetXml::read(sampleText(sample.file));
    ASSERT_TRUE(result.recordset) << result.error.toStdString();
    const Recordset& rs = *result.recordset;
    // Fatal on a mismatch, because the loop below uses the recordset's field count to index the
    // expected fields.
    ASSERT_EQ(rs.fieldCount(), int(sample.fields.size()));
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const FieldCase& expected = sample.fields[std::size_t(i)];
        const FieldDef& field = rs.field(i);
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(field.name.toStdString(), expected.name);
        EXPECT_EQ(field.xmlName.toStdString(), expected.xmlName);
        // Types are compared by name so that a failure shows names.
        EXPECT_EQ(fieldTypeName(field.type), fieldTypeName(expected.type));
        EXPECT_EQ(field.size, expected.size);
        EXPECT_EQ(field.precision, expected.precision);
        EXPECT_EQ(field.scale, expected.scale);
        EXPECT_EQ(flagsOf(field), expected.flags);
    }
    EXPECT_EQ(rowsOf(rs), sample.rows);
    if (!sample.rows.empty()) {
        EXPECT_EQ(rs.AbsolutePosition(), 1); // opened on the first row
    }
}

// Compares the two recordsets and not the written bytes with the sample, since only the content
// has to survive, not ADO's own formatting.
TEST_P(AdoSample, WrittenAndReadBackGivesTheSameRecordset) {
    const RowsetXml::ReadResult first = RowsetXml::read(sampleText(GetParam().file));
    ASSERT_TRUE(first.recordset) << first.error.toStdString();
    const QByteArray written = RowsetXml::write(*first.recordset);
    const RowsetXml::ReadResult again = RowsetXml::read(written);
    ASSERT_TRUE(again.recordset) << again.error.toStdString() << "\n" << written.toStdString();
    expectSameRecordset(*first.recordset, *again.recordset);
}

// Tests get names such as EveryFile/AdoSample.WrittenAndReadBackGivesTheSameRecordset/binary,
// which a test filter can pick out.
INSTANTIATE_TEST_SUITE_P(EveryFile, AdoSample, testing::ValuesIn(sampleCases()), nameOf);

TEST(AdoSamples, EveryFileOfTheFolderHasItsCase) {
    // A plain TEST does not run the fixture's SetUp, so the check for the folder is repeated here.
    if (!samplesPresent()) {
        GTEST_SKIP() << "ADO samples not found at " << samplesFolder().toStdString();
    }
    QStringList covered;
    for (const SampleCase& sample : sampleCases()) {
        covered.append(QString::fromLatin1(sample.file));
    }
    // The name filter ignores case while contains does not, so an entry must spell the file name
    // exactly as it is on disk.
    for (const QString& file : QDir(samplesFolder()).entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        EXPECT_TRUE(covered.contains(file)) << file.toStdString() << " has no expected fields and rows";
    }
}
