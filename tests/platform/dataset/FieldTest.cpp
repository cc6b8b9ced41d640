/*
 * Checks how a field turns the values of its column into text, numbers, dates and a reported data
 * type. Record sets built in memory feed a data set, whose fields read the current row, or another
 * row when given its position. The EnableBCD switch sits on the data set: it decides whether exact
 * decimal columns are read as decimals or as doubles, and so affects both the type and the text of
 * a field.
 */
#include "dataset/Field.h"

#include "base/Variants.h"
#include "dataset/ADODataSet.h"
#include "dataset/DatabaseError.h"
#include "support/gui/QtPrinters.h"
#include "support/host/TestRowset.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using data::FieldType;

// A data set over one column holding one value.
struct OneCell {
    OneCell(data::FieldDef def, const QVariant& value) {
        ds.setObjectName(QStringLiteral("ds"));
        ds.SetRecordset(makeRecordset({def}, {{value}}));
    }
    // The field reads through ds, so the cell must outlive the pointer.
    TField* field() const { return ds.Fields().front(); }
    TADODataSet ds;
};

// format is UTF-8 and expected is UTF-16; the test converts both to QString before use.
struct DisplayCase {
    data::FieldDef def;
    QVariant value;
    const char* format;
    bool enableBCD;
    const char16_t* expected;
};

TEST(FieldDisplayText, FollowsTheDisplayFormat) {
    const data::FieldDef numeric = fieldDef("EN_FDXX", FieldType::Numeric, 18, 4);
    const data::FieldDef wide = fieldDef("EN_BIG", FieldType::Numeric, 28, 6);
    // An empty format gives the default text of the type: trailing zeros go (1234.5600 shows
    // 1234.56) and a DateTime at midnight shows its date alone. The wide value has 22 integer
    // digits, so with BCD off it is read as a double and comes out with 15 significant digits in
    // exponent form. A text field ignores the numeric format, NULL shows as empty text, and '%' is
    // a plain character: 3.5 gives 3.50%, not 350%.
    const DisplayCase cases[] = {
        {numeric, "1000000", ",##0.00", true, u"1,000,000.00"},
        {numeric, "1000000", ",##0.00", false, u"1,000,000.00"},
        {numeric, "1234.5678", "", true, u"1234.5678"},
        {numeric, "1234.5600", "", true, u"1234.56"},
        {numeric, "2.675", "0.00", true, u"2.68"},
        {numeric, Null(), ",##0.00", true, u""},
        {wide, "1234567890123456789012.123456", "", true, u"1234567890123456789012.123456"},
        {wide, "1234567890123456789012.123456", "", false, u"1.23456789012346E21"},
        {wide, "1234567890123456789012.123456", ",##0.00", true, u"1,234,567,890,123,456,789,012.12"},
        {fieldDef("EN_LL", FieldType::Double), 0.35, "#,##0.0000", true, u"0.3500"},
        {fieldDef("EN_LL", FieldType::Double), 0.1 + 0.2, "", true, u"0.3"},
        {fieldDef("EN_LL", FieldType::Double), 3.5, "0.00%", true, u"3.50%"},
        {fieldDef("L_JXTS", FieldType::Integer), 360, "", true, u"360"},
        {fieldDef("L_JXTS", FieldType::Integer), 1234567, ",##0.00", true, u"1,234,567.00"},
        {fieldDef("L_BIG", FieldType::LargeInt), qlonglong(9007199254740993LL), ",0", true,
         u"9,007,199,254,740,993"}, // beyond a double's 53 bits, exact
        {fieldDef("EN_ZE", FieldType::Currency, 19, 4), "-12.5", "#,##0.00;(#,##0.00)", true, u"(12.50)"},
        {fieldDef("D_BEGIN", FieldType::Date), QDate(2024, 1, 5), "", true, u"2024-01-05"},
        {fieldDef("D_BEGIN", FieldType::Date), QDate(2024, 1, 5), "yyyy'年'mm'月'dd'日'", true,
         u"2024年01月05日"},
        {fieldDef("D_TIME", FieldType::DateTime), QDateTime(QDate(2024, 1, 5), QTime(9, 30)), "", true,
         u"2024-01-05 09:30:00"},
        {fieldDef("D_TIME", FieldType::DateTime), QDateTime(QDate(2024, 1, 5), QTime(0, 0)), "", true,
         u"2024-01-05"},
        {fieldDef("D_TIME", FieldType::DateTime), QDateTime(QDate(2024, 1, 5), QTime(9, 30)), "yyyymmdd",
         true, u"20240105"},
        {fieldDef("T", FieldType::Time), QTime(13, 5, 7), "", true, u"13:05:07"},
        {fieldDef("B", FieldType::Boolean), true, "", true, u"True"},
        {fieldDef("VC_YH", FieldType::WideString), "烟台银行", "0.00", true, u"烟台银行"},
        {fieldDef("BIN", FieldType::Binary), QByteArray("\x01\xab", 2), "", true, u"01ab"},
    };
    for (const DisplayCase& c : cases) {
        OneCell cell(c.def, c.value);
        cell.ds.SetEnableBCD(c.enableBCD);
        cell.field()->SetDisplayFormat(QString::fromUtf8(c.format));
        EXPECT_EQ(cell.field()->DisplayText(), QString::fromUtf16(c.expected))
            << c.def.name.toStdString() << " '" << c.format << "' bcd " << c.enableBCD;
    }
}

