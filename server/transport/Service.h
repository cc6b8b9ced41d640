#pragma once

#include "methods/CallResult.h"
#include "sessions/SessionPolicy.h"
#include "store/DemoData.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

class Dispatcher;

namespace store {
class ConnectionPool;
class Database;
} // namespace store

// The business-method service on one database, called in process: the entry the host, the
// network server and the tests use. The operator is the one the transport signed in; a
// parameter text never names it. Calls may come from several threads: each borrows a
// connection of its own, so reads run side by side; the database orders the writes.
class Service {
public:
    using Clock = std::function<QDateTime()>;
    // Connections open at most: more callers at once wait for one.
    static constexpr int kDefaultConnections = 16;

    // Opens (creating and migrating when needed) the database a locator names (store::Database:
    // an SQLite file, "sqlite:FILE" or a PostgreSQL URL). Null, with the reason in `error`, when
    // the database cannot be used.
    static std::unique_ptr<Service> open(const QString& locator, QString* error = nullptr,
                                         int connections = kDefaultConnections);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    CallResult call(int operatorId, const QString& method, const QString& paramText);
    // The same with the parameter text as UTF-8 bytes, as a network or a command line gives it:
    // bytes that are not valid UTF-8 are refused, never stored with replacement characters.
    CallResult callUtf8(int operatorId, const QString& method, QByteArrayView paramText);

    // Checks an operator's password: code 0 when it is theirs and they are active; otherwise -2
    // with a message for the operator (an unknown operator and a wrong password get the same
    // one). The hash is checked without a connection held, so other calls go on meanwhile.
    CallResult signIn(int operatorId, const QString& password);
    // Stores a new password (8 to 128 characters) as its Argon2id hash; false with the reason.
    bool setPassword(int operatorId, const QString& password, QString* error = nullptr);

    // The database answers; false with the reason (for a health check).
    bool isReachable(QString* error = nullptr);

    // The database holds the demo data set; its operators and their documented passwords (none
    // for any other database), for a sign-in dialog to show.
    bool isDemoDatabase();
    std::vector<store::DemoData::SignIn> demoSignIns();

    // Fills a new database with the demo data set; false with the reason when the database
    // already holds data.
    bool loadDemoData(QString* error = nullptr);

    // The time the service works with (the database date, modification times); tests fix it.
    void setClock(Clock clock);

    // Sessions, for the network server (transport/ServiceSessions.cpp). Each process on the
    // database knows every session, for they live in it.
    void setSessionPolicy(SessionPolicy policy);
    struct SessionOpened {
        CallResult result; // code 0, or -2 with the reason
        QByteArray token;  // what every later call carries
        QString operatorName;
    };
    // Signs an operator in from a client address: a new session on the right password; a
    // failure answers later than it could, and too many lock the number for a while.
    SessionOpened openSession(int operatorId, const QString& password, const QString& client);
    enum class SessionState { Valid, Unknown, Expired };
    struct SessionCall {
        CallResult result;
        SessionState session = SessionState::Unknown;
        int operatorId = 0; // the session's operator, 0 without a valid session
    };
    // Calls a method as the session's operator. Without a valid session nothing runs: -2 with a
    // message to sign in again (a refused write is recorded in the audit trail).
    SessionCall callInSession(QByteArrayView token, const QString& method, QByteArrayView paramText,
                              const QString& client);
    // Ends the session; false when there was none.
    bool closeSession(QByteArrayView token, const QString& client);

private:
    Service(std::unique_ptr<store::ConnectionPool> pool, std::unique_ptr<Dispatcher> dispatcher);
    QDateTime now();
    SessionPolicy sessionPolicy();
    CallResult refuseSignIn(store::Database& db, int operatorId, const QString& client,
                            const QString& message);
    std::unique_ptr<store::ConnectionPool> m_pool;
    std::unique_ptr<Dispatcher> m_dispatcher;
    std::mutex m_clockMutex;
    Clock m_clock;
    SessionPolicy m_sessionPolicy;
};

} // namespace server
