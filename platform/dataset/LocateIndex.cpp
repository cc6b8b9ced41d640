/*
 * Builds a chained hash table over the view, then answers a lookup by hashing the keys, walking
 * one bucket and testing the cells of each candidate. Columns and keys must be combined in the
 * same order, or equal rows would be missed.
 */
#include "dataset/LocateIndex.h"

#include <bit>
#include <limits>

namespace data {

// Entries are linked by signed 32-bit indexes with -1 as the end of a chain, which bounds the rows
// an index can hold.
bool LocateIndex::indexable(const Recordset& recordset) {
    return recordset.RecordCount() < std::numeric_limits<std::int32_t>::max() / 2;
}

std::uint64_t LocateIndex::combine(std::uint64_t seed, std::uint64_t hash) {
    return seed ^ (hash + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

LocateIndex::LocateIndex(const Recordset& recordset, std::vector<LocateColumn> columns)
    : m_columns(std::move(columns))
    , m_filter(recordset.Filter())
    , m_rowCount(recordset.RecordCount()) {
    // A power of two lets a mask pick the bucket: 3 rows give 8 buckets and mask 7. An empty view
    // still gets 2, so lookups have a bucket to read.
    const auto buckets = std::bit_ceil(std::uint64_t(std::max<std::int64_t>(m_rowCount, 1)) * 2);
    m_mask = buckets - 1;
    m_heads.assign(buckets, -1);
    m_entries.reserve(std::size_t(m_rowCount));
    for (std::int64_t position = 0; position < m_rowCount; ++position) {
        const Bookmark row = recordset.rowAt(position);
        std::uint64_t hash = 0;
        for (const LocateColumn& column : m_columns)
            hash = combine(hash, column.cellHash(recordset, row));
        auto& head = m_heads[hash & m_mask];
        m_entries.push_back({std::uint32_t(row), std::uint32_t(hash >> 32), head});
        head = std::int32_t(m_entries.size() - 1);
    }
}

std::optional<std::int64_t> LocateIndex::firstPosition(const Recordset& recordset,
                                                       const std::vector<LocateKey>& keys) const {
    std::uint64_t hash = 0;
    for (const LocateKey& key : keys)
        hash = combine(hash, key.hash());
    std::optional<std::int64_t> first;
    forEachCandidate(hash, [&](Bookmark row) {
        if (!matchesAll(keys, recordset, row))
            return;
        // Chains are not in view order, so every match is looked at and the smallest position
        // kept.
        const auto position = recordset.positionOf(row);
        if (position && (!first || *position < *first))
            first = position;
    });
    return first;
}

bool LocateIndex::sameColumns(const std::vector<LocateColumn>& a, const std::vector<LocateColumn>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].field != b[i].field || a[i].caseInsensitive != b[i].caseInsensitive)
            return false;
    return true;
}

bool LocateIndex::fits(const Recordset& recordset, const std::vector<LocateColumn>& columns) const {
    return sameColumns(m_columns, columns) && recordset.RecordCount() <= m_rowCount &&
           recordset.Filter() == m_filter;
}

} // namespace data
