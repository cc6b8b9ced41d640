#include "rowsetxml/AdoTypes.h"

#include "rowsetxml/XmlNames.h"

#include <algorithm>

namespace data::AdoTypes {

namespace {

using enum FieldType;

// The forms ADO writes first, one for each column type, in the order of FieldType; then the other
// names of the format's schema (XML-Data) that writers use, read as the nearest column type.
constexpr AdoType table[] = {
    {"i1", "", TinyInt},
    {"ui1", "", UnsignedTinyInt},
    {"i2", "", SmallInt},
    {"ui2", "", UnsignedSmallInt},
    {"int", "", Integer},
    {"ui4", "", UnsignedInteger},
    {"i8", "", LargeInt},
    {"ui8", "", UnsignedLargeInt},
    {"r4", "", Single},
    {"float", "", Double},
    {"number", "currency", Currency},
    {"number", "numeric", Numeric},
    {"number", "", VarNumeric},
    {"date", "", Date},
    {"time", "", Time},
    {"dateTime", "timestamp", DateTime},
    {"string", "str", String},
    {"string", "", WideString},
    {"boolean", "", Boolean},
    {"bin.hex", "", Binary},
    {"uuid", "", Guid},
    // Read only.
    {"i4", "", Integer},
    {"r8", "", Double},
    {"number", "decimal", Numeric},
    {"dateTime", "", DateTime}, // variantdate, filetime
    {"dateTime.tz", "", DateTime},
    {"time.tz", "", Time},
    {"fixed.14.4", "", Currency},
    {"currency", "", Currency},
    {"numeric", "", Numeric},
    {"char", "str", String},
    {"char", "", WideString},
    {"bin.base64", "", Binary, ValueForm::Base64},
    {"uri", "", WideString},
    {"variant", "", WideString}, // the kind of each value does not travel: kept as its text
    {"empty", "", WideString},   // a column that holds nothing: NULLs, or texts where a row has one
    {"error", "", Integer},      // an error code (SCODE)
};

} // namespace

std::optional<AdoType> named(std::string_view type, std::string_view dbtype) {
    const AdoType* withoutDbtype = nullptr;
    for (const AdoType& entry : table) {
        if (!XmlNames::sameUri(entry.type, type)) // ASCII case-insensitive, as for URIs
            continue;
        if (!entry.dbtype.empty() && XmlNames::sameUri(entry.dbtype, dbtype))
            return entry;
        if (entry.dbtype.empty() && !withoutDbtype)
            withoutDbtype = &entry;
    }
    return withoutDbtype ? std::optional(*withoutDbtype) : std::nullopt;
}

AdoType of(FieldType field) {
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [field](const AdoType& entry) { return entry.field == field; });
    return found != std::end(table) ? *found : AdoType{"string", "", WideString};
}

} // namespace data::AdoTypes
