#pragma once

#include "recordset/Decimal.h"
#include "recordset/FieldType.h"
#include "recordset/Timestamp.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

namespace data {

class Table; // the shared columnar storage: typed vectors with null flags, one per field

// A bookmark names one row of the shared storage; it stays valid across filter, sort and clones.
using Bookmark = std::int64_t;

// An ADO record set: a view (its own filter, sort order and cursor) over columnar storage shared
// with its clones. Positions are 0-based internally; AbsolutePosition is 1-based as in ADO.
// A million rows stay fast: filter and sort build an order vector, deleting a row is O(log n),
// and no cell is a heap object.
class Recordset {
public:
    // An empty record set with these fields; rows are added through the builder calls below.
    explicit Recordset(QList<FieldDef> fields);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Schema.
    int fieldCount() const;
    const FieldDef& field(int index) const;
    const QList<FieldDef>& fields() const;
    int fieldIndex(QStringView name) const; // ignores case; -1 when there is no such field

    // Building, for readers and servers: appends one row to the shared storage, all values NULL,
    // visible in this view at its end (and in every unfiltered, unsorted view sharing the storage).
    // The cursor moves to the new row only when the view had no row. Throws std::logic_error on a
    // read-only view. Setters take the storage row returned by appendRow; they convert between types
    // where the value has a meaning in the column (a number into a text column, "12.5" into a numeric
    // column) and return false, leaving the cell unchanged, where it has none or the view is read-only.
    // A row or field out of range throws std::out_of_range. RowWriter (RowWriter.h) is the fast
    // form of the same for values that already have their column's storage class.
    data::Bookmark appendRow();
    void reserve(std::int64_t rows);
    bool setNull(data::Bookmark row, int field);
    bool setInt(data::Bookmark row, int field, std::int64_t value);
    bool setUInt(data::Bookmark row, int field, std::uint64_t value);
    bool setDouble(data::Bookmark row, int field, double value);
    bool setDecimal(data::Bookmark row, int field, const Decimal& value);
    bool setTimestamp(data::Bookmark row, int field, const Timestamp& value);
    bool setText(data::Bookmark row, int field, QStringView value);
    bool setBool(data::Bookmark row, int field, bool value);
    bool setBytes(data::Bookmark row, int field, const QByteArray& value);
    bool setValue(data::Bookmark row, int field, const QVariant& value); // Null or unassigned variant -> NULL

    // Cell access by storage row (fast paths for grids, writers and tools). A NULL cell reads as 0,
    // empty text, false. Conversions as the setters do them (intAt of a numeric column rounds).
    // A row or field out of range throws std::out_of_range.
    bool isNull(data::Bookmark row, int field) const;
    std::int64_t intAt(data::Bookmark row, int field) const;
    std::uint64_t uintAt(data::Bookmark row, int field) const;
    double doubleAt(data::Bookmark row,
                    int field) const; // any numeric storage, converted; dates as OLE dates
    Decimal decimalAt(data::Bookmark row, int field) const;
    Timestamp timestampAt(data::Bookmark row, int field) const;
    QStringView textAt(data::Bookmark row,
                       int field) const; // text columns only; valid until the storage changes
    bool boolAt(data::Bookmark row, int field) const;
    QByteArray bytesAt(data::Bookmark row, int field) const;
    // The value as a variant: Null is QVariant::fromValue(nullptr); exact decimals as
    // data::Decimal unless decimalsAsDouble; timestamps as QDateTime (QDate/QTime for Date/Time);
    // integers as int (qlonglong for LargeInt, uint/qulonglong for the unsigned 32/64-bit types).
    QVariant valueAt(data::Bookmark row, int field, bool decimalsAsDouble = false) const;

    // The view: rows in filter and sort order, position 0..RecordCount()-1.
    std::int64_t RecordCount() const;
    data::Bookmark rowAt(std::int64_t position) const; // storage row shown at a position; -1 out of range
    std::optional<std::int64_t> positionOf(data::Bookmark row) const; // nullopt when not in this view

    // Cursor (ADO semantics: Bof before the first row, Eof after the last).
    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(std::int64_t offset);
    std::int64_t AbsolutePosition() const; // 1-based; 0 when the view is empty or off its ends
    void SetAbsolutePosition(std::int64_t position);
    data::Bookmark Bookmark() const;         // the current row; -1 off the ends
    bool SetBookmark(data::Bookmark row);    // false (cursor unchanged) when the row is not in this view
    QVariant Fields(int field) const;        // value of the current row; invalid QVariant off the ends
    QVariant Fields(QStringView name) const; // same, by name; invalid QVariant for no such field

    // Filter in ADO's criteria language ("l_xgbz>1", "(A like '%ab%') or (B like '%ab%')");
    // an empty text removes the filter. Returns false and sets lastError() for a text that does
    // not parse (the previous filter stays). The cursor moves to the first row.
    bool SetFilter(const QString& criteria);
    QString Filter() const;
    // Texts compare ignoring case (simple case folding), otherwise by UTF-16 code units; a NULL cell
    // meets no comparison but "= NULL"; "<> NULL" keeps the cells that are not NULL.
    // Sort text "F1 ASC, F2 DESC": stable, NULLs before values when ascending. Empty removes the
    // sort. Returns false and sets lastError() for an unknown field or bad direction. Filter and sort
    // both start from the storage order: the view is the filtered rows, stably sorted.
    bool SetSort(const QString& sortText);
    QString Sort() const;
    QString lastError() const;

    // The next row from the current one (included) that meets the criteria (usually one comparison,
    // "vc_name = 'x'"), forward or backward; moves there and returns true, or moves to Eof/Bof.
    // Criteria that do not parse: false, lastError() set, cursor unchanged.
    bool Find(const QString& criteria, bool backward = false);

    // A new view over the same storage: same filter and sort, own cursor (on the first row). O(1):
    // the clone shares the view's row order until one of them changes it.
    std::unique_ptr<Recordset> Clone(bool readOnly = false) const;
    bool readOnly() const;

    // Deletes the current row locally: it leaves every view that shares the storage. The cursor
    // then stands on the next row, or on the new last row when the last was deleted. False (and
    // lastError()) on a read-only view or without a current row. A view whose current row another
    // view deletes moves the same way.
    bool Delete();

    // The shared storage, for code that reads whole columns (writers): unchecked typed access.
    const Table& storage() const { return *m_table; }

private:
    friend class RowWriter; // builds rows straight into the storage
    explicit Recordset(std::shared_ptr<Table> table);
    struct View;
    std::shared_ptr<Table> m_table;
    std::unique_ptr<View> m_view;
};

} // namespace data
