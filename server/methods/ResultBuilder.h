#pragma once

#include "recordset/Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace server {

namespace store {
class Statement;
}

// How a stored value becomes a result column.
enum class ColumnKind {
    Integer,   // INTEGER -> i4
    Text,      // VARCHAR -> wide string
    IdText,    // INTEGER -> wide string of its decimal digits (operator ids in VC_ columns)
    Date,      // DATE 'YYYY-MM-DD' -> dateTime at midnight
    Timestamp, // TIMESTAMP 'YYYY-MM-DD HH:MM:SS' -> dateTime
    Rate,      // BIGINT in 1/1000000 -> numeric, scale 6
    Amount,    // BIGINT in 1/10000 -> numeric, scale 4
};

struct ResultColumn {
    QString name;
    ColumnKind kind;
    int size = 0; // text length, 0 when unbounded
};

namespace ResultBuilder {

inline constexpr int kRateScale = 6;
inline constexpr int kAmountScale = 4;

std::unique_ptr<data::Recordset> make(const QList<ResultColumn>& columns);
// Copies column `column` of the statement's current row into `field` of `row` (NULL stays NULL).
void copyCell(const store::Statement& query, int column, data::Recordset& rows, data::Bookmark row, int field,
              ColumnKind kind);
// Every row of the query, its columns in order onto the result columns in order.
std::unique_ptr<data::Recordset> readAll(store::Statement& query, const QList<ResultColumn>& columns);
data::Timestamp timestampOf(const QDateTime& moment); // to the millisecond

} // namespace ResultBuilder

} // namespace server
