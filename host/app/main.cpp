// yhckjx-host: the reference host of the accrual-settings module, on the business-method service
// run in this process over a database file (--db), or on a yhckjx-server (--server URL).
#include "app/FontSetup.h"
#include "app/HostApplication.h"
#include "app/HostSettings.h"
#include "app/MainWindow.h"
#include "app/MessageDialog.h"
#include "qvLib/qvMsgBox.h"
#include "vcl/Application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace {

// The help in Chinese (Qt's own help text has English headings).
QString helpText(const QList<QCommandLineOption>& options) {
    QString text =
        QStringLiteral("基金会计核算系统参考主机：银行存款计息设置\n\n用法：yhckjx-host [选项]\n\n选项：\n");
    for (const QCommandLineOption& option : options) {
        QStringList names;
        // One-letter names take one dash and longer ones two, so the help option reads "-h,
        // --help".
        for (const QString& name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QLatin1Char(' ') + option.valueName();
        text += QStringLiteral("  %1\n      %2\n").arg(left, option.description());
    }
    return text;
}

// Turns the command line into start options. Bad input prints a message to stderr and returns
// nothing, which main() turns into exit code 2; a help request prints to stdout and ends the
// process right here with code 0.
std::optional<host::HostApplication::Options> readOptions(const QApplication& qt) {
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("显示本帮助"));
    const QCommandLineOption database(QStringLiteral("db"), QStringLiteral("数据库文件（SQLite）"),
                                      QStringLiteral("FILE"));
    const QCommandLineOption libraries(QStringLiteral("lib-dir"),
                                       QStringLiteral("模块和主机库所在的文件夹（默认为程序所在文件夹）"),
                                       QStringLiteral("DIR"), QCoreApplication::applicationDirPath());
    const QCommandLineOption server(
        QStringLiteral("server"),
        QStringLiteral("业务服务器 yhckjx-server 的地址（http://主机:端口 或 https://主机:端口）"),
        QStringLiteral("URL"));
    const QList<QCommandLineOption> options{help, database, server, libraries};
    parser.addOptions(options);
    // parse() only reports failure, while process() would print Qt's own message and exit,
    // bypassing the Chinese text below.
    if (!parser.parse(qt.arguments())) {
        std::fprintf(stderr, "%s\n",
                     qUtf8Printable(QStringLiteral("命令行有误（%1），用 --help 查看可用的选项。")
                                        .arg(parser.unknownOptionNames().join(QLatin1Char(' ')))));
        return std::nullopt;
    }
    if (parser.isSet(help)) {
        std::fprintf(stdout, "%s", qUtf8Printable(helpText(options)));
        std::exit(0);
    }
    // Equal answers mean both options were given or neither was; exactly one is required.
    if (parser.isSet(database) == parser.isSet(server)) {
        std::fprintf(stderr, "%s\n",
                     qUtf8Printable(QStringLiteral(
                         "请用 --db FILE 指定数据库文件，或用 --server URL 指定业务服务器（二者选一）。")));
        return std::nullopt;
    }
    // Relative paths are resolved against the current folder now. Exactly one source is filled in:
    // the database path stays empty with --server, and the server address stays empty with --db.
    // Without --lib-dir the program's own folder is used.
    return host::HostApplication::Options{
        parser.isSet(database) ? QFileInfo(parser.value(database)).absoluteFilePath() : QString(),
        QFileInfo(parser.value(libraries)).absoluteFilePath(),
        host::HostSettings::fileFor(QCoreApplication::applicationFilePath()), parser.value(server)};
}

} // namespace

// Starts up in a fixed order: application objects, fonts, options, host, module, sign-in, main
// window. Exit code 2 stands for a bad command line, 1 for a host that could not be opened, and 0
// for a cancelled sign-in; otherwise the code is that of the event loop.
int main(int argc, char** argv) {
    // Must come before any widget. The objects below are destroyed in reverse order, so the host
    // goes first and the QApplication last.
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("yhckjx-host"));
    TApplication application;
    // The handle names the appearance block this host shares with its modules: one per process.
    application.SetHandle(static_cast<int>(::getpid()));
    application.SetTitle(QStringLiteral("基金会计核算系统"));
    // Done before the first window, since both the error box and the sign-in already show text.
    host::installFontSubstitutes();

    // The arguments come from the QApplication, which has by then taken out the options Qt handles
    // itself.
    const std::optional<host::HostApplication::Options> options = readOptions(qt);
    if (!options)
        return 2;
    QString error;
    const std::unique_ptr<host::HostApplication> host = host::HostApplication::open(*options, &error);
    if (!host) {
        // Reported twice: on stderr for a start from a terminal, and in a box for a start from the
        // desktop.
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        host::MessageDialog::ask(error, QStringLiteral("启动"), MB_ICONERROR);
        return 1;
    }
    // No outcome is checked here, so the sign-in follows even when the module could not be loaded.
    host->loadModule();
    if (!host->signIn())
        return 0;
    // The main window is asked for only once an operator is signed in.
    host::MainWindow& window = host->mainWindow();
    window.showSignedIn();
    window.showMaximized();
    return QApplication::exec();
}
