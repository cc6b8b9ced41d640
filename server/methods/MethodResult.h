#pragma once

#include "recordset/Recordset.h"

#include <memory>

namespace server {

// What a business method answers on success: its return value (zero or positive) and, for
// methods that return rows, the record set.
struct MethodResult {
    int code = 0;
    std::unique_ptr<data::Recordset> rows;
};

} // namespace server
