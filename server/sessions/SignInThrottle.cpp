/*
 * Counts failed sign-ins in sign_in_failure, one row per operator number, and turns a long enough
 * run into a timed lock. Ask lockedUntil before trying a sign-in: under the default policy a
 * failure recorded during a lock replaces the row, restarting the count at 1 and dropping the
 * lock.
 */
#include "sessions/SignInThrottle.h"

#include "sessions/SessionPolicy.h"
#include "store/Database.h"

namespace server::SignInThrottle {

std::optional<std::int64_t> lockedUntil(store::Database& db, int operatorId, std::int64_t now) {
    store::Statement query = db.prepare("SELECT locked_until FROM sign_in_failure WHERE operator_id = ?");
    query.bind(1, operatorId);
    // The lock ends in the very second stored: locked until 1000 is free at 1000.
    if (!query.step() || query.isNull(0) || query.integer(0) <= now)
        return std::nullopt;
    return query.integer(0);
}

std::optional<std::int64_t> recordFailure(store::Database& db, int operatorId, std::int64_t now,
                                          const SessionPolicy& policy) {
    // With 5 failures and 900 seconds, the fifth at 10000 stores 0 failures and a lock until
    // 10900; the next at 10901 finds the row purged and counts as 1.
    const std::int64_t window = policy.lockDuration.count();
    // Runs of failures that ended long ago are forgotten, so the table holds only recent ones.
    db.prepare("DELETE FROM sign_in_failure WHERE last_failure_at < ? AND (locked_until IS NULL OR "
               "locked_until < ?)")
        .bind(1, now - window)
        .bind(2, now)
        .run();
    store::Statement current = db.prepare("SELECT failures FROM sign_in_failure WHERE operator_id = ?");
    current.bind(1, operatorId);
    const int failures = current.step() ? int(current.integer(0)) + 1 : 1;
    const std::optional<std::int64_t> until =
        failures >= policy.failuresBeforeLock ? std::optional<std::int64_t>(now + window) : std::nullopt;
    // Deleting first lets the insert work whether or not a row exists.
    db.prepare("DELETE FROM sign_in_failure WHERE operator_id = ?").bind(1, operatorId).run();
    db.prepare("INSERT INTO sign_in_failure (operator_id, failures, last_failure_at, locked_until) VALUES "
               "(?, ?, ?, ?)")
        .bind(1, operatorId)
        .bind(2, until ? 0 : failures) // a lock starts a new run once it ends
        .bind(3, now)
        .bind(4, until)
        .run();
    return until;
}

void clear(store::Database& db, int operatorId) {
    db.prepare("DELETE FROM sign_in_failure WHERE operator_id = ?").bind(1, operatorId).run();
}

} // namespace server::SignInThrottle
