/*
 * Turns an ADO sort text into field keys and reorders a list of storage row numbers by them.
 * parseSort resolves names against the table and hands back keys or an error text; sortRows then
 * takes such keys, so they must hold field numbers valid for the same table. A single text key
 * takes a path of its own, while other keys compare cell by cell through the table's columns. Only
 * the row list is changed, never the table, and rows with equal keys keep the order they came in.
 */
#include "recordset/SortOrder.h"

#include "recordset/TextCompare.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace data {

namespace {

// Gives 1, 0 or -1 from two comparisons, because subtracting the values could overflow: the
// smallest int64 minus 1, for example.
template <class T> int threeWay(const T& a, const T& b) {
    return (a > b) - (a < b);
}

// NaN orders after every number so that the order stays a strict weak ordering.
int threeWayDouble(double a, double b) {
    const bool nanA = std::isnan(a);
    const bool nanB = std::isnan(b);
    // One NaN gives threeWay(true, false) = 1, or -1 the other way round; two NaNs count as equal.
    if (nanA || nanB)
        return threeWay(nanA, nanB);
    return threeWay(a, b);
}

int compareValues(const Table& table, const Column& column, std::uint32_t a, std::uint32_t b) {
    switch (column.storage) {
    case StorageClass::Int64:
        return threeWay(column.ints[a], column.ints[b]);
    case StorageClass::UInt64:
        return threeWay(column.uints[a], column.uints[b]);
    case StorageClass::Double:
        return threeWayDouble(column.doubles[a], column.doubles[b]);
    case StorageClass::Decimal:
        return threeWay(table.storedDecimal(a, column), table.storedDecimal(b, column));
    case StorageClass::DateTime: {
        const int days = threeWay(column.days[a], column.days[b]);
        return days != 0 ? days : threeWay(column.ints[a], column.ints[b]);
    }
    case StorageClass::Text:
        return compareFolded(table.storedText(a, column), table.storedText(b, column));
    case StorageClass::Boolean:
        return threeWay(testBit(column.bits, a), testBit(column.bits, b));
    case StorageClass::Bytes:
        return threeWay(table.storedBytes(a, column).compare(table.storedBytes(b, column)), 0);
    }
    return 0;
}

int compareCells(const Table& table, const Column& column, std::uint32_t a, std::uint32_t b) {
    const bool nullA = testBit(column.nulls, a);
    const bool nullB = testBit(column.nulls, b);
    // The value under a NULL has no meaning, so the flags must be settled before compareValues
    // reads it.
    if (nullA || nullB)
        return threeWay(nullB, nullA); // NULL first
    return compareValues(table, column, a, b);
}

// One text key: sort (characters, length, row) entries, which compares without looking anything up.
void sortByText(const Table& table, const SortKey& key, std::vector<std::uint32_t>& rows) {
    // Borrows the characters from the table's text store, so the storage must not change while the
    // sort runs.
    struct Entry {
        const QChar* text;
        std::uint32_t length;
        std::uint32_t row;
    };
    const Column& column = table.column(key.field);
    std::vector<Entry> entries;
    std::vector<std::uint32_t> nulls;
    entries.reserve(rows.size());
    for (const std::uint32_t row : rows) {
        if (testBit(column.nulls, row)) {
            nulls.push_back(row);
            continue;
        }
        const QStringView text = table.storedText(row, column);
        entries.push_back(Entry{text.data(), std::uint32_t(text.size()), row});
    }
    const auto order = [&](const Entry& a, const Entry& b) {
        const int result = compareFolded(QStringView(a.text, a.length), QStringView(b.text, b.length));
        // Descending flips the test instead of reversing the sorted result, which would also
        // reverse rows with equal texts.
        return key.descending ? result > 0 : result < 0;
    };
    std::stable_sort(entries.begin(), entries.end(), order);
    auto out = rows.begin();
    if (!key.descending)
        out = std::copy(nulls.begin(), nulls.end(), out);
    for (const Entry& entry : entries)
        *out++ = entry.row;
    if (key.descending)
        std::copy(nulls.begin(), nulls.end(), out);
}

} // namespace

ParsedSort parseSort(QStringView text, const Table& table) {
    ParsedSort parsed;
    qsizetype start = 0;
    // The <= lets a trailing comma produce one more, empty item: for "F1," start becomes 3, the
    // text's size, and the error names position 4. After a last item without a comma start is size
    // + 1 and the loop ends.
    while (start <= text.size()) {
        // Split at commas outside brackets.
        qsizetype end = start;
        bool inBracket = false;
        while (end < text.size() && (inBracket || text[end] != u',')) {
            if (text[end] == u'[')
                inBracket = true;
            else if (text[end] == u']')
                inBracket = false;
            ++end;
        }
        QStringView item = text.mid(start, end - start).trimmed();
        if (item.isEmpty()) {
            // Keys parsed before an error stay in the result, so callers must test error before
            // using keys.
            parsed.error = QStringLiteral("empty sort item at position %1").arg(start + 1);
            return parsed;
        }
        SortKey key;
        // "F 1 DESC" is no field as a whole, so it splits at its last space into F 1 and DESC.
        const qsizetype space = item.lastIndexOf(u' ');
        // A name with spaces may stand without brackets when no direction follows it.
        if (space > 0 && !item.endsWith(u']') && table.fieldIndex(item) < 0) {
            const QStringView direction = item.mid(space + 1);
            if (direction.compare(u"DESC", Qt::CaseInsensitive) == 0)
                key.descending = true;
            else if (direction.compare(u"ASC", Qt::CaseInsensitive) != 0) {
                parsed.error =
                    QStringLiteral("sort direction must be ASC or DESC, found '%1'").arg(direction);
                return parsed;
            }
            item = item.left(space).trimmed();
        }
        if (item.startsWith(u'[') && item.endsWith(u']'))
            item = item.mid(1, item.size() - 2);
        key.field = table.fieldIndex(item);
        if (key.field < 0) {
            parsed.error = QStringLiteral("unknown sort field '%1'").arg(item);
            return parsed;
        }
        parsed.keys.push_back(key);
        start = end + 1;
    }
    return parsed;
}

void sortRows(const Table& table, const std::vector<SortKey>& keys, std::vector<std::uint32_t>& rows) {
    if (keys.empty())
        return;
    if (keys.size() == 1 && table.column(keys[0].field).storage == StorageClass::Text) {
        sortByText(table, keys[0], rows);
        return;
    }
    // The first key that tells the rows apart decides; with all keys equal neither row is less,
    // and stable_sort keeps their order.
    std::stable_sort(rows.begin(), rows.end(), [&](std::uint32_t a, std::uint32_t b) {
        for (const SortKey& key : keys) {
            const int result = compareCells(table, table.column(key.field), a, b);
            if (result != 0)
                return key.descending ? result > 0 : result < 0;
        }
        return false;
    });
}

} // namespace data
