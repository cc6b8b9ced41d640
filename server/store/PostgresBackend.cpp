/*
 * Runs the store's statements on PostgreSQL through libpq and turns failures into SqlError.
 * openPostgres connects and sets up the session; prepare only rewrites the placeholders and wraps
 * the text, so a faulty statement fails when it first runs. That first step() hands the text and
 * bound values to the connection's run(), which fetches the whole result at once, and later steps
 * move a row index over it. Statements hold a reference to their connection, so it must outlive
 * them.
 */
#include "store/PostgresBackend.h"

#include "store/SqlError.h"

#include <charconv>
#include <libpq-fe.h>
#include <optional>
#include <vector>

namespace server::store {

namespace {

// SqlError speaks SQLite's result codes (the store's first engine); PostgreSQL's SQLSTATE
// classes map onto the codes of the same meaning.
int resultCodeOf(std::string_view state) {
    // SQLite's numbers written out, as this file does not include sqlite3.h; SqlError compares
    // against the same values.
    constexpr int kError = 1, kNoMemory = 7, kReadOnly = 8, kBusy = 5, kIo = 10, kFull = 13, kCantOpen = 14,
                  kConstraint = 19;
    // The whole class counts: 23505 (unique violation) gives 19, which isConstraintViolation()
    // looks for.
    if (state.starts_with("23"))
        return kConstraint;
    if (state == "40001" || state == "40P01" || state == "55P03" || state == "57014")
        return kBusy; // serialization failure, deadlock, lock or statement timeout
    if (state == "53100")
        return kFull;
    if (state == "53200")
        return kNoMemory;
    if (state == "25006")
        return kReadOnly;
    if (state.starts_with("08") || state.starts_with("57P"))
        return kIo; // the connection or the server went away
    if (state.starts_with("28") || state == "3D000")
        return kCantOpen; // authentication, unknown database
    return kError;
}

// Reports 1 if the connection still stands and 10 (I/O) if it is lost or was never allocated.
[[noreturn]] void throwConnectionError(PGconn* connection) {
    const char* message = connection ? PQerrorMessage(connection) : "out of memory";
    throw SqlError(connection && PQstatus(connection) == CONNECTION_OK ? 1 : 10,
                   QString::fromUtf8(message).trimmed());
}

// Throws for a result that is no success; keeps the state text for the message.
void checkResult(PGconn* connection, const PGresult* result) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    // Only these two count as success, so an empty SQL string throws too.
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return;
    if (!result)
        throwConnectionError(connection);
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    // The field is null when the result carries no SQLSTATE, and a string_view must not be built
    // from null; the empty code ends as kError.
    const std::string_view code = state ? state : "";
    throw SqlError(resultCodeOf(code),
                   QStringLiteral("%1 (%2)").arg(QString::fromUtf8(PQresultErrorMessage(result)).trimmed(),
                                                 QString::fromLatin1(code.data(), qsizetype(code.size()))));
}

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

class PostgresConnection;

// A null m_result means "not run yet". Columns may be read only after step() has returned true.
class PostgresStatement : public StatementBackend {
public:
    PostgresStatement(PostgresConnection& connection, std::string sql)
        : m_connection(connection)
        , m_sql(std::move(sql)) {}

    void bindInteger(int index, std::int64_t value) override {
        set(index, QByteArray::number(static_cast<qlonglong>(value)));
    }
    // A null view is stored as empty text; SQL NULL comes only from an empty optional.
    void bindText(int index, QStringView value) override {
        set(index, value.isNull() ? QByteArray("") : value.toUtf8());
    }
    void bindNull(int index) override { set(index, std::nullopt); }

    bool step() override;

    // Dropping the result makes the next step() run the SQL again. The bindings go too, so every
    // parameter has to be bound anew.
    void reset() override {
        m_result.reset();
        m_row = -1;
        m_values.clear();
    }

    bool isNull(int column) const override { return PQgetisnull(m_result.get(), m_row, column) != 0; }

    // Values arrive as text. from_chars stops at the first character that is no digit, so "12.50"
    // reads as 12, and NULL, an empty view here, leaves 0.
    std::int64_t integer(int column) const override {
        const QByteArrayView text = utf8(column);
        std::int64_t value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }

    QByteArrayView utf8(int column) const override {
        // libpq returns an empty string for NULL as well; without this test NULL and '' would look
        // alike. The view points into m_result and ends with it.
        if (isNull(column))
            return {};
        return QByteArrayView(PQgetvalue(m_result.get(), m_row, column),
                              PQgetlength(m_result.get(), m_row, column));
    }

private:
    void set(int index, std::optional<QByteArray> value) {
        // Indexes start at 1. Binding 3 first grows the list to three slots, and 1 and 2 stay
        // empty and are sent as NULL unless bound later.
        if (m_values.size() < std::size_t(index))
            m_values.resize(std::size_t(index));
        m_values[std::size_t(index) - 1] = std::move(value);
    }

