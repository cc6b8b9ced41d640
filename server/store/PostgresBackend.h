#pragma once

#include "store/Backend.h"

#include <QString>
#include <string>

namespace server::store {

// A PostgreSQL database through libpq, named by a connection URL ("postgresql://..."). The
// store's "?" placeholders become "$1", "$2"...; every value travels as text and takes the type
// of the column it meets. Writers serialise on one transaction-scoped advisory lock per schema;
// readers run in a repeatable-read snapshot beside them.
std::unique_ptr<ConnectionBackend> openPostgres(const QString& url);

// The SQL with each "?" outside quotes and comments replaced by "$n".
std::string numberedPlaceholders(std::string_view sql);

} // namespace server::store
