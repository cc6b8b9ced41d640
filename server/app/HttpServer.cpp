/*
 * Exposes the Service over HTTP or HTTPS with cpp-httplib. The constructor sets the limits and
 * registers the routes; bind() and run() must follow in that order, and run() blocks until stop()
 * is called. A handler takes what it needs from the request, calls the Service, fills in the
 * response and, for calls, sign-in and sign-out, writes a log line. Handlers run on the pool's
 * threads at the same time, so what they share through m_service and m_log must bear concurrent
 * use.
 */
#include "app/HttpServer.h"

#include "app/CallLog.h"
#include "transport/HttpProtocol.h"
#include "transport/Service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <httplib.h>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

const char* kXml = "application/xml; charset=utf-8";
const char* kText = "text/plain; charset=utf-8";
const char* kJson = "application/json; charset=utf-8";

QString clientOf(const httplib::Request& request) {
    return QString::fromStdString(request.remote_addr);
}

// The token of "Authorization: Bearer TOKEN"; empty when there is none.
QByteArray bearerToken(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    // The prefix is matched exactly, case included, and at least one byte must follow it.
    if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0)
        return {};
    return QByteArray::fromStdString(header.substr(kBearer.size()));
}

void answerJson(httplib::Response& response, const QJsonObject& object, int status = 200) {
    response.status = status;
    response.set_content(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(), kJson);
}

void answerCall(httplib::Response& response, const CallResult& result) {
    // The return code travels in this header, and a failed call is not given an HTTP error status
    // here; its body is the error as plain text.
    response.set_header(protocol::kCodeHeader, std::to_string(result.code));
    if (result.succeeded() && result.xml.isEmpty()) {
        response.set_content("", kXml);
    } else if (result.succeeded()) {
        // Written from the answer's own buffer, which the provider shares, not copied. (A
        // provider of no bytes would be taken for one of unknown length.)
        const QByteArray xml = result.xml;
        response.set_content_provider(std::size_t(xml.size()), kXml,
                                      [xml](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                          // The body is sent after the handler has returned; the
                                          // captured xml keeps the bytes alive until then. offset
                                          // and length select the piece httplib asks for.
                                          return sink.write(xml.constData() + offset, length);
                                      });
    } else
        response.set_content(result.error.toStdString(), kText);
}

} // namespace

