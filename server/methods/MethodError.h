#pragma once

#include <QString>
#include <QStringView>
#include <stdexcept>

namespace server {

// Why a call was refused; the negative return code the caller receives.
enum class ErrorCode : int {
    BadParameter = -1,  // the parameter text is not what the method expects
    NoRight = -2,       // the operator lacks the right, or is unknown
    NotAllowed = -3,    // the setting's state or the maker–checker rules forbid the operation
    NotFound = -4,      // the setting, rate item or fund account set does not exist
    Conflict = -5,      // the change would duplicate or contradict what is stored
    UnknownMethod = -6, // no business method of that name
    DatabaseError = -9, // the database failed
};

// A refusal: the method stops, its transaction rolls back, and the caller gets the code and the
// text (in Chinese, for the operator).
class MethodError : public std::runtime_error {
public:
    MethodError(ErrorCode code, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_code(code)
        , m_message(message) {}

    ErrorCode code() const { return m_code; }
    const QString& message() const { return m_message; }

private:
    ErrorCode m_code;
    QString m_message;
};

// A value as a message quotes it: at most 32 characters, a longer one cut short with "…", so
// that an answer never repeats a huge input.
inline QString excerpt(QStringView value) {
    constexpr qsizetype kShown = 32;
    if (value.size() <= kShown)
        return value.toString();
    qsizetype cut = kShown;
    if (value[cut - 1].isHighSurrogate())
        --cut; // never half a pair
    return value.left(cut).toString() + u'…';
}

} // namespace server
