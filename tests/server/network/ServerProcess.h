#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

namespace server::test {

// yhckjx-server as a process on 127.0.0.1 and a free port, on the database a locator names;
// killed (SIGKILL) when the object goes, unless it was stopped before.
class ServerProcess {
public:
    // Starts it and waits (bounded) until it listens; isRunning() false, with the reason in
    // failure(), when it did not.
    explicit ServerProcess(const QString& locator, const QStringList& extra = {});
    ~ServerProcess();

    bool isRunning() const { return m_port > 0 && m_process.state() == QProcess::Running; }
    const QString& failure() const { return m_failure; }
    QString url() const { return QStringLiteral("%1://127.0.0.1:%2").arg(m_scheme).arg(m_port); }
    // kill -9, then waits until it is gone.
    void kill();
    // SIGTERM, then waits until it exited; its exit code.
    int stop();
    // What it wrote to standard output and standard error so far.
    QString output();
    // Waits (bounded) until its output holds the text; whether it does.
    bool waitForOutput(const QString& text);

private:
    QProcess m_process;
    QString m_output;
    QString m_failure;
    int m_port = 0;
    QString m_scheme;
};

// Runs yhckjx-server once with these arguments and the standard input given; its exit code,
// with standard output and error joined in `output`.
int runServerCommand(const QStringList& arguments, const QByteArray& input, QString* output);

} // namespace server::test