TEST(FieldBcd, SwitchReadsExactDecimalsAsFloats) {
    OneCell cell(fieldDef("EN_NLL", FieldType::Numeric, 18, 4), "2.2500");
    TField* f = cell.field();
    EXPECT_EQ(f->DataType(), ftBCD);
    // For a decimal column Size reports the scale, here 4, not the precision.
    EXPECT_EQ(f->Size(), 4);
    EXPECT_EQ(f->NumericScale(), 4);
    EXPECT_EQ(f->Precision(), 18);
    // ASSERT, because value<data::Decimal>() below would give a default value if the variant held
    // an unrelated type.
    ASSERT_EQ(f->Value().metaType(), QMetaType::fromType<data::Decimal>());
    // 225 with scale 2 is 2.25; the stored 2.2500 has to compare equal to it.
    EXPECT_EQ(f->Value().value<data::Decimal>(), data::Decimal(225, 2));
    EXPECT_EQ(f->AsString(), "2.25");
    // The same field pointer is read again: the switch takes effect without loading the record set
    // anew.
    cell.ds.SetEnableBCD(false);
    EXPECT_EQ(f->DataType(), ftFloat);
    ASSERT_EQ(f->Value().typeId(), QMetaType::Double);
    EXPECT_EQ(f->Value().toDouble(), 2.25);
    EXPECT_EQ(f->AsFloat(), 2.25);
    EXPECT_EQ(f->AsString(), "2.25");
}

