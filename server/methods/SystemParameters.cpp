#include "methods/SystemParameters.h"

#include "store/Database.h"

namespace server::SystemParameters {

std::optional<QString> find(store::Database& db, int ztbh, const QString& name) {
    // The fund account set's own value first, then the value of the whole system.
    store::Statement query = db.prepare(
        "SELECT value FROM system_parameter WHERE name = ? AND (ztbh = ? OR ztbh = 0) ORDER BY ztbh DESC");
    query.bind(1, name.toUpper()).bind(2, ztbh);
    if (!query.step())
        return std::nullopt;
    return query.text(0);
}

QString value(store::Database& db, int ztbh, const QString& name, const QString& fallback) {
    return find(db, ztbh, name).value_or(fallback);
}

} // namespace server::SystemParameters
