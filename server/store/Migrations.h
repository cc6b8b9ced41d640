#pragma once

namespace server::store {

class Database;

// The schema's history: each migration moves the database one version up. Opening a database
// applies the missing ones in order, all in one write transaction (two processes opening one
// new file do not both migrate it), and records each version in the table schema_version.
namespace Migrations {

int latestVersion();
// Brings the schema to the latest version; throws SqlError for a database newer than this program.
void apply(Database& db);

} // namespace Migrations

} // namespace server::store