TEST(FieldBcd, DataTypesFollowTheColumnAndTheSwitch) {
    struct TypeCase {
        data::FieldDef def;
        TFieldType withBcd, withoutBcd;
    };
    // autoIncrement turns an Integer column into ftAutoInc; isLong turns WideString into
    // ftWideMemo and Binary into ftBlob.
    data::FieldDef autoInc = fieldDef("ID", FieldType::Integer);
    autoInc.autoIncrement = true;
    data::FieldDef memo = fieldDef("M", FieldType::WideString);
    memo.isLong = true;
    data::FieldDef blob = fieldDef("BLOB", FieldType::Binary);
    blob.isLong = true;
    // Numeric depends on precision and scale: (18, 4) is ftBCD, while six decimals in (18, 6) or
    // 28 digits in (28, 2) give ftFMTBcd. With the switch off these become ftFloat, but Currency
    // becomes ftCurrency. Types that are not exact decimals ignore the switch.
    const TypeCase cases[] = {
        {fieldDef("A", FieldType::SmallInt), ftSmallint, ftSmallint},
        {fieldDef("A", FieldType::UnsignedSmallInt), ftWord, ftWord},
        {fieldDef("A", FieldType::Integer), ftInteger, ftInteger},
        {autoInc, ftAutoInc, ftAutoInc},
        {fieldDef("A", FieldType::LargeInt), ftLargeint, ftLargeint},
        {fieldDef("A", FieldType::Double), ftFloat, ftFloat},
        {fieldDef("A", FieldType::Currency, 19, 4), ftBCD, ftCurrency},
        {fieldDef("A", FieldType::Numeric, 18, 4), ftBCD, ftFloat},
        {fieldDef("A", FieldType::Numeric, 18, 6), ftFMTBcd, ftFloat},
        {fieldDef("A", FieldType::Numeric, 28, 2), ftFMTBcd, ftFloat},
        {fieldDef("A", FieldType::VarNumeric), ftFMTBcd, ftFloat},
        {fieldDef("A", FieldType::Date), ftDate, ftDate},
        {fieldDef("A", FieldType::Time), ftTime, ftTime},
        {fieldDef("A", FieldType::DateTime), ftDateTime, ftDateTime},
        {fieldDef("A", FieldType::String), ftString, ftString},
        {fieldDef("A", FieldType::WideString), ftWideString, ftWideString},
        {memo, ftWideMemo, ftWideMemo},
        {fieldDef("A", FieldType::Boolean), ftBoolean, ftBoolean},
        {fieldDef("A", FieldType::Binary), ftVarBytes, ftVarBytes},
        {blob, ftBlob, ftBlob},
        {fieldDef("A", FieldType::Guid), ftGuid, ftGuid},
    };
    for (const TypeCase& c : cases) {
        // The value is NULL, so the type can come only from the column definition.
        OneCell cell(c.def, Null());
        EXPECT_EQ(cell.field()->DataType(), c.withBcd) << data::fieldTypeName(c.def.type).toStdString();
        cell.ds.SetEnableBCD(false);
        EXPECT_EQ(cell.field()->DataType(), c.withoutBcd) << data::fieldTypeName(c.def.type).toStdString();
    }
}

