#pragma once

#include "recordset/Recordset.h"
#include "support/host/TestRowset.h" // fieldDef

#include <vector>

// The first (integer) column of the view's rows, in view order: the row IDs a test expects.
inline std::vector<int> viewIds(const data::Recordset& rs) {
    std::vector<int> result;
    for (std::int64_t p = 0; p < rs.RecordCount(); ++p)
        result.push_back(int(rs.intAt(rs.rowAt(p), 0)));
    return result;
}
