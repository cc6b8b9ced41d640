// bm: call one business method of the service on a database file, as one operator.
//   bm --db FILE --user ID [--tsv] METHOD [PARAM]   (PARAM "-" reads standard input)
//   bm --db FILE --init-demo
//   bm --db FILE --set-password ID   (the password from the terminal, unechoed, or standard input)
// Prints the return code, the error text and the result record set as `rowset show` prints it.
// A bad command line, a database that cannot be used or a refused call ends with status 1.
#include "console/PasswordPrompt.h"
#include "rowset/RowsetPrinter.h"
#include "rowsetxml/RowsetXml.h"
#include "transport/Service.h"

#include <QString>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string usage =
    "usage: bm --db FILE --user ID [--tsv] METHOD [PARAM]   (PARAM - reads standard input)\n"
    "       bm --db FILE --init-demo\n"
    "       bm --db FILE --set-password ID   (asks on the terminal, or reads one line of standard input)";

// What parse() accepts is one of three forms: initDemo alone, passwordOf alone, or user with
// method and perhaps param, each together with database. The optionals tell "not given" from a
// given 0 or an empty text.
struct Options {
    std::string database;
    std::optional<int> user;
    bool tsv = false;
    bool initDemo = false;
    std::optional<int> passwordOf;
    std::string method;
    std::optional<std::string> param;
};

// Thrown by the functions below for whatever ends the run; main prints the message after "bm: "
// and returns 1.
struct Failure {
    std::string message;
};

// Moves i on to the value, so the loop in positionals does not look at it again. The value is
// taken whatever it looks like: after --db even "--tsv" is a file name.
std::string valueAfter(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size())
        throw Failure{args[i] + " needs a value\n" + usage};
    return args[++i];
}

// The whole text must be a number that fits an int: "12x" and an empty text are refused.
int operatorId(const std::string& option, const std::string& text) {
    bool ok = false;
    const int id = QString::fromStdString(text).toInt(&ok);
    if (!ok)
        throw Failure{option + " needs an operator number, not \"" + text + "\""};
    return id;
}

// Stores the options it knows and returns the other arguments in their order. A single "-" counts
// as such an argument, since it stands for standard input, whereas a PARAM starting with two
// dashes is refused as an unknown option. An option given twice keeps its last value.
std::vector<std::string> positionals(const std::vector<std::string>& args, Options& options) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Refers to the option itself even after valueAfter has moved i, so operatorId can name it
        // in its message.
        const std::string& arg = args[i];
        if (arg == "--db")
            options.database = valueAfter(args, i);
        else if (arg == "--user")
            options.user = operatorId(arg, valueAfter(args, i));
        else if (arg == "--set-password")
            options.passwordOf = operatorId(arg, valueAfter(args, i));
        else if (arg == "--tsv")
            options.tsv = true;
        else if (arg == "--init-demo")
            options.initDemo = true;
        else if (arg.size() > 1 && arg.starts_with("--"))
            throw Failure{"unknown option " + arg + "\n" + usage};
        else
            rest.push_back(arg);
    }
    return rest;
}

Options parse(const std::vector<std::string>& args) {
    Options options;
    const std::vector<std::string> rest = positionals(args, options);
    if (options.database.empty())
        throw Failure{"no --db FILE given\n" + usage};
    if (options.initDemo || options.passwordOf) {
        // At least one of the two is set here, so equal means both are, which is refused like any
        // further argument.
        if (options.initDemo == options.passwordOf.has_value() || options.user || options.tsv ||
            !rest.empty())
            throw Failure{"--init-demo and --set-password take nothing else\n" + usage};
        return options;
    }
    if (!options.user)
        throw Failure{"no --user ID given\n" + usage};
    if (rest.empty() || rest.size() > 2)
        throw Failure{"give one METHOD and at most one PARAM\n" + usage};
    options.method = rest[0];
    if (rest.size() == 2)
        options.param = rest[1];
    return options;
}

// The parameter text as the bytes given: the service refuses what is not valid UTF-8.
QByteArray parameterText(const Options& options) {
    if (!options.param)
        return {};
    if (*options.param != "-")
        return QByteArray::fromStdString(*options.param);
    // Reads up to the end of input and keeps everything, a final line break included.
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    return QByteArray::fromStdString(text);
}

// Code and error go out before the XML is read, so they are printed even when the record set turns
// out unreadable. With tsv the error text is escaped, which keeps it on its line.
void printAnswer(const server::CallResult& result, bool tsv) {
    const std::string error = result.error.toStdString();
    if (tsv)
        std::cout << "code\t" << result.code << "\nerror\t" << rowset::RowsetPrinter::escaped(error) << '\n';
    else
        std::cout << "code: " << result.code << "\nerror: " << error << '\n';
    // An answer without a record set ends after the two lines above and is no failure.
    if (result.xml.isEmpty())
        return;
    const data::RowsetXml::ReadResult rows = data::RowsetXml::read(result.xml);
    if (!rows.recordset)
        throw Failure{"the answer is no record set: " + rows.error.toStdString()};
    const rowset::RowsetPrinter printer(*rows.recordset);
    if (tsv)
        printer.printTsv(std::cout);
    else
        printer.printShow(std::cout);
}

// Opens the database, then does the one job parse() let through. Initial data and passwords return
// early, so a business method is called only when neither was asked for.
int run(const Options& options) {
    QString error;
    const std::unique_ptr<server::Service> service =
        server::Service::open(QString::fromStdString(options.database), &error);
    if (!service)
        throw Failure{error.toStdString()};
    if (options.initDemo) {
        if (!service->loadDemoData(&error))
            throw Failure{error.toStdString()};
        std::cout << "demo data loaded into " << options.database << '\n';
        return 0;
    }
    if (options.passwordOf) {
        const std::optional<QString> password = server::promptNewPassword(&error);
        // The prompt and the service report through the same error text. Without a password
        // setPassword is not called, so the prompt's reason is not overwritten.
        if (!password || !service->setPassword(*options.passwordOf, *password, &error))
            throw Failure{error.toStdString()};
        std::cout << "password of operator " << *options.passwordOf << " set\n";
        return 0;
    }
    const server::CallResult result =
        service->callUtf8(*options.user, QString::fromStdString(options.method), parameterText(options));
    printAnswer(result, options.tsv);
    // Flushed before the stream is tested: output that could not be written, say to a full disk,
    // shows up only then and turns the status into 1.
    std::cout.flush();
    return result.succeeded() && std::cout ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is recognised only as the sole argument; next to others, --help is an unknown option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << usage << '\n';
        return 0;
    }
    try {
        return run(parse(args));
    } catch (const Failure& failure) {
        // Puts out what printAnswer has already written before the message, so the two appear in
        // order when both streams go to the same place.
        std::cout.flush();
        std::cerr << "bm: " << failure.message << '\n';
        return 1;
    } catch (const std::exception& failure) {
        std::cerr << "bm: " << failure.what() << '\n';
        return 1;
    }
}
