/*
 * Runs the server program as a child process and follows it through its merged output. The
 * constructor reads that output until the listening line gives scheme and port, which makes
 * isRunning() true. What has been read gathers in m_output, which output() and waitForOutput() go
 * on extending. runServerCommand() is separate and keeps no state.
 */
#include "server/network/ServerProcess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <csignal>
#include <sys/prctl.h>

namespace server::test {

namespace {

constexpr int kStartMs = 20'000;

} // namespace

ServerProcess::ServerProcess(const QString& locator, const QStringList& extra) {
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // A test killed for taking too long leaves no server behind.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_process.start(QStringLiteral(SERVER_PROGRAM),
                    QStringList{QStringLiteral("--db"), locator, QStringLiteral("--listen"),
                                QStringLiteral("127.0.0.1:0")} +
                        extra);
    static const QRegularExpression listening(QStringLiteral("正在监听 (https?)://127\\.0\\.0\\.1:(\\d+)"));
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        const QRegularExpressionMatch match = listening.match(m_output);
        if (match.hasMatch()) {
            m_scheme = match.captured(1);
            m_port = match.captured(2).toInt();
            return;
        }
        // Checked after the match, so output read just before the process ended is still searched.
        if (m_process.state() == QProcess::NotRunning)
            break;
        m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        m_output += QString::fromUtf8(m_process.readAll());
    }
    m_failure = QStringLiteral("yhckjx-server did not start: ") + m_output;
}

ServerProcess::~ServerProcess() {
    // processId() is 0 once the process has ended, and ::kill with 0 would signal the test's own
    // process group.
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

void ServerProcess::kill() {
    ::kill(pid_t(m_process.processId()), SIGKILL);
    m_process.waitForFinished(kStartMs);
}

int ServerProcess::stop() {
    m_process.terminate();
    m_process.waitForFinished(kStartMs);
    return m_process.exitCode();
}

QString ServerProcess::output() {
    // readAll() consumes what it returns, so the text is appended to keep the whole history.
    m_output += QString::fromUtf8(m_process.readAll());
    return m_output;
}

bool ServerProcess::waitForOutput(const QString& text) {
    const QDeadlineTimer deadline(kStartMs);
    // Searches everything since the start, so text printed before the call counts at once.
    while (!output().contains(text)) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return true;
}

int runServerCommand(const QStringList& arguments, const QByteArray& input, QString* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(SERVER_PROGRAM), arguments);
    process.write(input);
    // End of input lets a command that reads standard input to its end finish.
    process.closeWriteChannel();
    process.waitForFinished(kStartMs);
    *output = QString::fromUtf8(process.readAll());
    // exitCode() means nothing after a crash, so that gives -1.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace server::test
