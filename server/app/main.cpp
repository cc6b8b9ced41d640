// yhckjx-server: the business-method service over HTTP for a team.
//   yhckjx-server [--db URL] [--listen ADDR:PORT] [--tls-cert FILE --tls-key FILE] [--threads N]
//   yhckjx-server [--db URL] --init-demo
//   yhckjx-server [--db URL] --add-operator ID --name NAME [--rights BITS]
//   yhckjx-server [--db URL] --set-password ID
// --db: sqlite:FILE (the default, sqlite:yhckjx.db) or a PostgreSQL URL. Passwords come from the
// terminal or standard input, never from the command line.
#include "app/CallLog.h"
#include "app/HttpServer.h"
#include "app/OperatorAdmin.h"
#include "console/PasswordPrompt.h"
#include "store/Database.h"
#include "transport/Service.h"

#include <QString>
#include <csignal>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// Printed by --help, and appended to the failures for an unknown option or a missing value.
const std::string usage =
    "usage: yhckjx-server [--db URL] [--listen ADDR:PORT] [--tls-cert FILE --tls-key FILE] [--threads N]\n"
    "       yhckjx-server [--db URL] --init-demo\n"
    "       yhckjx-server [--db URL] --add-operator ID --name NAME [--rights BITS]\n"
    "       yhckjx-server [--db URL] --set-password ID\n"
    "--db: sqlite:FILE (default sqlite:yhckjx.db) or postgresql://...; passwords are read from the\n"
    "terminal or standard input.";

// A message for the person at the command line. The functions below throw it from any depth, and
// main turns it into exit code 1.
struct Failure {
    std::string message;
};

// The parsed command line. With initDemo, addOperator and setPassword all unset the program
// serves; parse lets at most one of them through.
struct Options {
    QString database = QStringLiteral("sqlite:yhckjx.db");
    server::HttpServer::Options http;
    bool initDemo = false;
    std::optional<int> addOperator;
    std::optional<int> setPassword;
    QString name;
    int rights = 0;
};

// Takes the word after the option and moves i onto it, so the loop in parse steps past both: for
// "--db X" at i = 0 it returns args[1] and leaves i at 1, and the loop goes on at 2. The word is
// taken as it stands, even when it begins with dashes.
std::string valueAfter(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size())
        throw Failure{args[i] + " needs a value\n" + usage};
    return args[++i];
}

// Both limits are inclusive. Text that is not a whole number, or does not fit an int, fails the
// same way as a number out of range.
int number(const std::string& option, const std::string& text, int lowest, int highest) {
    bool ok = false;
    const int value = QString::fromStdString(text).toInt(&ok);
    if (!ok || value < lowest || value > highest)
        throw Failure{option + " needs a number from " + std::to_string(lowest) + " to " +
                      std::to_string(highest) + ", not \"" + text + "\""};
    return value;
}

void parseListen(const std::string& text, server::HttpServer::Options& http) {
    // The last colon separates the port, because an IPv6 address has colons of its own:
    // "[::1]:8080" splits into "[::1]" and "8080", and the brackets are then removed to leave
    // "::1".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        throw Failure{"--listen needs ADDR:PORT, not \"" + text + "\""};
    std::string address = text.substr(0, colon);
    if (address.size() > 2 && address.front() == '[' && address.back() == ']')
        address = address.substr(1, address.size() - 2);
    http.address = QString::fromStdString(address);
    // Port 0 is allowed and leaves the choice to the system; serve logs the port that was really
    // bound.
    http.port = number("--listen", text.substr(colon + 1), 0, 65535);
}

