/*
 * Talks to the business server over HTTP and turns the outcome of sign-ins and calls into a
 * CallResult. create checks the address and configures the one httplib client that all requests
 * share. signIn obtains a session token, call sends it as a bearer header with the method in the
 * path and the parameters as the body, and signOut or a 401 answer drops it. Without a token call
 * fails at once and sends nothing.
 */
#include "transport/HttpClient.h"

#include "transport/HttpProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <httplib.h>

namespace server {

namespace {

// The code of a call made without a session, and signIn's fallback when the answer's "code" is not
// an integer.
constexpr int kNoRight = -2;
// The largest answer taken: far beyond a list of a million settings.
constexpr std::uint64_t kMaxAnswerBytes = std::uint64_t(1) << 30;

CallResult failure(int code, const QString& message) {
    return CallResult{code, message, {}};
}

httplib::Headers headersWith(const QByteArray& token) {
    httplib::Headers headers;
    if (!token.isEmpty())
        headers.emplace("Authorization", "Bearer " + token.toStdString());
    return headers;
}

// A missing header and one that is no number look the same to call(), which then treats the answer
// as not coming from the business server.
std::optional<int> codeOf(const httplib::Response& response) {
    if (!response.has_header(protocol::kCodeHeader))
        return std::nullopt;
    bool ok = false;
    const int code = QString::fromStdString(response.get_header_value(protocol::kCodeHeader)).toInt(&ok);
    return ok ? std::optional<int>(code) : std::nullopt;
}

} // namespace

std::unique_ptr<HttpClient> HttpClient::create(const QString& url, QString* error, const Options& options) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() || (scheme != u"http" && scheme != u"https") || parsed.host().isEmpty() ||
        (!parsed.path().isEmpty() && parsed.path() != u"/")) {
        if (error)
            *error =
                QStringLiteral("业务服务器地址“%1”无效，应为 http://主机:端口 或 https://主机:端口").arg(url);
        return nullptr;
    }
    const QString origin =
        parsed.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    auto client = std::make_unique<httplib::Client>(origin.toStdString());
    client->set_connection_timeout(std::chrono::seconds(options.connectTimeout));
    // Limits each wait for data on the socket, not the length of the whole call.
    client->set_read_timeout(std::chrono::seconds(options.callTimeout));
    client->set_write_timeout(std::chrono::seconds(options.callTimeout));
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
    if (scheme == u"https") {
        client->enable_server_certificate_verification(true);
        if (!options.caCertificateFile.isEmpty())
            client->set_ca_cert_path(options.caCertificateFile.toStdString());
    }
    return std::unique_ptr<HttpClient>(new HttpClient(origin, std::move(client)));
}

HttpClient::HttpClient(const QString& url, std::unique_ptr<httplib::Client> client)
    : m_url(url)
    , m_client(std::move(client)) {}

HttpClient::~HttpClient() = default;

QString HttpClient::unreachable(int error) const {
    switch (static_cast<httplib::Error>(error)) {
    // The request may already have reached the server and been carried out, so the text calls the
    // result unknown and asks to refresh first.
    case httplib::Error::Read:
    case httplib::Error::Write:
        return QStringLiteral("业务服务器%1没有按时应答或连接已中断，操作结果未知，请刷新后查看").arg(m_url);
    case httplib::Error::SSLConnection:
    case httplib::Error::SSLLoadingCerts:
    case httplib::Error::SSLServerVerification:
        return QStringLiteral("与业务服务器%1的安全连接失败（证书无效或不受信任）").arg(m_url);
    default:
        return QStringLiteral("无法连接业务服务器%1，请检查网络或服务器是否已启动").arg(m_url);
    }
}