TEST(FieldConversions, ReadTheCurrentRowAsEachType) {
    auto ds = std::make_unique<TADODataSet>();
    // Row one holds ordinary values, with 5000000000 too large for 32 bits; row two holds NULLs, a
    // text that is no number, and negative halves.
    ds->SetRecordset(makeRecordset(
        {fieldDef("I", FieldType::Integer), fieldDef("T", FieldType::WideString),
         fieldDef("D", FieldType::Double), fieldDef("N", FieldType::Numeric, 18, 2),
         fieldDef("DT", FieldType::DateTime), fieldDef("L", FieldType::LargeInt)},
        {{7, " 42 ", 2.5, "3.50", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), qlonglong(5000000000LL)},
         {Null(), "x", -2.5, "-0.5", Null(), Null()}}));
    // Fetched once and kept: after Next the same pointers read the second row.
    TField* i = ds->FieldByName(u"I");
    TField* t = ds->FieldByName(u"T");
    TField* d = ds->FieldByName(u"D");
    TField* n = ds->FieldByName(u"N");
    TField* dt = ds->FieldByName(u"DT");
    TField* l = ds->FieldByName(u"L");
    EXPECT_EQ(i->AsInteger(), 7);
    EXPECT_EQ(i->AsString(), "7");
    EXPECT_EQ(i->AsFloat(), 7.0);
    EXPECT_EQ(t->AsInteger(), 42);
    EXPECT_EQ(d->AsInteger(), 2); // halves to even
    // 3.50 goes to the even 4, just as 2.5 goes to the even 2. Display formats differ: they round
    // halves away from zero.
    EXPECT_EQ(n->AsInteger(), 4);
    EXPECT_EQ(n->AsFloat(), 3.5);
    EXPECT_EQ(dt->AsDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(dt->AsString(), "2024-01-02 03:04:05");
    EXPECT_EQ(l->AsLargeInt(), 5000000000LL);
    EXPECT_TRUE(i->AsBoolean());
    // The largest 32-bit integer is 2147483647, so 5000000000 must raise instead of being cut off.
    // The failure line is reached only if nothing was thrown.
    try {
        l->AsInteger();
        ADD_FAILURE() << "AsInteger beyond 32 bits must raise";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "The value 5000000000 of field 'L' is beyond the range of an integer");
    }
    ds->Next();
    // NULL raises nothing in these conversions: it gives 0, empty text, false and an invalid
    // QDateTime.
    EXPECT_TRUE(i->IsNull());
    EXPECT_EQ(i->AsInteger(), 0);
    EXPECT_EQ(i->AsString(), "");
    EXPECT_FALSE(i->AsBoolean());
    EXPECT_FALSE(dt->AsDateTime().isValid());
    EXPECT_EQ(d->AsInteger(), -2);
    EXPECT_EQ(n->AsInteger(), 0); // -0.5 halves to even
    try {
        t->AsFloat();
        ADD_FAILURE() << "AsFloat of 'x' must raise";
    } catch (const EDatabaseError& error) {
        EXPECT_EQ(error.Message(), "'x' is not a valid floating point value (field 'T')");
    }
}

TEST(FieldPositions, ReadAnyRowWithoutMovingTheCursor) {
    TADODataSet ds;
    ds.SetRecordset(
        makeRecordset({fieldDef("A", FieldType::Integer), fieldDef("B", FieldType::Numeric, 18, 2)},
                      {{3, "3000"}, {1, "1000"}, {2, Null()}}));
    // The sorted view is A = 1, 2, 3 with B = 1000, NULL, 3000.
    ds.SetSort("A ASC");
    // RecNo counts from 1 while the positions below count from 0, so the cursor stands on position
    // 1, where A = 2.
    ds.SetRecNo(2);
    TField* a = ds.FieldByName(u"A");
    TField* b = ds.FieldByName(u"B");
    b->SetDisplayFormat(",##0.00");
    EXPECT_EQ(a->DisplayTextAt(0), "1");
    EXPECT_EQ(b->DisplayTextAt(0), "1,000.00");
    EXPECT_EQ(b->DisplayTextAt(1), "");
    EXPECT_TRUE(b->IsNullAt(1));
    EXPECT_EQ(a->ValueAt(2).toInt(), 3);
    // RowAt turns the sorted position into the row itself, so position 2 leads to A = 3, the row
    // that was added first.
    EXPECT_EQ(b->DisplayTextOfRow(ds.RowAt(2)), "3,000.00");
    EXPECT_EQ(b->DisplayTextAt(7), ""); // beyond the rows: nothing
    EXPECT_EQ(ds.RecNo(), 2);
    EXPECT_EQ(a->AsInteger(), 2);
}

TEST(FieldSettings, LabelAndAlignmentDefaults) {
    OneCell number(fieldDef("EN_LL", FieldType::Double), 1.0);
    // Until a label is set, the field name serves as one.
    EXPECT_EQ(number.field()->DisplayLabel(), "EN_LL");
    number.field()->SetDisplayLabel(QStringLiteral("利率"));
    EXPECT_EQ(number.field()->DisplayLabel(), "利率");
    EXPECT_EQ(number.field()->Alignment(), Qt::AlignRight);
    EXPECT_TRUE(number.field()->Visible());
    OneCell text(fieldDef("VC", FieldType::WideString), "a");
    EXPECT_EQ(text.field()->Alignment(), Qt::AlignLeft);
}

} // namespace
