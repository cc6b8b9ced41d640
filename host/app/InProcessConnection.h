#pragma once

#include "app/ServiceConnection.h"

#include <memory>

namespace server {
class Service;
}

namespace host {

// The service in this process, over one database file.
class InProcessConnection : public ServiceConnection {
public:
    // Null, with the reason in `error`, when the database cannot be used.
    static std::unique_ptr<InProcessConnection> open(const QString& databaseFile, QString* error);
    explicit InProcessConnection(std::unique_ptr<server::Service> service, const QString& databaseFile);
    ~InProcessConnection() override;

    QString databaseName() const override { return m_databaseName; }
    QList<DemoSignIn> demoSignIns() override;
    CallReply signIn(int operatorId, const QString& password) override;
    int operatorId() const override { return m_operatorId; }
    CallReply call(const QString& method, const QString& param) override;

    server::Service& service() { return *m_service; }

private:
    std::unique_ptr<server::Service> m_service;
    QString m_databaseName;
    int m_operatorId = 0;
};

} // namespace host
