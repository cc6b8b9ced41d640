#pragma once

#include <cstdint>
#include <optional>

namespace server {

struct SessionPolicy;

namespace store {
class Database;
}

// Failed sign-ins per operator number (whether the operator exists or not, so that a lock
// tells nobody which do): after too many in a row the number is locked for a while.
namespace SignInThrottle {

// Until when the number is locked; none when it may sign in.
std::optional<std::int64_t> lockedUntil(store::Database& db, int operatorId, std::int64_t now);
// Counts a failure (a run of failures ends when one is older than the lock's duration) and
// locks the number when the run is long enough. Returns until when it is now locked, if it is.
std::optional<std::int64_t> recordFailure(store::Database& db, int operatorId, std::int64_t now,
                                          const SessionPolicy& policy);
void clear(store::Database& db, int operatorId);

} // namespace SignInThrottle

} // namespace server
