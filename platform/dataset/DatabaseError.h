#pragma once

#include <QString>
#include <stdexcept>

// The exception data sets and fields raise for a request they cannot serve (an unknown field, a move
// on a closed data set, a filter that does not parse...). The message names the data set and says
// what is wrong; it is meant to be shown to the operator as it stands.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}

    const QString& Message() const { return m_message; }

private:
    QString m_message;
};
