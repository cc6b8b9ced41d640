#pragma once

#include <QString>
#include <stdexcept>

namespace server::store {

// A database failure: the statement could not be prepared or run. The text is SQLite's own
// message; the method layer turns it into a refusal for the operator.
class SqlError : public std::runtime_error {
public:
    SqlError(int code, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_code(code)
        , m_message(message) {}

    const QString& message() const { return m_message; }
    bool isConstraintViolation() const { return (m_code & 0xff) == 19; } // SQLITE_CONSTRAINT

private:
    int m_code;
    QString m_message;
};

} // namespace server::store
