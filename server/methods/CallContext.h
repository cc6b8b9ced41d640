#pragma once

#include <QDateTime>

namespace server {

namespace store {
class Database;
}

// What one call of a business method works with: the database inside the call's transaction,
// the signed-in operator (from the transport, never from the parameter text) and the moment of
// the call.
struct CallContext {
    store::Database& db;
    int operatorId;
    QDateTime now;
};

} // namespace server
