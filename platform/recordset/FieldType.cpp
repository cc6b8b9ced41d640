/*
 * Sorts the column types into the storage classes that hold their values and gives each type its
 * printed name, using switches that list every enumerator.
 */
#include "recordset/FieldType.h"

namespace data {

// Several types share one class, so the class alone does not tell which type a column has. Code
// that needs the declared width, precision or date part must look at the FieldType.
StorageClass storageOf(FieldType type) {
    switch (type) {
    case FieldType::TinyInt:
    case FieldType::UnsignedTinyInt:
    case FieldType::SmallInt:
    case FieldType::UnsignedSmallInt:
    case FieldType::Integer:
    case FieldType::UnsignedInteger:
    // All integer types up to 32 bits, signed or not, fit in a signed 64-bit value:
    // UnsignedInteger ends at 4294967295.
    case FieldType::LargeInt:
        return StorageClass::Int64;
    // Needs its own class because its upper half, from 9223372036854775808 on, does not fit in
    // Int64.
    case FieldType::UnsignedLargeInt:
        return StorageClass::UInt64;
    case FieldType::Single:
    case FieldType::Double:
        return StorageClass::Double;
    // Currency is kept exact with the other decimals and not as a double, so its fraction digits
    // are not rounded to binary.
    case FieldType::Currency:
    case FieldType::Numeric:
    case FieldType::VarNumeric:
        return StorageClass::Decimal;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return StorageClass::DateTime;
    case FieldType::String:
    case FieldType::WideString:
    // A Guid is kept as text and therefore shares the storage of the string types.
    case FieldType::Guid:
        return StorageClass::Text;
    case FieldType::Boolean:
        return StorageClass::Boolean;
    case FieldType::Binary:
        return StorageClass::Bytes;
    }
    // Reached only when the value is none of the enumerators, for example after a cast from a
    // number.
    return StorageClass::Text;
}

// Derived from the storage class, so a type newly mapped to Decimal counts as exact without a
// change here.
bool isExactDecimal(FieldType type) {
    return storageOf(type) == StorageClass::Decimal;
}

QString fieldTypeName(FieldType type) {
    switch (type) {
    case FieldType::TinyInt:
        return QStringLiteral("TinyInt");
    case FieldType::UnsignedTinyInt:
        return QStringLiteral("UnsignedTinyInt");
    case FieldType::SmallInt:
        return QStringLiteral("SmallInt");
    case FieldType::UnsignedSmallInt:
        return QStringLiteral("UnsignedSmallInt");
    case FieldType::Integer:
        return QStringLiteral("Integer");
    case FieldType::UnsignedInteger:
        return QStringLiteral("UnsignedInteger");
    case FieldType::LargeInt:
        return QStringLiteral("LargeInt");
    case FieldType::UnsignedLargeInt:
        return QStringLiteral("UnsignedLargeInt");
    case FieldType::Single:
        return QStringLiteral("Single");
    case FieldType::Double:
        return QStringLiteral("Double");
    case FieldType::Currency:
        return QStringLiteral("Currency");
    case FieldType::Numeric:
        return QStringLiteral("Numeric");
    case FieldType::VarNumeric:
        return QStringLiteral("VarNumeric");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::Time:
        return QStringLiteral("Time");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::String:
        return QStringLiteral("String");
    case FieldType::WideString:
        return QStringLiteral("WideString");
    case FieldType::Boolean:
        return QStringLiteral("Boolean");
    case FieldType::Binary:
        return QStringLiteral("Binary");
    case FieldType::Guid:
        return QStringLiteral("Guid");
    }
    return QStringLiteral("Unknown");
}

} // namespace data
