#pragma once

#include "recordset/Table.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace data {

struct SortKey {
    int field = 0;
    bool descending = false;
};

// "F1 ASC, F2 DESC": fields by name ignoring case ([F 1] for names with spaces), ASC when no direction.
struct ParsedSort {
    std::vector<SortKey> keys;
    QString error; // set when refused
};
ParsedSort parseSort(QStringView text, const Table& table);

// Stable sort of storage rows by the keys. NULLs order before every value, so they come first
// ascending and last descending; texts compare ignoring case.
void sortRows(const Table& table, const std::vector<SortKey>& keys, std::vector<std::uint32_t>& rows);

} // namespace data
