// Service: signing in over the network, calls in a session and signing out.
#include "methods/AuditTrail.h"
#include "methods/CallFailure.h"
#include "methods/CallOrigin.h"
#include "methods/Dispatcher.h"
#include "methods/SignIn.h"
#include "sessions/SessionStore.h"
#include "sessions/SignInThrottle.h"
#include "store/ConnectionPool.h"
#include "store/Database.h"
#include "store/SqlError.h"
#include "store/Transaction.h"
#include "transport/Service.h"

#include <QDateTime>
#include <thread>

namespace server {

namespace {

// The audit trail's names of the session operations.
const QString kSignIn = QStringLiteral("SignIn");
const QString kSignOut = QStringLiteral("SignOut");

// Converted once, because CallResult and the audit entry carry the code as a plain int.
constexpr int kNoRight = static_cast<int>(ErrorCode::NoRight);

CallResult refusal(const QString& message) {
    return CallResult{kNoRight, message, {}};
}

// Rounds the seconds left up to whole minutes, and to at least 1: 61 seconds give (61 + 59) / 60 =
// 2, 60 seconds give 1, and 0 seconds give 0, raised to 1.
QString lockedMessage(std::int64_t until, std::int64_t now) {
    const std::int64_t minutes = std::max<std::int64_t>(1, (until - now + 59) / 60);
    return QStringLiteral("登录失败次数过多，该操作员已暂停登录，请%1分钟后再试").arg(minutes);
}

std::optional<QString> operatorName(store::Database& db, int operatorId) {
    store::Statement query = db.prepare("SELECT name FROM operator WHERE id = ?");
    query.bind(1, operatorId);
    return query.step() ? std::optional<QString>(query.text(0)) : std::nullopt;
}

} // namespace

void Service::setSessionPolicy(SessionPolicy policy) {
    const std::lock_guard lock(m_clockMutex);
    m_sessionPolicy = std::move(policy);
}

// Hands out a copy taken under the lock, so one call keeps the same policy even if
// setSessionPolicy runs meanwhile. The default clock and wait are filled into the copy only. This
// clock counts in seconds since the epoch and is separate from now(), which stamps the audit
// entries.
SessionPolicy Service::sessionPolicy() {
    const std::lock_guard lock(m_clockMutex);
    SessionPolicy policy = m_sessionPolicy;
    if (!policy.clock)
        policy.clock = [] { return QDateTime::currentSecsSinceEpoch(); };
    if (!policy.wait)
        policy.wait = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
    return policy;
}

// Works in two leases with the hash check between them: the first reads the lock and the
// credential, the second writes the outcome. The audit entry is prepared once and gets its code
// when the outcome is known.
Service::SessionOpened Service::openSession(int operatorId, const QString& password, const QString& client) {
    const SessionPolicy policy = sessionPolicy();
    const std::int64_t started = policy.clock();
    AuditTrail::Entry audit{now(), operatorId, client, kSignIn, {}, {}, 0};
    try {
        std::optional<SignIn::Credential> credential;
        {
            const store::ConnectionPool::Lease db = m_pool->acquire();
            // Asked before the password is looked at: while the lock lasts even the right password
            // is refused, and no hash is computed.
            if (const std::optional<std::int64_t> until =
                    SignInThrottle::lockedUntil(*db, operatorId, started)) {
                audit.code = kNoRight;
                AuditTrail::recordAlone(*db, audit);
                return {refusal(lockedMessage(*until, started)), {}, {}};
            }
            credential = SignIn::credentialOf(*db, operatorId);
        }
        // The hash is checked without a connection held: it takes a while.
        const CallResult checked = SignIn::check(credential, password);
        const store::ConnectionPool::Lease db = m_pool->acquire();
        // Read again because the hash check took time: a lock or a session counts from here, not
        // from the start of the request.
        const std::int64_t at = policy.clock();
        store::Transaction transaction(*db, store::Transaction::Mode::Write);
        audit.code = checked.code;
        // Recorded in the same transaction as the failure count or the new session, so the trail
        // and the outcome are committed together.
        AuditTrail::record(*db, audit);
        if (!checked.succeeded()) {
            const std::optional<std::int64_t> locked =
                SignInThrottle::recordFailure(*db, operatorId, at, policy);
            // Committed before the pause, so the failure already counts and no write transaction
            // stays open while the caller waits. The failure that brings on the lock is answered
            // with the lock message instead of the password one.
            transaction.commit();
            policy.wait(policy.failureDelay);
            return {locked ? refusal(lockedMessage(*locked, at)) : checked, {}, {}};
        }
        const QByteArray token = SessionStore::newToken();
        // Returns before the commit, so neither the audit entry with code 0 nor a session is
        // committed.
        if (token.isEmpty())
            return {refusal(QStringLiteral("无法生成登录凭据，请稍后重试")), {}, {}};
        SignInThrottle::clear(*db, operatorId);
        // Each successful sign-in also sweeps out idle sessions. With at = 100000 and a timeout of
        // 1800 seconds, the cutoff is 98200.
        SessionStore::removeIdle(*db, at - policy.idleTimeout.count());
        // The database gets only the digest; the token itself goes back to the caller, and later
        // calls are matched by digesting it again.
        SessionStore::create(*db, SessionStore::digestOf(token), operatorId, client, at);
        const QString name = operatorName(*db, operatorId).value_or(QString());
        transaction.commit();
        return {CallResult{}, token, name};
    } catch (const store::SqlError& failure) {
        return {CallFailure::of(failure), {}, {}};
    }
}

Service::SessionCall Service::callInSession(QByteArrayView token, const QString& method,
                                            QByteArrayView paramText, const QString& client) {
    const SessionPolicy policy = sessionPolicy();
    const QString digest = SessionStore::digestOf(token);
    try {
        const store::ConnectionPool::Lease db = m_pool->acquire();
        const std::int64_t at = policy.clock();
        // An empty digest skips the lookup and is treated as an unknown session.
        const std::optional<SessionStore::Session> session =
            digest.isEmpty() ? std::nullopt : SessionStore::find(*db, digest);
        // Strictly greater: with a timeout of 1800 seconds, a session idle for exactly 1800 is
        // still served and one idle for 1801 has expired.
        const bool expired = session && at - session->lastSeen > policy.idleTimeout.count();
        if (!session || expired) {
            if (expired)
                SessionStore::remove(*db, digest);
            // Refused reads leave no entry. An expired session still names its operator in the
            // trail, an unknown one names nobody. The method name is the caller's own text, hence
            // the cut to 64 characters.
            if (m_dispatcher->writes(method)) {
                const std::optional<int> who =
                    session ? std::optional<int>(session->operatorId) : std::nullopt;
                AuditTrail::recordAlone(*db,
                                        {now(), who, client, method.trimmed().left(64), {}, {}, kNoRight});
            }
            if (expired)
                return {refusal(QStringLiteral("登录已超时（%1分钟未操作），请重新登录")
                                    .arg(policy.idleTimeout.count() / 60)),
                        SessionState::Expired, 0};
            return {refusal(QStringLiteral("尚未登录或登录已失效，请重新登录")), SessionState::Unknown, 0};
        }
        // Spares a write on every call. With an interval of 60 seconds, a call 59 seconds after
        // lastSeen leaves it alone, so the idle time may be counted from a little before the last
        // call.
        if (at - session->lastSeen >= policy.touchInterval.count())
            SessionStore::touch(*db, digest, at);
        // The session is Valid even when the method itself fails; that failure is in the result.
        return {
            m_dispatcher->callUtf8(*db, CallOrigin{session->operatorId, client}, now(), method, paramText),
            SessionState::Valid, session->operatorId};
    } catch (const store::SqlError& failure) {
        return {CallFailure::of(failure), SessionState::Unknown, 0};
    }
}

// Idle time is not checked here: an expired session still in the database is signed out like a
// live one. False also covers a database failure, which the caller cannot tell from a missing
// session.
bool Service::closeSession(QByteArrayView token, const QString& client) {
    const QString digest = SessionStore::digestOf(token);
    if (digest.isEmpty())
        return false;
    try {
        const store::ConnectionPool::Lease db = m_pool->acquire();
        store::Transaction transaction(*db, store::Transaction::Mode::Write);
        const std::optional<SessionStore::Session> session = SessionStore::find(*db, digest);
        if (!session)
            return false;
        SessionStore::remove(*db, digest);
        AuditTrail::record(*db, {now(), session->operatorId, client, kSignOut, {}, {}, 0});
        transaction.commit();
        return true;
    } catch (const store::SqlError&) {
        return false;
    }
}

} // namespace server
