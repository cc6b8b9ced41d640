#pragma once

#include "recordset/Recordset.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace data {

// How one field of a record set is compared when a data set locates a row.
struct LocateColumn {
    int field = -1;
    FieldType type = FieldType::WideString;
    StorageClass storage = StorageClass::Text;
    bool caseInsensitive = false; // texts only
    bool partial = false;         // texts only: the cell begins with the value

    LocateColumn(const Recordset& recordset, int field, bool caseInsensitive, bool partial);

    // Equal cells hash alike under this column's comparison (folded case, decimals by value...).
    std::uint64_t cellHash(const Recordset& recordset, Bookmark row) const;
    // Partial text keys cannot be hashed.
    bool hashable() const { return !(partial && storage == StorageClass::Text); }
};

// The value sought in one field, converted once to the field's storage so that every row is tested
// by a typed compare, without a variant per row. A value that cannot be converted (a text that is no
// number for an integer field) matches no row.
class LocateKey {
public:
    LocateKey(const LocateColumn& column, const QVariant& value);

    const LocateColumn& column() const { return m_column; }
    bool matches(const Recordset& recordset, Bookmark row) const;
    bool impossible() const { return std::holds_alternative<Impossible>(m_value); }
    std::uint64_t hash() const; // equals cellHash of every matching cell (hashable columns only)

private:
    struct Null {};
    struct Impossible {};
    using Value = std::variant<Impossible, Null, std::int64_t, std::uint64_t, double, Decimal, Timestamp,
                               QString, bool, QByteArray>;
    static Value convert(const LocateColumn& column, const QVariant& value);

    LocateColumn m_column;
    Value m_value;
};

// The row meets every key.
bool matchesAll(const std::vector<LocateKey>& keys, const Recordset& recordset, Bookmark row);
// The first position in the view whose row meets every key, by a scan; nullopt when none does.
std::optional<std::int64_t> firstPositionScanned(const std::vector<LocateKey>& keys,
                                                 const Recordset& recordset);

} // namespace data