HttpServer::HttpServer(Service& service, CallLog& log, const Options& options)
    : m_service(service)
    , m_log(log)
    , m_options(options) {
    // An unreadable certificate or key does not fail here; the server is then invalid and bind()
    // reports it.
    if (usesTls())
        m_server = std::make_unique<httplib::SSLServer>(options.tlsCertificate.toLocal8Bit().constData(),
                                                        options.tlsKey.toLocal8Bit().constData());
    else
        m_server = std::make_unique<httplib::Server>();
    const int threads = options.threads;
    // Called when listening starts, so threads is captured by value. httplib keeps a thread busy
    // for as long as a connection is kept alive, so this number also limits the connections served
    // at once.
    m_server->new_task_queue = [threads] { return new httplib::ThreadPool(std::size_t(threads)); };
    m_server->set_payload_max_length(options.maxRequestBytes);
    m_server->set_read_timeout(options.readTimeout);
    m_server->set_write_timeout(options.writeTimeout);
    m_server->set_keep_alive_max_count(100'000);
    m_server->set_tcp_nodelay(true);
    addRoutes();
}

HttpServer::~HttpServer() = default;

bool HttpServer::usesTls() const {
    return !m_options.tlsCertificate.isEmpty();
}

bool HttpServer::bind(QString* error) {
    if (!m_server->is_valid()) {
        *error =
            QStringLiteral("无法读取TLS证书“%1”或私钥“%2”").arg(m_options.tlsCertificate, m_options.tlsKey);
        return false;
    }
    const std::string host = m_options.address.toStdString();
    // Port 0 lets the system choose; m_port then holds the chosen port, and -1 marks a failure.
    if (m_options.port == 0)
        m_port = m_server->bind_to_any_port(host);
    else
        m_port = m_server->bind_to_port(host, m_options.port) ? m_options.port : -1;
    if (m_port <= 0) {
        *error = QStringLiteral("无法在%1:%2上监听（地址不可用或端口已被占用）")
                     .arg(m_options.address)
                     .arg(m_options.port);
        return false;
    }
    return true;
}

void HttpServer::run() {
    m_server->listen_after_bind();
}

void HttpServer::stop() {
    m_server->stop();
}

void HttpServer::addRoutes() {
    // One path segment after the prefix is the method name; a path with a further slash does not
    // match this route.
    m_server->Post(std::string(protocol::kCallPrefix) + "([^/]+)", [this](const httplib::Request& request,
                                                                          httplib::Response& response) {
        const Clock::time_point started = Clock::now();
        const QString method = QString::fromStdString(request.matches[1].str());
        // The body is passed as a view, not copied, so it is good only while request lives, that
        // is, during this handler.
        const Service::SessionCall answer = m_service.callInSession(
            bearerToken(request), method, QByteArrayView(request.body.data(), qsizetype(request.body.size())),
            clientOf(request));
        answerCall(response, answer.result);
        // Only the status changes; the code header and body stay as answerCall set them. The extra
        // header lets a client tell an expired session from one that is not known.
        if (answer.session != Service::SessionState::Valid) {
            response.status = 401;
            response.set_header(protocol::kSessionHeader,
                                answer.session == Service::SessionState::Expired ? "expired" : "unknown");
        }
        m_log.write(clientOf(request), answer.operatorId, method, answer.result.code, Clock::now() - started);
    });

    m_server->Post(protocol::kSessionPath, [this](const httplib::Request& request,
                                                  httplib::Response& response) {
        const Clock::time_point started = Clock::now();
        // Text that is not a JSON object yields an empty one, so operator 0 and an empty password
        // go to openSession.
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        const int operatorId = body.value(QStringLiteral("operator")).toInt(0);
        const QString password = body.value(QStringLiteral("password")).toString();
        const Service::SessionOpened opened = m_service.openSession(operatorId, password, clientOf(request));
        QJsonObject answer{{QStringLiteral("code"), opened.result.code},
                           {QStringLiteral("error"), opened.result.error}};
        // The HTTP status is 200 for a refused sign-in too; clients must look at code, and a token
        // is there only on success.
        if (opened.result.succeeded()) {
            answer.insert(QStringLiteral("token"), QString::fromLatin1(opened.token));
            answer.insert(QStringLiteral("operatorName"), opened.operatorName);
        }
        answerJson(response, answer);
        m_log.write(clientOf(request), operatorId, u"SignIn", opened.result.code, Clock::now() - started);
    });

    m_server->Delete(
        protocol::kSessionPath, [this](const httplib::Request& request, httplib::Response& response) {
            const Clock::time_point started = Clock::now();
            // The operator is logged as 0, since closeSession gives back only whether a session
            // was closed.
            const bool closed = m_service.closeSession(bearerToken(request), clientOf(request));
            answerJson(response, {{QStringLiteral("code"), closed ? 0 : -2}});
            m_log.write(clientOf(request), 0, u"SignOut", closed ? 0 : -2, Clock::now() - started);
        });

    m_server->Get(protocol::kHealthPath, [this](const httplib::Request&, httplib::Response& response) {
        QString error;
        const bool healthy = m_service.isReachable(&error);
        QJsonObject answer{
            {QStringLiteral("status"), healthy ? QStringLiteral("ok") : QStringLiteral("unavailable")}};
        if (!healthy)
            answer.insert(QStringLiteral("error"), error);
        answerJson(response, answer, healthy ? 200 : 503);
    });

    m_server->Get(protocol::kDemoPath, [this](const httplib::Request&, httplib::Response& response) {
        QJsonArray operators;
        for (const auto& demo : m_service.demoSignIns())
            operators.append(QJsonObject{{QStringLiteral("operator"), demo.operatorId},
                                         {QStringLiteral("name"), demo.name},
                                         {QStringLiteral("password"), demo.password}});
        answerJson(response, {{QStringLiteral("operators"), operators}});
    });

    // Runs for error statuses, including the 401 and 503 set above; those keep their own bodies
    // because only 413 and 404 are touched.
    m_server->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.status == 413)
            response.set_content("请求过大，已拒绝", kText);
        else if (response.status == 404)
            response.set_content("没有这个地址", kText);
    });
    // The exception's text goes neither to the client nor to the log. The start time is not known
    // here, so the duration is written as 0.
    m_server->set_exception_handler(
        [this](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
            response.status = 500;
            response.set_content("服务器内部错误，请稍后重试", kText);
            m_log.write(clientOf(request), 0, QString::fromStdString(request.path), -9, Clock::duration{});
        });
}

} // namespace server
