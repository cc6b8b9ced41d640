#pragma once

#include <QString>
#include <stdexcept>

namespace server::store {

// A database failure: the statement could not be prepared or run, or the file is not a
// database of this service. The code is an SQLite result code (PostgreSQL's SQLSTATEs map onto
// the code of the same meaning); message() is the engine's own text (English) or ours;
// operatorText() says what went wrong in Chinese, for an operator.
class SqlError : public std::runtime_error {
public:
    SqlError(int code, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_code(code)
        , m_message(message) {}

    const QString& message() const { return m_message; }
    bool isConstraintViolation() const { return (m_code & 0xff) == 19; } // SQLITE_CONSTRAINT
    // Another connection held the lock for longer than a writer waits (SQLITE_BUSY, SQLITE_LOCKED).
    bool isBusy() const { return (m_code & 0xff) == 5 || (m_code & 0xff) == 6; }
    QString operatorText() const;

private:
    int m_code;
    QString m_message;
};

} // namespace server::store
