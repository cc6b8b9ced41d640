#pragma once

#include "recordset/Recordset.h"

#include <vector>

// A field of the given name, type and numeric scale, with the default flags.
inline data::FieldDef def(const QString& name, data::FieldType type, int scale = 0) {
    data::FieldDef field;
    field.name = name;
    field.type = type;
    field.scale = scale;
    return field;
}

// The first (integer) column of the view's rows, in view order: the row IDs a test expects.
inline std::vector<int> viewIds(const data::Recordset& rs) {
    std::vector<int> result;
    for (std::int64_t p = 0; p < rs.RecordCount(); ++p)
        result.push_back(int(rs.intAt(rs.rowAt(p), 0)));
    return result;
}
