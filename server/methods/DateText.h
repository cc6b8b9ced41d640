#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace server::DateText {

// A date as callers write it: "yyyy-MM-dd" (the host's date text), "yyyyMMdd" (the list's
// query), "yyyy/MM/dd", each optionally followed by a time of day (" hh:mm:ss" or "Thh:mm:ss"),
// which is dropped. nullopt for anything else.
std::optional<QDate> parse(QStringView text);

// The stored form, 'YYYY-MM-DD' (what a DATE column takes in SQLite and PostgreSQL).
QString toSql(const QDate& date);
std::optional<QString> toSql(const std::optional<QDate>& date); // none stays none (NULL)
std::optional<QDate> fromSql(QStringView text);

// The stored form of a moment, 'YYYY-MM-DD HH:MM:SS'.
QString timestampToSql(const QDateTime& moment);

} // namespace server::DateText
