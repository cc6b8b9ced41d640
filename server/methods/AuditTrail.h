#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace server {

class Params;

namespace store {
class Database;
}

// The record of every write call and every refused one: when, who (none for a call without a
// valid session), from which address, which method, the setting it names, and its return code.
// Rows are only ever added: nothing in the service changes or removes them.
namespace AuditTrail {

struct Entry {
    QDateTime at;
    std::optional<int> operatorId;
    QString client;
    QString method;
    std::optional<int> ztbh;
    std::optional<std::int64_t> bh;
    int code = 0;
};

// The setting a write names in its parameters (bh or the setting number of rate items, with
// its fund account set); none that a parameter text does not name. The fund account set of a
// number alone is looked up.
void setSubject(Entry& entry, store::Database& db, const Params& params);

// Adds the entry inside the caller's write transaction, beside the call's own effect.
void record(store::Database& db, const Entry& entry);
// Adds the entry in a transaction of its own: for a refusal, whose effect was rolled back. A
// database that cannot take it any more is let be: the refused call changed nothing.
void recordAlone(store::Database& db, const Entry& entry);

} // namespace AuditTrail

} // namespace server
