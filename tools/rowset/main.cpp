// rowset: inspect record-set XML (what a server answered).
//   rowset show [--filter TEXT] [--sort TEXT] [--tsv | --xml] FILE     (FILE "-" is standard input)
#include "rowset/RowsetPrinter.h"
#include "rowsetxml/RowsetXml.h"

#include <QFile>
#include <QString>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string usage =
    "usage: rowset show [--filter TEXT] [--sort TEXT] [--tsv | --xml] FILE   (FILE - reads standard input)";

// Table is the default and also stands for "no format option given yet" in parse.
enum class Output { Table, Tsv, Xml };

// An absent filter or sort is kept apart from an empty one: load skips the call only when the
// option was not given.
struct Options {
    std::string file;
    std::optional<std::string> filter;
    std::optional<std::string> sort;
    Output output = Output::Table;
};

// Thrown for anything that ends the program with status 1; the text is the one line on stderr.
struct Failure {
    std::string message;
};

// Leaves `i` on the value, so the loop in parse steps past it. The next argument is taken whatever
// it looks like: after --filter, "--tsv" is the filter text.
std::string valueAfter(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) {
        throw Failure{args[i] + " needs a value (" + usage + ")"};
    }
    return args[++i];
}

Options parse(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "show") {
        throw Failure{usage};
    }
    Options options;
    bool haveFile = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--filter") {
            options.filter = valueAfter(args, i);
        } else if (arg == "--sort") {
            options.sort = valueAfter(args, i);
        } else if (arg == "--tsv" || arg == "--xml") {
            if (options.output != Output::Table) {
                throw Failure{"--tsv and --xml exclude each other"};
            }
            options.output = arg == "--tsv" ? Output::Tsv : Output::Xml;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            // A lone "-" does not get here; it falls through and is taken as FILE.
            throw Failure{"unknown option " + arg + " (" + usage + ")"};
        } else if (haveFile) {
            throw Failure{"one FILE only (" + usage + ")"};
        } else {
            options.file = arg;
            haveFile = true;
        }
    }
    if (!haveFile) {
        throw Failure{"no FILE given (" + usage + ")"};
    }
    return options;
}

QByteArray readInput(const std::string& file) {
    if (file == "-") {
        // Stream buffer iterators keep whitespace, which formatted reading would skip. The extra
        // parentheses stop the line from being parsed as a function declaration.
        std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            throw Failure{"<stdin>: cannot read standard input"};
        }
        return QByteArray(text.data(), qsizetype(text.size()));
    }
    QFile in(QString::fromStdString(file));
    if (!in.open(QIODevice::ReadOnly)) {
        throw Failure{file + ": cannot read: " + in.errorString().toStdString()};
    }
    return in.readAll();
}

// Reads, then filters, then sorts, stopping at the first step that fails. The error text is
// fetched from the record set right after the refused call.
std::unique_ptr<data::Recordset> load(const Options& options) {
    data::RowsetXml::ReadResult result = data::RowsetXml::read(readInput(options.file));
    const std::string source = options.file == "-" ? "<stdin>" : options.file;
    if (!result.recordset) {
        throw Failure{source + ": " + result.error.toStdString()};
    }
    if (options.filter && !result.recordset->SetFilter(QString::fromStdString(*options.filter))) {
        throw Failure{"--filter \"" + *options.filter + "\": " + result.recordset->lastError().toStdString()};
    }
    if (options.sort && !result.recordset->SetSort(QString::fromStdString(*options.sort))) {
        throw Failure{"--sort \"" + *options.sort + "\": " + result.recordset->lastError().toStdString()};
    }
    // The move is needed: a member of a local is not moved implicitly on return, and a unique_ptr
    // cannot be copied.
    return std::move(result.recordset);
}

void print(const data::Recordset& recordset, Output output) {
    const rowset::RowsetPrinter printer(recordset);
    switch (output) {
    case Output::Table:
        printer.printShow(std::cout);
        break;
    case Output::Tsv:
        printer.printTsv(std::cout);
        break;
    case Output::Xml: {
        const QByteArray xml = data::RowsetXml::write(recordset);
        std::cout.write(xml.constData(), xml.size());
        break;
    }
    }
    // Pushes buffered output out now, so that a failed write shows in the stream state main tests
    // next.
    std::cout.flush();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is recognised only as the sole argument; "show -h" goes to parse and fails as an
    // unknown option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << usage << '\n';
        return 0;
    }
    try {
        const Options options = parse(args);
        // The temporary pointer from load lives until the end of this statement, so the record set
        // outlasts the printing. A Failure from loading leaves standard output empty.
        print(*load(options), options.output);
        // An output error ends with status 1 but without a message.
        return std::cout ? 0 : 1;
    } catch (const Failure& failure) {
        std::cerr << "rowset: " << failure.message << '\n';
        return 1;
    }
}
