/*
 * Turns recordsets into rows of text that tests can compare and print. cellText chooses the typed
 * accessor by the storage class of the field, rowsOf applies it across the view, and
 * expectSameRecordset compares the field definitions first and then those rows.
 */
#pragma once

#include "recordset/Recordset.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// What the tests compare cells by: a text of the stored value made here from the typed accessors
// (independent of the writer's formatting), std::nullopt for NULL.
using Cell = std::optional<std::string>;
using Rows = std::vector<std::vector<Cell>>;
inline const std::nullopt_t NUL = std::nullopt;

inline Cell cellText(const data::Recordset& rs, data::Bookmark row, int field) {
    using data::StorageClass;
    // Nulls leave here, which keeps them apart from empty text: that comes back as a Cell holding
    // "".
    if (rs.isNull(row, field)) {
        return std::nullopt;
    }
    QString text;
    // There is no default case, so a new storage class needs its own branch or its cells would all
    // read as empty text.
    switch (data::storageOf(rs.field(field).type)) {
    case StorageClass::Int64:
        text = QString::number(rs.intAt(row, field));
        break;
    case StorageClass::UInt64:
        text = QString::number(rs.uintAt(row, field));
        break;
    case StorageClass::Double:
        // 17 significant digits tell any two different doubles apart.
        text = QString::number(rs.doubleAt(row, field), 'g', 17);
        break;
    case StorageClass::Decimal:
        text = rs.decimalAt(row, field).toString();
        break;
    case StorageClass::DateTime:
        text = rs.timestampAt(row, field).toString();
        break;
    case StorageClass::Text:
        text = rs.textAt(row, field).toString();
        break;
    case StorageClass::Boolean:
        text = rs.boolAt(row, field) ? "True" : "False";
        break;
    case StorageClass::Bytes:
        text = QString::fromLatin1(rs.bytesAt(row, field).toHex());
        break;
    }
    return text.toStdString();
}

// The rows of the view, in view order.
inline Rows rowsOf(const data::Recordset& rs) {
    Rows rows;
    // View positions count from 0 here; rowAt turns one into the bookmark that cellText needs.
    for (std::int64_t position = 0; position < rs.RecordCount(); ++position) {
        std::vector<Cell> row;
        for (int field = 0; field < rs.fieldCount(); ++field) {
            row.push_back(cellText(rs, rs.rowAt(position), field));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

inline void expectSameRecordset(const data::Recordset& expected, const data::Recordset& actual) {
    // Fatal, because the loop uses one index for both recordsets. It leaves only this function,
    // and the calling test goes on.
    ASSERT_EQ(expected.fieldCount(), actual.fieldCount());
    for (int field = 0; field < expected.fieldCount(); ++field) {
        EXPECT_TRUE(expected.field(field) == actual.field(field))
            << "field " << field << " " << expected.field(field).name.toStdString();
    }
    EXPECT_EQ(rowsOf(expected), rowsOf(actual));
}