// Reads the options in any order, a repeated one replacing its earlier value. The checks that
// involve two options wait until the loop is over, since either may come first.
Options parse(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Stays bound to the option itself after valueAfter has moved i, so number can still name
        // the option in its message.
        const std::string& arg = args[i];
        if (arg == "--db")
            options.database = QString::fromStdString(valueAfter(args, i));
        else if (arg == "--listen")
            parseListen(valueAfter(args, i), options.http);
        else if (arg == "--tls-cert")
            options.http.tlsCertificate = QString::fromStdString(valueAfter(args, i));
        else if (arg == "--tls-key")
            options.http.tlsKey = QString::fromStdString(valueAfter(args, i));
        else if (arg == "--threads")
            options.http.threads = number(arg, valueAfter(args, i), 2, 1024);
        else if (arg == "--init-demo")
            options.initDemo = true;
        else if (arg == "--add-operator")
            options.addOperator = number(arg, valueAfter(args, i), 1, 2'000'000'000);
        else if (arg == "--set-password")
            options.setPassword = number(arg, valueAfter(args, i), 1, 2'000'000'000);
        else if (arg == "--name")
            options.name = QString::fromStdString(valueAfter(args, i));
        else if (arg == "--rights")
            options.rights = number(arg, valueAfter(args, i), 0, 7);
        else
            throw Failure{"unknown option " + arg + "\n" + usage};
    }
    // An empty text counts as not given, so this refuses exactly the case where one of the two is
    // set.
    if (options.http.tlsCertificate.isEmpty() != options.http.tlsKey.isEmpty())
        throw Failure{"--tls-cert and --tls-key go together"};
    // Each task counts as 0 or 1; a sum of 0 means serve.
    if (int(options.initDemo) + int(options.addOperator.has_value()) + int(options.setPassword.has_value()) >
        1)
        throw Failure{"give one of --init-demo, --add-operator, --set-password"};
    if (options.addOperator && options.name.isEmpty())
        throw Failure{"--add-operator needs --name NAME"};
    return options;
}

// Compares the text alone and resolves no names. Any other spelling counts as not loopback, which
// without TLS makes serve fall back to 127.0.0.1.
bool isLoopback(const QString& address) {
    return address == u"localhost" || address == u"::1" || address.startsWith(u"127.");
}

QString password() {
    QString error;
    const std::optional<QString> entered = server::promptNewPassword(&error);
    if (!entered)
        throw Failure{error.toStdString()};
    return *entered;
}

// Does the one task chosen and ends the program. The last branch dereferences setPassword without
// a test: run comes here only when one of the three is set, and the other two have been ruled out
// by then.
int administer(const Options& options, server::Service& service) {
    QString error;
    if (options.initDemo) {
        if (!service.loadDemoData(&error))
            throw Failure{error.toStdString()};
        std::cout << "演示数据已装入" << server::store::Database::describe(options.database).toStdString()
                  << '\n';
    } else if (options.addOperator) {
        // The password is an argument, so it is asked for before addOperator starts: a failed
        // prompt throws while the operator is still unwritten.
        if (!server::OperatorAdmin::addOperator(options.database, service, *options.addOperator, options.name,
                                                options.rights, password(), &error))
            throw Failure{error.toStdString()};
        std::cout << "操作员" << *options.addOperator << "已添加\n";
    } else {
        if (!service.setPassword(*options.setPassword, password(), &error))
            throw Failure{error.toStdString()};
        std::cout << "操作员" << *options.setPassword << "的密码已设置\n";
    }
    return 0;
}

// Takes its own copy of the options because it may replace the listening address. It returns once
// the server has stopped, whether by a signal or by itself.
int serve(Options options, server::Service& service) {
    server::CallLog log(stdout);
    const bool tls = !options.http.tlsCertificate.isEmpty();
    if (!tls && !isLoopback(options.http.address)) {
        log.note(QStringLiteral("未指定TLS证书（--tls-cert、--tls-key）：密码和数据不能明文经过网络，"
                                "只在本机回环地址127.0.0.1上监听，而不是%1")
                     .arg(options.http.address));
        // Only the address changes; the port asked for is kept.
        options.http.address = QStringLiteral("127.0.0.1");
    }
    // The signals that stop the server are taken by one thread, so that every other thread
    // (the pool's included) keeps running until the server stops.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the server and the stopper thread are created, because a new thread
    // inherits the signal mask of its creator. A thread started earlier with these signals
    // unblocked could receive one, and the default action would end the process at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then returns an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    server::HttpServer http(service, log, options.http);
    QString error;
    if (!http.bind(&error))
        throw Failure{error.toStdString()};
    const QString scheme = tls ? QStringLiteral("https") : QStringLiteral("http");
    // Logged after bind, when port() holds the real number even if 0 was asked for.
    log.note(QStringLiteral("正在监听 %1://%2:%3（数据库：%4）")
                 .arg(scheme, options.http.address)
                 .arg(http.port())
                 .arg(server::store::Database::describe(options.database)));
    // sigwait takes a blocked signal as a value, so stop() runs in an ordinary thread and not in a
    // signal handler, where little may be called.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        http.stop();
    });
    http.run();
    log.note(QStringLiteral("已停止"));
    // The signal is blocked in that thread, so it wakes sigwait and does not end the process. The
    // stopper then calls stop() on a server that has already finished running.
    pthread_kill(stopper.native_handle(), SIGTERM); // ends the wait when the server stopped by itself
    // The thread uses http and stopSignals by reference, so it has to end before they go out of
    // scope; destroying a thread that was not joined would also terminate the program.
    stopper.join();
    return 0;
}

// Every mode opens the service first, so a database that cannot be opened is reported before any
// password is asked for.
int run(const Options& options) {
    QString error;
    const std::unique_ptr<server::Service> service =
        server::Service::open(options.database, &error, options.http.threads);
    if (!service)
        throw Failure{error.toStdString()};
    if (options.initDemo || options.addOperator || options.setPassword)
        return administer(options, *service);
    return serve(options, *service);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is recognised only as the sole argument; beside others it reaches parse and is refused
    // as an unknown option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << usage << '\n';
        return 0;
    }
    try {
        return run(parse(args));
    } catch (const Failure& failure) {
        // Sends out what was already printed, so the error follows it when both streams go to the
        // same place.
        std::cout.flush();
        std::cerr << "yhckjx-server: " << failure.message << '\n';
        return 1;
    }
}
