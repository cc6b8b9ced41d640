#pragma once

#include "store/Backend.h"

#include <QString>

namespace server::store {

// An SQLite database file: write-ahead log, foreign keys enforced; a writer takes the file's
// write lock when its transaction begins and waits for another writer's.
std::unique_ptr<ConnectionBackend> openSqlite(const QString& path);

} // namespace server::store
