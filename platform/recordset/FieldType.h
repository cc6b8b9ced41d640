#pragma once

#include <QString>
#include <cstdint>

namespace data {

// The column types a record set can hold; the names follow the ADO data types they stand for.
enum class FieldType : std::uint8_t {
    TinyInt,          // i1
    UnsignedTinyInt,  // ui1
    SmallInt,         // i2
    UnsignedSmallInt, // ui2
    Integer,          // i4 / int
    UnsignedInteger,  // ui4
    LargeInt,         // i8
    UnsignedLargeInt, // ui8
    Single,           // r4
    Double,           // r8 / float
    Currency,         // number, dbtype currency: exact, scale 4
    Numeric,          // number, dbtype numeric/decimal: exact, precision and numeric scale
    VarNumeric,       // plain number: exact, scale per value
    Date,             // date
    Time,             // time
    DateTime,         // dateTime (variantdate, timestamp, filetime)
    String,           // string, dbtype str (ANSI)
    WideString,       // string (wide)
    Boolean,          // boolean
    Binary,           // bin.hex
    Guid,             // uuid
};

// How a column's values are stored (one typed vector per storage class).
enum class StorageClass : std::uint8_t { Int64, UInt64, Double, Decimal, DateTime, Text, Boolean, Bytes };

StorageClass storageOf(FieldType type);
bool isExactDecimal(FieldType type);   // Currency, Numeric, VarNumeric: the BCD fields of a data set
QString fieldTypeName(FieldType type); // "Integer", "Numeric"... as tools print it

// One column of a record set.
struct FieldDef {
    QString name;    // the field's name (rs:name when the XML name is an alias)
    QString xmlName; // the attribute name used in rows; empty means the same as name
    FieldType type = FieldType::WideString;
    int size = 0;      // maximum length of texts and binaries, 0 when unknown
    int precision = 0; // digits of exact decimals
    int scale = 0;     // numeric scale of exact decimals (4 for currency)
    bool hidden = false;
    bool key = false;
    bool nullable = true;
    bool fixedLength = false;
    bool isLong = false;
    bool writeUnknown = false;
    bool autoIncrement = false;
    QString baseTable;
    QString baseColumn;

    QString rowName() const { return xmlName.isEmpty() ? name : xmlName; }
    bool operator==(const FieldDef&) const = default;
};

} // namespace data
