#include "transport/Service.h"

#include "methods/Dispatcher.h"
#include "store/Database.h"
#include "store/DemoData.h"
#include "store/SqlError.h"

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
            *error = QStringLiteral("无法打开数据库“%1”：%2").arg(databaseFile, failure.message());
        return nullptr;
    }
}

CallResult Service::call(int operatorId, const QString& method, const QString& paramText) {
    const std::lock_guard lock(m_mutex);
    return m_dispatcher->call(*m_db, operatorId, m_clock(), method, paramText);
}

bool Service::loadDemoData(QString* error) {
    const std::lock_guard lock(m_mutex);
    try {
        return store::DemoData::load(*m_db, error);
    } catch (const store::SqlError& failure) {
        if (error)
            *error = failure.message();
        return false;
    }
}

void Service::setClock(Clock clock) {
    const std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
}

} // namespace server
