#pragma once

#include "app/ServiceConnection.h"

#include <memory>

namespace server {
class HttpClient;
}

namespace host {

// The service of a yhckjx-server, over HTTP (server/README.md, "The network server").
class HttpConnection : public ServiceConnection {
public:
    // Null, with the reason in `error`, when the URL is not one of a server.
    static std::unique_ptr<HttpConnection> open(const QString& url, QString* error);
    explicit HttpConnection(std::unique_ptr<server::HttpClient> client);
    ~HttpConnection() override;

    QString databaseName() const override;
    QList<DemoSignIn> demoSignIns() override;
    CallReply signIn(int operatorId, const QString& password) override;
    int operatorId() const override;
    CallReply call(const QString& method, const QString& param) override;
    bool sessionEnded() const override;

private:
    std::unique_ptr<server::HttpClient> m_client;
};

} // namespace host
