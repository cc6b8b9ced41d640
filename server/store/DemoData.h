#pragma once

#include <QString>
#include <vector>

namespace server::store {

class Database;

// The demo data set: three fund account sets, three operators, the dictionaries, ledgers,
// custody accounts, and settings in every state with their rate items (server/README.md lists
// it; tests rely on its numbers).
namespace DemoData {

// Fills a database that holds no fund account set yet, in one transaction. False, with the
// reason, when the database already holds data; throws SqlError when the database fails.
bool load(Database& db, QString* error = nullptr);

// The demo operators and their documented demo passwords.
struct SignIn {
    int operatorId;
    QString name;
    QString password;
};
const std::vector<SignIn>& signIns();

// The database holds the demo data set (it was loaded by load()).
bool isDemo(Database& db);

} // namespace DemoData

} // namespace server::store
