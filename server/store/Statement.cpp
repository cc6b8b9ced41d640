#include "store/Statement.h"

#include "store/SqlError.h"

#include <sqlite3.h>
#include <utility>

namespace server::store {

Statement::Statement(sqlite3* db, std::string_view sql)
    : m_db(db) {
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        throw SqlError(rc, QString::fromUtf8(sqlite3_errmsg(db)));
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_stmt(std::exchange(other.m_stmt, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK)
        throw SqlError(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

Statement& Statement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, QStringView value) {
    // A null view would bind SQL NULL; an empty text stays an empty text.
    static const char16_t empty = 0;
    const void* data = value.isNull() ? &empty : static_cast<const void*>(value.utf16());
    check(sqlite3_bind_text16(m_stmt, index, data, static_cast<int>(value.size() * 2), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index) {
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // sqlite3_step returns the extended code; the message belongs to the connection.
    throw SqlError(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

std::optional<std::int64_t> Statement::optionalInteger(int column) const {
    if (isNull(column))
        return std::nullopt;
    return integer(column);
}

QStringView Statement::textView(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return {};
    const int size = sqlite3_column_bytes(m_stmt, column);
    if (m_texts.size() <= std::size_t(column))
        m_texts.resize(std::size_t(column) + 1);
    std::vector<QChar>& buffer = m_texts[std::size_t(column)];
    if (buffer.size() < std::size_t(size) + 1) // UTF-8 never has fewer units than UTF-16
        buffer.resize(std::size_t(size) + 1);
    const QChar* end = m_decoder.appendToBuffer(buffer.data(), QByteArrayView(data, size));
    return QStringView(buffer.data(), end - buffer.data());
}

} // namespace server::store
