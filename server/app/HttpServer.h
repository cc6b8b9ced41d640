#pragma once

#include <QString>
#include <chrono>
#include <memory>

namespace httplib {
class Server;
}

namespace server {

class CallLog;
class Service;

// The service over HTTP (cpp-httplib, a thread pool, keep-alive; TLS when given a certificate
// and key): one route per business-method call, sign-in and sign-out, health and the demo's
// operators. The operator of a call comes only from its session. Requests are bounded in size
// and in the time a client may take to send them.
class HttpServer {
public:
    struct Options {
        QString address = QStringLiteral("127.0.0.1");
        int port = 8080;
        QString tlsCertificate; // both or neither
        QString tlsKey;
        int threads = 64;
        std::size_t maxRequestBytes = 2 << 20;
        std::chrono::seconds readTimeout{10};
        std::chrono::seconds writeTimeout{60};
    };

    HttpServer(Service& service, CallLog& log, const Options& options);
    ~HttpServer();

    // Binds the port (0: any free one); false with the reason.
    bool bind(QString* error);
    int port() const { return m_port; }
    bool usesTls() const;
    // Serves until stop() (from any thread).
    void run();
    void stop();

private:
    void addRoutes();
    Service& m_service;
    CallLog& m_log;
    Options m_options;
    std::unique_ptr<httplib::Server> m_server;
    int m_port = 0;
};

} // namespace server
