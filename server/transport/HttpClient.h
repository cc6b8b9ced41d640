#pragma once

#include "methods/CallResult.h"

#include <QList>
#include <QString>
#include <chrono>
#include <memory>

namespace httplib {
class Client;
}

namespace server {

// The business-method service of a yhckjx-server, called over HTTP (or HTTPS) as the operator
// signed in: the network twin of Service::call for the host. Calls are synchronous and bounded
// in time; a server that cannot be reached or does not answer in time is a negative return
// (kUnreachable) with a message in Chinese, never a hang. When the server ends the session
// (signed out, idle too long, or unknown) the call returns -2 and sessionEnded() says so: the
// host asks the operator to sign in again and repeats nothing by itself. Used by one thread at
// a time.
class HttpClient {
public:
    // The return of a call that never got a business answer: no connection, no answer in
    // time, or an answer that is not the server's.
    static constexpr int kUnreachable = -10;

    struct Options {
        std::chrono::seconds connectTimeout{5};
        std::chrono::seconds callTimeout{60}; // for the answer of one call
        QString caCertificateFile;            // HTTPS: the certificate a team's server is signed with
    };

    struct DemoSignIn {
        int operatorId = 0;
        QString name;
        QString password;
    };

    // url: "http://host:port" or "https://host:port". Null, with the reason, for any other text.
    static std::unique_ptr<HttpClient> create(const QString& url, QString* error, const Options& options);
    static std::unique_ptr<HttpClient> create(const QString& url, QString* error) {
        return create(url, error, Options{});
    }
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const QString& url() const { return m_url; }

    // Code 0: signed in, later calls run as that operator; otherwise the refusal, and the
    // session signed in before (if any) stays.
    CallResult signIn(int operatorId, const QString& password);
    // Ends the session on the server (nothing when there is none).
    void signOut();
    int operatorId() const { return m_operatorId; }
    const QString& operatorName() const { return m_operatorName; }

    CallResult call(const QString& method, const QString& paramText);
    // The last call was refused because the session is not valid (any more).
    bool sessionEnded() const { return m_sessionEnded; }

    // The demo operators and their passwords when the server's database is the demo one.
    QList<DemoSignIn> demoSignIns();

private:
    HttpClient(const QString& url, std::unique_ptr<httplib::Client> client);
    QString unreachable(int error) const;

    QString m_url;
    std::unique_ptr<httplib::Client> m_client;
    QByteArray m_token;
    int m_operatorId = 0;
    QString m_operatorName;
    bool m_sessionEnded = false;
};

} // namespace server
