#include "transport/Service.h"

#include "methods/CallFailure.h"
#include "methods/Dispatcher.h"
#include "methods/PasswordHash.h"
#include "methods/SignIn.h"
#include "store/Database.h"
#include "store/DemoData.h"
#include "store/SqlError.h"
#include "store/Transaction.h"

namespace server {

Service::Service(std::unique_ptr<store::Database> db, std::unique_ptr<Dispatcher> dispatcher)
    : m_db(std::move(db))
    , m_dispatcher(std::move(dispatcher))
    , m_clock([] { return QDateTime::currentDateTime(); }) {}

Service::~Service() = default;

std::unique_ptr<Service> Service::open(const QString& databaseFile, QString* error) {
    try {
        return std::unique_ptr<Service>(
            new Service(store::Database::open(databaseFile), std::make_unique<Dispatcher>()));
    } catch (const store::SqlError& failure) {
        if (error)
            *error = QStringLiteral("无法打开数据库“%1”：%2").arg(databaseFile, failure.operatorText());
        return nullptr;
    }
}

CallResult Service::call(int operatorId, const QString& method, const QString& paramText) {
    const std::lock_guard lock(m_mutex);
    return m_dispatcher->call(*m_db, operatorId, m_clock(), method, paramText);
}

CallResult Service::callUtf8(int operatorId, const QString& method, QByteArrayView paramText) {
    const std::lock_guard lock(m_mutex);
    return m_dispatcher->callUtf8(*m_db, operatorId, m_clock(), method, paramText);
}

CallResult Service::signIn(int operatorId, const QString& password) {
    std::optional<SignIn::Credential> credential;
    try {
        const std::lock_guard lock(m_mutex);
        credential = SignIn::credentialOf(*m_db, operatorId);
    } catch (const store::SqlError& failure) {
        return CallFailure::of(failure);
    }
    return SignIn::check(credential, password);
}

bool Service::setPassword(int operatorId, const QString& password, QString* error) {
    try {
        SignIn::requireAcceptable(password);
        const std::optional<QByteArray> hash = PasswordHash::hash(password);
        if (!hash)
            throw MethodError(ErrorCode::DatabaseError,
                              QStringLiteral("内存不足，无法计算密码摘要，请稍后重试"));
        const std::lock_guard lock(m_mutex);
        store::Transaction transaction(*m_db, store::Transaction::Mode::Write);
        SignIn::storeHash(*m_db, operatorId, *hash);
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

bool Service::isDemoDatabase() {
    const std::lock_guard lock(m_mutex);
    try {
        return store::DemoData::isDemo(*m_db);
    } catch (const store::SqlError&) {
        return false;
    }
}

std::vector<store::DemoData::SignIn> Service::demoSignIns() {
    if (!isDemoDatabase())
        return {};
    return store::DemoData::signIns();
}

bool Service::loadDemoData(QString* error) {
    const std::lock_guard lock(m_mutex);
    try {
        return store::DemoData::load(*m_db, error);
    } catch (const store::SqlError& failure) {
        if (error)
            *error = failure.operatorText();
        return false;
    }
}

void Service::setClock(Clock clock) {
    const std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

} // namespace server
