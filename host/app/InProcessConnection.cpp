/*
 * Answers the host's requests by calling a service object in the same process. The service is told
 * the operator with each call, so the connection remembers who signed in and hands that number on.
 */
#include "app/InProcessConnection.h"

#include "transport/Service.h"

#include <QFileInfo>

namespace host {

namespace {

CallReply replyOf(const server::CallResult& result) {
    return CallReply{result.code, result.error, result.xml};
}

} // namespace

std::unique_ptr<InProcessConnection> InProcessConnection::open(const QString& databaseFile, QString* error) {
    std::unique_ptr<server::Service> service = server::Service::open(databaseFile, error);
    if (!service)
        return nullptr;
    return std::make_unique<InProcessConnection>(std::move(service), databaseFile);
}

InProcessConnection::InProcessConnection(std::unique_ptr<server::Service> service,
                                         const QString& databaseFile)
    : m_service(std::move(service))
    , m_databaseName(QFileInfo(databaseFile).absoluteFilePath()) {}

InProcessConnection::~InProcessConnection() = default;

QList<DemoSignIn> InProcessConnection::demoSignIns() {
    QList<DemoSignIn> result;
    for (const auto& demo : m_service->demoSignIns())
        result.append({demo.operatorId, demo.name, demo.password});
    return result;
}

CallReply InProcessConnection::signIn(int operatorId, const QString& password) {
    const server::CallResult result = m_service->signIn(operatorId, password);
    // Only a success changes the operator: when 1001 is signed in and a sign-in as 1002 fails,
    // calls go on as 1001.
    if (result.succeeded())
        m_operatorId = operatorId;
    return replyOf(result);
}

CallReply InProcessConnection::call(const QString& method, const QString& param) {
    // 0 means that nobody has signed in yet; the call is then answered with -2 and a message,
    // without reaching the service.
    if (m_operatorId == 0)
        return CallReply{-2, QStringLiteral("尚未登录，请先登录"), {}};
    return replyOf(m_service->call(m_operatorId, method, param));
}

} // namespace host
