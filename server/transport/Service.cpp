/*
 * Runs each operation on a connection leased from the pool for that block alone, and turns a
 * store::SqlError into the method's own kind of failure: a CallResult, false with a reason, or an
 * empty answer. The operator's number and the clock's time go to the dispatcher beside the
 * parameter text, and the dispatcher does the business work. Threads share the pool, the
 * dispatcher and the clock; the mutex lets setClock replace the clock while calls run.
 */
#include "transport/Service.h"

#include "methods/CallFailure.h"
#include "methods/CallOrigin.h"
#include "methods/Dispatcher.h"
#include "methods/PasswordHash.h"
#include "methods/SignIn.h"
#include "store/ConnectionPool.h"
#include "store/Database.h"
#include "store/DemoData.h"
#include "store/SqlError.h"
#include "store/Transaction.h"

namespace server {

Service::Service(std::unique_ptr<store::ConnectionPool> pool, std::unique_ptr<Dispatcher> dispatcher)
    : m_pool(std::move(pool))
    , m_dispatcher(std::move(dispatcher))
    , m_clock([] { return QDateTime::currentDateTime(); }) {}

Service::~Service() = default;

std::unique_ptr<Service> Service::open(const QString& locator, QString* error, int connections) {
    try {
        // Plain new, because the constructor is private and std::make_unique could not reach it.
        return std::unique_ptr<Service>(new Service(
            std::make_unique<store::ConnectionPool>(locator, connections), std::make_unique<Dispatcher>()));
    } catch (const store::SqlError& failure) {
        if (error)
            *error = QStringLiteral("无法打开数据库“%1”：%2")
                         .arg(store::Database::describe(locator), failure.operatorText());
        return nullptr;
    }
}

// The clock function runs while the mutex is held, so it must not call back into now() or
// setClock: the mutex is not recursive and the thread would block on itself.
QDateTime Service::now() {
    const std::lock_guard lock(m_clockMutex);
    return m_clock();
}

CallResult Service::call(int operatorId, const QString& method, const QString& paramText) {
    try {
        // Acquired inside the try, so an SqlError raised while getting the connection is reported
        // like one from the method itself.
        const store::ConnectionPool::Lease db = m_pool->acquire();
        return m_dispatcher->call(*db, CallOrigin{operatorId}, now(), method, paramText);
    } catch (const store::SqlError& failure) {
        return CallFailure::of(failure);
    }
}

CallResult Service::callUtf8(int operatorId, const QString& method, QByteArrayView paramText) {
    try {
        const store::ConnectionPool::Lease db = m_pool->acquire();
        return m_dispatcher->callUtf8(*db, CallOrigin{operatorId}, now(), method, paramText);
    } catch (const store::SqlError& failure) {
        return CallFailure::of(failure);
    }
}

CallResult Service::signIn(int operatorId, const QString& password) {
    // Declared outside the try so that it outlives the lease. An empty credential is not handled
    // here but passed on to SignIn::check.
    std::optional<SignIn::Credential> credential;
    try {
        const store::ConnectionPool::Lease db = m_pool->acquire();
        credential = SignIn::credentialOf(*db, operatorId);
    } catch (const store::SqlError& failure) {
        return CallFailure::of(failure);
    }
    return SignIn::check(credential, password);
}

bool Service::setPassword(int operatorId, const QString& password, QString* error) {
    try {
        SignIn::requireAcceptable(password);
        // Hashed before a connection is leased, so the slow part holds up neither the pool nor a
        // write transaction. An empty result joins the MethodError path that an unacceptable
        // password takes.
        const std::optional<QByteArray> hash = PasswordHash::hash(password);
        if (!hash)
            throw MethodError(ErrorCode::DatabaseError,
                              QStringLiteral("内存不足，无法计算密码摘要，请稍后重试"));
        const store::ConnectionPool::Lease db = m_pool->acquire();
        store::Transaction transaction(*db, store::Transaction::Mode::Write);
        SignIn::storeHash(*db, operatorId, *hash);
        transaction.commit();
        return true;
    } catch (const MethodError& failure) {
        if (error)
            *error = failure.message();
    } catch (const store::SqlError& failure) {
        if (error)
            *error = CallFailure::of(failure).error;
    }
    return false;
}

bool Service::isReachable(QString* error) {
    try {
        const store::ConnectionPool::Lease db = m_pool->acquire();
        // Reads no table, so the answer does not depend on the schema or its contents.
        db->prepare("SELECT 1").step();
        return true;
    } catch (const store::SqlError& failure) {
        if (error)
            *error = failure.operatorText();
        return false;
    }
}

bool Service::isDemoDatabase() {
    try {
        const store::ConnectionPool::Lease db = m_pool->acquire();
        return store::DemoData::isDemo(*db);
    } catch (const store::SqlError&) {
        // A failed check counts as "not the demo database", so demoSignIns() hands out no
        // passwords when in doubt.
        return false;
    }
}

std::vector<store::DemoData::SignIn> Service::demoSignIns() {
    if (!isDemoDatabase())
        return {};
    return store::DemoData::signIns();
}

bool Service::loadDemoData(QString* error) {
    try {
        const store::ConnectionPool::Lease db = m_pool->acquire();
        return store::DemoData::load(*db, error);
    } catch (const store::SqlError& failure) {
        if (error)
            *error = failure.operatorText();
        return false;
    }
}

void Service::setClock(Clock clock) {
    const std::lock_guard lock(m_clockMutex);
    m_clock = std::move(clock);
}

} // namespace server