    PostgresConnection& m_connection;
    std::string m_sql;
    std::vector<std::optional<QByteArray>> m_values;
    Result m_result;
    int m_row = -1;
};

class PostgresConnection : public ConnectionBackend {
public:
    explicit PostgresConnection(PGconn* connection)
        : m_connection(connection) {}
    ~PostgresConnection() override { PQfinish(m_connection); }
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    void exec(std::string_view sql) override {
        // PQexec takes several commands in one string, which begin() and openPostgres() rely on.
        // m_changes is left alone.
        const Result result(PQexec(m_connection, std::string(sql).c_str()));
        checkResult(m_connection, result.get());
    }

    std::unique_ptr<StatementBackend> prepare(std::string_view sql) override {
        return std::make_unique<PostgresStatement>(*this, numberedPlaceholders(sql));
    }

    int changes() const override { return m_changes; }

    void begin(TransactionMode mode) override {
        // Readers skip the advisory lock and so do not queue behind writers. A write attempted
        // here is refused with 25006, which becomes kReadOnly.
        if (mode == TransactionMode::Read) {
            exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
            return;
        }
        // The lock is the schema's, so that databases in several schemas of one cluster do not
        // wait for each other; it ends with the transaction.
        exec("BEGIN; SELECT pg_advisory_xact_lock(1498695491, hashtext(current_schema()))");
    }

    // Looks only at libpq's local state and sends nothing, so a dropped connection shows up only
    // after an operation has failed on it.
    bool isUsable() override { return PQstatus(m_connection) == CONNECTION_OK; }

    Result run(const std::string& sql, const std::vector<std::optional<QByteArray>>& values) {
        std::vector<const char*> texts;
        std::vector<int> lengths;
        texts.reserve(values.size());
        lengths.reserve(values.size());
        // The pointers borrow the bytes of values, which must stay unchanged until PQexecParams
        // returns. A null pointer stands for SQL NULL.
        for (const std::optional<QByteArray>& value : values) {
            texts.push_back(value ? value->constData() : nullptr);
            lengths.push_back(value ? int(value->size()) : 0);
        }
        // No parameter types are given, so the server infers them; the final 0 asks for text
        // results, which integer() and utf8() expect.
        Result result(PQexecParams(m_connection, sql.c_str(), int(values.size()), nullptr, texts.data(),
                                   lengths.data(), nullptr, 0));
        checkResult(m_connection, result.get());
        const std::string_view command = PQcmdStatus(result.get());
        // For the status "UPDATE 3" PQcmdTuples gives "3". Other commands keep the previous count,
        // so a SELECT does not disturb changes().
        if (command.starts_with("INSERT") || command.starts_with("UPDATE") || command.starts_with("DELETE")) {
            const char* count = PQcmdTuples(result.get());
            m_changes = std::atoi(count);
        }
        return result;
    }

private:
    PGconn* m_connection;
    int m_changes = 0;
};

bool PostgresStatement::step() {
    if (!m_result) {
        m_result = m_connection.run(m_sql, m_values);
        m_row = -1;
    }
    // With two rows m_row goes from -1 to 0 to 1, then 2 >= 2 ends it. Further calls keep
    // returning false without running the SQL again.
    if (m_row + 1 >= PQntuples(m_result.get()))
        return false;
    ++m_row;
    return true;
}

// Notices ("relation already exists, skipping") are no failures and no business of the log.
void ignoreNotice(void*, const char*) {}

} // namespace

// Turns "a = ? AND b = '?' AND c = ?" into "a = $1 AND b = '?' AND c = $2", so the numbers match
// the bind indexes.
std::string numberedPlaceholders(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 16);
    int next = 1;
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (quote) {
            // A doubled quote, as in 'it''s', closes and at once reopens the text, so it needs no
            // case of its own.
            if (c == quote)
                quote = 0;
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const std::size_t end = sql.find('\n', i);
            const std::size_t stop = end == std::string_view::npos ? sql.size() : end;
            out.append(sql.substr(i, stop - i));
            // The loop's ++i then lands on the newline, or on the end of the SQL if the comment is
            // last.
            i = stop - 1;
        } else if (c == '?') {
            out += '$';
            out += std::to_string(next++);
        } else {
            out += c;
        }
    }
    return out;
}

std::unique_ptr<ConnectionBackend> openPostgres(const QString& url) {
    PGconn* handle = PQconnectdb(url.toUtf8().constData());
    if (!handle || PQstatus(handle) != CONNECTION_OK) {
        // The message belongs to the handle and must be copied before PQfinish frees it.
        const QString message = handle ? QString::fromUtf8(PQerrorMessage(handle)).trimmed() : QString();
        PQfinish(handle);
        throw SqlError(14, message.isEmpty() ? QStringLiteral("out of memory") : message);
    }
    PQsetNoticeProcessor(handle, ignoreNotice, nullptr);
    // From here the object owns the handle, so it is closed if the SET commands throw.
    auto connection = std::make_unique<PostgresConnection>(handle);
    // Texts in UTF-8, dates as 'YYYY-MM-DD'; a writer waits as long for another's lock as one
    // waits on an SQLite file, and no statement runs for more than a minute.
    connection->exec("SET client_encoding TO 'UTF8'; SET DateStyle TO 'ISO, YMD'; "
                     "SET lock_timeout TO 30000; SET statement_timeout TO 60000; "
                     "SET client_min_messages TO warning");
    return connection;
}

} // namespace server::store
