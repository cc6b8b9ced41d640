/*
 * Passes the host's requests to the one HTTP client it owns and repacks the answers as CallReply.
 * Sign-in and calls run under the wait notice, while the demo sign-ins are fetched directly. The
 * operator and the state of the session are asked of the client each time, so no second copy here
 * can fall out of step.
 */
#include "app/HttpConnection.h"

#include "app/WaitNotice.h"
#include "transport/HttpClient.h"

namespace host {

namespace {

CallReply replyOf(const server::CallResult& result) {
    return CallReply{result.code, result.error, result.xml};
}

} // namespace

std::unique_ptr<HttpConnection> HttpConnection::open(const QString& url, QString* error) {
    std::unique_ptr<server::HttpClient> client = server::HttpClient::create(url, error);
    if (!client)
        return nullptr;
    return std::make_unique<HttpConnection>(std::move(client));
}

HttpConnection::HttpConnection(std::unique_ptr<server::HttpClient> client)
    : m_client(std::move(client)) {}

HttpConnection::~HttpConnection() {
    // Runs whether or not anyone signed in; the client is still alive here because members are
    // destroyed after this body. The constructor therefore needs a non-null client.
    m_client->signOut();
}

QString HttpConnection::databaseName() const {
    return m_client->url();
}

QList<DemoSignIn> HttpConnection::demoSignIns() {
    QList<DemoSignIn> result;
    for (const auto& demo : m_client->demoSignIns())
        result.append({demo.operatorId, demo.name, demo.password});
    return result;
}

CallReply HttpConnection::signIn(int operatorId, const QString& password) {
    return callShowingWaitNotice([&] { return replyOf(m_client->signIn(operatorId, password)); });
}

int HttpConnection::operatorId() const {
    return m_client->operatorId();
}

CallReply HttpConnection::call(const QString& method, const QString& param) {
    // The client is used by one thread at a time: the UI thread waits while the worker calls.
    return callShowingWaitNotice([&] { return replyOf(m_client->call(method, param)); });
}

bool HttpConnection::sessionEnded() const {
    return m_client->sessionEnded();
}

} // namespace host
