#pragma once

#include "recordset/ChunkStore.h"
#include "recordset/Decimal.h"
#include "recordset/FieldType.h"
#include "recordset/Timestamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace data {

// One column of typed values. Only the vectors of the column's storage class are used.
struct Column {
    FieldType type = FieldType::WideString;
    StorageClass storage = StorageClass::Text;
    std::vector<std::uint64_t> nulls; // one bit per row, set = NULL
    std::vector<std::int64_t> ints;   // Int64; Decimal unscaled values; DateTime nanoseconds of day
    std::vector<std::uint64_t> uints; // UInt64
    std::vector<double> doubles;      // Double
    std::vector<std::int8_t> scales;  // Decimal
    std::vector<std::int32_t> days;   // DateTime: Julian day
    std::vector<std::uint64_t> bits;  // Boolean, one bit per row
    std::vector<std::uint64_t> refs;  // Text and Bytes: references into the table's stores
    std::unordered_map<std::uint32_t, Decimal::Unscaled> wideDecimals; // unscaled values beyond 64 bits
};

inline bool testBit(const std::vector<std::uint64_t>& bits, std::uint32_t index) {
    return (bits[index >> 6] >> (index & 63)) & 1;
}

inline void assignBit(std::vector<std::uint64_t>& bits, std::uint32_t index, bool value) {
    const std::uint64_t mask = std::uint64_t(1) << (index & 63);
    if (value)
        bits[index >> 6] |= mask;
    else
        bits[index >> 6] &= ~mask;
}

// The storage a record set shares with its clones: typed columns, null flags, and the rows deleted
// locally (tombstones, with the order in which they were deleted so that every view can catch up).
class Table {
public:
    explicit Table(QList<FieldDef> fields);

    const QList<FieldDef>& fields() const { return m_fields; }
    int fieldIndex(QStringView name) const;
    const Column& column(int field) const { return m_columns[field]; }

    std::uint32_t rowCount() const { return m_rowCount; }
    std::uint32_t appendRow();
    void reserve(std::int64_t rows);

    // Setters convert between storage classes where the value has a meaning in the column (a number
    // into a text column, a text into a number column...). False, cell unchanged, when it has none.
    void setNull(std::uint32_t row, int field);
    bool setInt(std::uint32_t row, int field, std::int64_t value);
    bool setUInt(std::uint32_t row, int field, std::uint64_t value);
    bool setDouble(std::uint32_t row, int field, double value);
    bool setDecimal(std::uint32_t row, int field, const Decimal& value);
    bool setTimestamp(std::uint32_t row, int field, const Timestamp& value);
    bool setText(std::uint32_t row, int field, QStringView value);
    bool setBool(std::uint32_t row, int field, bool value);
    bool setBytes(std::uint32_t row, int field, const QByteArray& value);
    bool setValue(std::uint32_t row, int field, const QVariant& value);

    bool isNull(std::uint32_t row, int field) const { return testBit(m_columns[field].nulls, row); }
    std::int64_t intAt(std::uint32_t row, int field) const;
    std::uint64_t uintAt(std::uint32_t row, int field) const;
    double doubleAt(std::uint32_t row, int field) const;
    Decimal decimalAt(std::uint32_t row, int field) const;
    Timestamp timestampAt(std::uint32_t row, int field) const;
    QStringView textAt(std::uint32_t row, int field) const;
    bool boolAt(std::uint32_t row, int field) const;
    QByteArray bytesAt(std::uint32_t row, int field) const;
    QVariant valueAt(std::uint32_t row, int field, bool decimalsAsDouble) const;

    // Raw typed reads for scans (no NULL check, no conversion).
    Decimal storedDecimal(std::uint32_t row, const Column& column) const;
    QStringView storedText(std::uint32_t row, const Column& column) const {
        const auto ref = column.refs[row];
        return QStringView(m_texts.data(ref), qsizetype(m_texts.length(ref)));
    }

    QByteArrayView storedBytes(std::uint32_t row, const Column& column) const {
        const auto ref = column.refs[row];
        return QByteArrayView(m_bytes.data(ref), qsizetype(m_bytes.length(ref)));
    }

    bool isDeleted(std::uint32_t row) const { return testBit(m_deleted, row); }
    const std::vector<std::uint64_t>& deletedBits() const { return m_deleted; }
    void markDeleted(std::uint32_t row);
    const std::vector<std::uint32_t>& deleteLog() const { return m_deleteLog; }

    // Throw std::out_of_range naming the bad row or field.
    void check(std::int64_t row, int field) const;
    void checkField(int field) const;
    void checkRow(std::int64_t row) const;

private:
    friend class RowWriter; // stores typed values without the setters' checks and conversions

    Column& writable(std::uint32_t row, int field);
    template <class Integer> bool setInteger(std::uint32_t row, int field, Integer value);
    // Inline for the builders; the map of wide values is looked at only when it holds any.
    void storeDecimal(std::uint32_t row, Column& column, const Decimal& value) {
        const auto unscaled = value.unscaled();
        if (unscaled > wideMark && unscaled <= std::numeric_limits<std::int64_t>::max()) {
            column.ints[row] = std::int64_t(unscaled);
            if (!column.wideDecimals.empty())
                column.wideDecimals.erase(row);
        } else {
            column.ints[row] = wideMark;
            column.wideDecimals[row] = unscaled;
        }
        column.scales[row] = std::int8_t(value.scale());
    }
    void storeText(std::uint32_t row, Column& column, QStringView value);

    // The unscaled value that marks a decimal kept in wideDecimals.
    static constexpr std::int64_t wideMark = std::numeric_limits<std::int64_t>::min();

    QList<FieldDef> m_fields;
    std::vector<Column> m_columns;
    std::uint32_t m_rowCount = 0;
    std::vector<std::uint64_t> m_deleted;
    std::vector<std::uint32_t> m_deleteLog;
    ChunkStore<char16_t> m_texts;
    ChunkStore<char> m_bytes;
};

} // namespace data
