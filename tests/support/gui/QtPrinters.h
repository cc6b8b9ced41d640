/*
 * Overloads that print Qt values as text in assertion messages instead of raw bytes or nested
 * containers. Include this header before the assertions that compare such values.
 */
#pragma once

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

// Readable failure output for the Qt values tests compare (GoogleTest finds these by argument type).

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// Two texts print as {"a", "b"}, an empty list as {}.
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < texts.size(); ++i)
        *out << (i ? ", \"" : "\"") << texts[i].toStdString() << '"';
    *out << '}';
}

// An invalid value formats to an empty string, so it gets words of its own.
inline void PrintTo(const QDateTime& at, std::ostream* out) {
    *out << (at.isValid() ? at.toString(Qt::ISODateWithMs).toStdString()
                          : std::string("(invalid date-time)"));
}

inline void PrintTo(const QDate& date, std::ostream* out) {
    *out << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("(invalid date)"));
}

// typeName() is null for an invalid variant and must not be streamed; an int 5 prints as
// QVariant(int, 5).
inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << "QVariant(" << (value.isValid() ? value.typeName() : "unassigned") << ", "
         << value.toString().toStdString() << ')';
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
    *out << '(' << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height() << ')';
}
