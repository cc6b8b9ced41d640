#pragma once

#include "recordset/Recordset.h"
#include "recordset/Table.h"

#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace data {

// The fast way to build a record set, for readers that have already turned every value into its
// column's storage class (an integer for an Int64 column, a Decimal for a Decimal column...): the row
// is checked once when it is chosen, and each put stores straight into the column's typed vector,
// without the per-cell checks and conversions of Recordset's setters. Puts go to the row last appended
// or selected; put a value only into a field of its storage class (other values go through the setters).
class RowWriter {
public:
    explicit RowWriter(Recordset& recordset)
        : m_recordset(recordset)
        , m_table(*recordset.m_table) {
        if (recordset.readOnly())
            throw std::logic_error("record set: a read-only view cannot be written");
    }

    void reserve(std::int64_t rows) { m_table.reserve(rows); }

    // A new row (all NULL) at the end, as Recordset::appendRow adds it; the puts then fill it.
    Bookmark appendRow() {
        m_row = std::uint32_t(m_recordset.appendRow());
        return m_row;
    }
    // An existing storage row to change (the new values of an updated row); out of range throws.
    void selectRow(Bookmark row) {
        m_table.checkRow(row);
        m_row = std::uint32_t(row);
    }

    void putNull(int field) { assignBit(column(field).nulls, m_row, true); }
    void putInt(int field, std::int64_t value) {
        Column& target = column(field, StorageClass::Int64);
        target.ints[m_row] = value;
        markSet(target);
    }
    void putUInt(int field, std::uint64_t value) {
        Column& target = column(field, StorageClass::UInt64);
        target.uints[m_row] = value;
        markSet(target);
    }
    void putDouble(int field, double value) {
        Column& target = column(field, StorageClass::Double);
        target.doubles[m_row] = value;
        markSet(target);
    }
    void putBool(int field, bool value) {
        Column& target = column(field, StorageClass::Boolean);
        assignBit(target.bits, m_row, value);
        markSet(target);
    }
    void putDecimal(int field, const Decimal& value) {
        Column& target = column(field, StorageClass::Decimal);
        m_table.storeDecimal(m_row, target, value);
        markSet(target);
    }
    // False, cell unchanged, for a day or time of day the column cannot hold.
    bool putTimestamp(int field, const Timestamp& value) {
        Column& target = column(field, StorageClass::DateTime);
        if (value.julianDay < std::numeric_limits<std::int32_t>::min() ||
            value.julianDay > std::numeric_limits<std::int32_t>::max() || value.nanosOfDay < 0 ||
            value.nanosOfDay >= Timestamp::nanosPerDay)
            return false;
        target.days[m_row] = std::int32_t(value.julianDay);
        target.ints[m_row] = value.nanosOfDay;
        markSet(target);
        return true;
    }
    void putText(int field, QStringView value) {
        Column& target = column(field, StorageClass::Text);
        m_table.storeText(m_row, target, value);
        markSet(target);
    }
    // A text that `fill` writes straight into the store: at most maxLength UTF-16 units at the pointer
    // it is given; it returns the end of what it wrote.
    template <class Fill> void putTextFilled(int field, std::size_t maxLength, Fill fill) {
        Column& target = column(field, StorageClass::Text);
        target.refs[m_row] = m_table.m_texts.addFilled(maxLength, fill);
        markSet(target);
    }
    void putBytes(int field, QByteArrayView value) {
        Column& target = column(field, StorageClass::Bytes);
        target.refs[m_row] = m_table.m_bytes.add(value.data(), std::size_t(value.size()));
        markSet(target);
    }

private:
    Column& column(int field) {
        Q_ASSERT(field >= 0 && field < int(m_table.m_columns.size()) && m_row < m_table.rowCount());
        return m_table.m_columns[std::size_t(field)];
    }
    Column& column(int field, [[maybe_unused]] StorageClass storage) {
        Column& target = column(field);
        Q_ASSERT(target.storage == storage);
        return target;
    }
    void markSet(Column& target) { assignBit(target.nulls, m_row, false); }

    Recordset& m_recordset;
    Table& m_table;
    std::uint32_t m_row = 0;
};

} // namespace data