CallResult HttpClient::signIn(int operatorId, const QString& password) {
    const QJsonObject request{{QStringLiteral("operator"), operatorId},
                              {QStringLiteral("password"), password}};
    const httplib::Result result = m_client->Post(
        protocol::kSessionPath, headersWith({}),
        QJsonDocument(request).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    if (!result)
        return failure(kUnreachable, unreachable(int(result.error())));
    const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
    // A body that is not JSON parses to an empty object, so it fails here for want of "code".
    if (result->status != 200 || !answer.contains(QStringLiteral("code")))
        return failure(
            kUnreachable,
            QStringLiteral("业务服务器%1的应答无法识别（HTTP %2）").arg(m_url).arg(result->status));
    const int code = answer.value(QStringLiteral("code")).toInt(kNoRight);
    // A refused sign-in returns before any member changes, so an earlier session stays in use.
    if (code < 0)
        return failure(code, answer.value(QStringLiteral("error")).toString());
    // Must come before the new values are stored: signOut sends and clears whatever m_token holds,
    // and would otherwise end the new session.
    signOut(); // the session before this one is not needed any more
    m_token = answer.value(QStringLiteral("token")).toString().toLatin1();
    m_operatorId = operatorId;
    m_operatorName = answer.value(QStringLiteral("operatorName")).toString();
    m_sessionEnded = false;
    return CallResult{};
}

void HttpClient::signOut() {
    if (m_token.isEmpty())
        return;
    // The result is ignored: the local session ends even if the server cannot be reached.
    m_client->Delete(protocol::kSessionPath, headersWith(m_token));
    m_token.clear();
    m_operatorId = 0;
    m_operatorName.clear();
}

CallResult HttpClient::call(const QString& method, const QString& paramText) {
    m_sessionEnded = false;
    if (m_token.isEmpty()) {
        m_sessionEnded = true;
        return failure(kNoRight, QStringLiteral("尚未登录，请先登录"));
    }
    // Encoding keeps the name within one path segment: "a/b" becomes "a%2Fb".
    const std::string path = protocol::kCallPrefix + QUrl::toPercentEncoding(method).toStdString();
    httplib::Request request;
    request.method = "POST";
    request.path = path;
    request.headers = headersWith(m_token);
    request.set_header("Content-Type", "application/xml; charset=utf-8");
    request.body = paramText.toUtf8().toStdString();
    // The answer goes straight into the buffer the caller gets, sized once from its length.
    QByteArray answer;
    // Runs when the headers are in, before the body. Without a Content-Length the length reads as
    // 0, nothing is reserved, and the receiver below enforces the limit alone.
    request.response_handler = [&answer](const httplib::Response& response) {
        const std::uint64_t length =
            QByteArray::fromStdString(response.get_header_value("Content-Length")).toULongLong();
        if (length > kMaxAnswerBytes)
            return false;
        answer.reserve(qsizetype(length));
        return true;
    };
    // With a receiver set, httplib leaves result->body empty, so error texts also have to be taken
    // from answer.
    request.content_receiver = [&answer](const char* data, std::size_t size, std::uint64_t, std::uint64_t) {
        if (std::uint64_t(answer.size()) + size > kMaxAnswerBytes)
            return false;
        answer.append(data, qsizetype(size));
        return true;
    };
    const httplib::Result result = m_client->send(request);
    // Returning false from either handler above surfaces as Canceled, hence the message about
    // size.
    if (!result && result.error() == httplib::Error::Canceled)
        return failure(kUnreachable, QStringLiteral("业务服务器%1的应答过大，已放弃").arg(m_url));
    if (!result)
        return failure(kUnreachable, unreachable(int(result.error())));
    // Tested before the code header, so this message appears whether or not the answer carries
    // one.
    if (result->status == 413)
        return failure(-1, QStringLiteral("参数文本过大，业务服务器拒绝接收"));
    const std::optional<int> code = codeOf(*result);
    if (!code) {
        // Quotes at most 200 characters, decoding just the first 400 bytes so that a long page is
        // not converted whole.
        const QString detail = answer.isEmpty() ? QStringLiteral("HTTP %1").arg(result->status)
                                                : QString::fromUtf8(answer.left(400)).left(200);
        return failure(kUnreachable, QStringLiteral("业务服务器%1的应答无法识别：%2").arg(m_url, detail));
    }
    if (result->status == 401) {
        m_sessionEnded = true;
        // Further calls now fail locally until the next signIn, and signOut has nothing to send.
        // The operator's id and name stay, unlike after signOut.
        m_token.clear();
        return failure(*code, QString::fromUtf8(answer));
    }
    // With a negative code the body is the error text; with zero or more it is the answer, passed
    // on as raw bytes.
    if (*code < 0)
        return failure(*code, QString::fromUtf8(answer));
    return CallResult{*code, {}, answer};
}

QList<HttpClient::DemoSignIn> HttpClient::demoSignIns() {
    QList<DemoSignIn> operators;
    const httplib::Result result = m_client->Get(protocol::kDemoPath);
    // A failed request and a server without demo operators both give an empty list.
    if (!result || result->status != 200)
        return operators;
    const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(result->body))
                                .object()
                                .value(QStringLiteral("operators"))
                                .toArray();
    // Missing fields do not drop an entry; they become 0 or empty text.
    for (const QJsonValue& entry : list) {
        const QJsonObject demo = entry.toObject();
        operators.append({demo.value(QStringLiteral("operator")).toInt(),
                          demo.value(QStringLiteral("name")).toString(),
                          demo.value(QStringLiteral("password")).toString()});
    }
    return operators;
}

} // namespace server
