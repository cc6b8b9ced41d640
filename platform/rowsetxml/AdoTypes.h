#pragma once

#include "recordset/FieldType.h"

#include <optional>
#include <string_view>

namespace data {

// The one table between the format's type names (dt:type with rs:dbtype) and our column types: the
// reader looks names up in it, the writer writes each column type by its first entry.
namespace AdoTypes {

// How the values of a column are written in rows.
enum class ValueForm : bool { Plain, Base64 };

struct AdoType {
    std::string_view type;   // dt:type
    std::string_view dbtype; // rs:dbtype; empty: none, or (when reading) any other
    FieldType field;
    ValueForm form = ValueForm::Plain;
};

// The column type of a dt:type and rs:dbtype (both ASCII case-insensitive): the entry of that type
// and dbtype, else the entry of that type without one. nullopt for a type name the table lacks.
std::optional<AdoType> named(std::string_view type, std::string_view dbtype);
// What the writer writes for a column type.
AdoType of(FieldType field);

} // namespace AdoTypes

} // namespace data
