#pragma once

#include "recordset/Decimal.h"
#include "recordset/Timestamp.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace data::criteria {

// ADO's criteria language, as Filter and Find take it:
//   criteria   := and-group { OR and-group }
//   and-group  := primary { AND primary }
//   primary    := '(' criteria ')' | comparison
//   comparison := field ( '=' | '<>' | '<' | '>' | '<=' | '>=' | LIKE ) value
//   field      := name of letters, digits and '_' | '[' any name ']'
//   value      := 'text' (a quote inside written twice) | number | #date# | NULL | TRUE | FALSE
// Keywords ignore case. AND binds tighter than OR. At most 100 '(' may be open at once. Dates are yyyy-mm-dd,
// yyyy/mm/dd or m/d/yyyy, each optionally followed by a time hh:mm[:ss].

enum class Op : std::uint8_t { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Like };

struct Literal {
    enum class Kind : std::uint8_t { Text, Number, Date, Null, Boolean };
    Kind kind = Kind::Text;
    QString text;                 // as written; for a quoted text without the quotes
    std::optional<Decimal> exact; // a number written without exponent, exactly
    double number = 0;            // a number
    Timestamp date;               // a date
    bool flag = false;            // TRUE or FALSE
};

struct Comparison {
    QString field;
    qsizetype fieldPosition = 0; // 1-based character positions, for messages
    Op op = Op::Equal;
    Literal value;
    qsizetype valuePosition = 0;
};

struct Node {
    enum class Kind : std::uint8_t { Compare, And, Or };
    Kind kind = Kind::Compare;
    Comparison comparison;      // Compare
    std::vector<Node> children; // And, Or: two or more
};

struct Parsed {
    std::optional<Node> root; // empty when the text is refused
    QString error;            // what is wrong and at which position
};

Parsed parse(QStringView text);

QString opText(Op op);

} // namespace data::criteria
