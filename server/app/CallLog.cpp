/*
 * Writes log lines from several threads to one stream, each under the mutex and flushed at once so
 * that it is there even if the process ends abruptly.
 */
#include "app/CallLog.h"

#include <QDateTime>

namespace server {

namespace {

QByteArray printable(QStringView text) {
    constexpr qsizetype kShown = 64;
    QByteArray out;
    for (qsizetype i = 0; i < text.size() && i < kShown; ++i) {
        const char16_t c = text[i].unicode();
        // Spaces become ? as well, since they separate the fields: "a b" gives "a?b".
        out += c > 0x20 && c < 0x7f ? char(c) : '?';
    }
    if (text.size() > kShown)
        out += "...";
    // The dash keeps the field count fixed when the text is empty.
    return out.isEmpty() ? QByteArray("-") : out;
}

} // namespace

void CallLog::write(const QString& client, int operatorId, QStringView method, int code,
                    std::chrono::steady_clock::duration took) {
    const double ms = std::chrono::duration<double, std::milli>(took).count();
    // Taken before the lock, so waiting calls may be logged out of time order.
    const QByteArray time = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    const std::lock_guard lock(m_mutex);
    std::fprintf(m_out, "%s %s op=%d %s code=%d %.1fms\n", time.constData(), printable(client).constData(),
                 operatorId, printable(method).constData(), code, ms);
    std::fflush(m_out);
}

void CallLog::note(const QString& text) {
    const std::lock_guard lock(m_mutex);
    std::fprintf(m_out, "%s\n", text.toUtf8().constData());
    std::fflush(m_out);
}

} // namespace server
