#pragma once

#include "dataset/LocateKey.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace data {

// A hash index over the rows of a record set's view by the cells of some columns, so that a data
// set asked to locate many keys (relocating a selection after a reload) does not scan the rows once
// per key. The index holds storage rows; a row that left the view since (deleted, filtered out) is
// skipped by the caller, which also re-tests every candidate. Rows that entered the view since are
// not indexed: fits() tells when the index must be rebuilt.
class LocateIndex {
public:
    LocateIndex(const Recordset& recordset, std::vector<LocateColumn> columns);

    // The index serves these columns of this view (no row added, same filter).
    bool fits(const Recordset& recordset, const std::vector<LocateColumn>& columns) const;

    // Hash of a row's key cells, and of a key, combined alike.
    static std::uint64_t combine(std::uint64_t seed, std::uint64_t hash);

    // Calls visit(row) for each indexed row whose key cells hash as `hash` (in no particular order).
    template <typename Visit> void forEachCandidate(std::uint64_t hash, Visit&& visit) const {
        for (std::int32_t i = m_heads[hash & m_mask]; i >= 0; i = m_entries[std::size_t(i)].next)
            if (m_entries[std::size_t(i)].tag == std::uint32_t(hash >> 32))
                visit(Bookmark(m_entries[std::size_t(i)].row));
    }

    static bool indexable(const Recordset& recordset);

private:
    struct Entry {
        std::uint32_t row;
        std::uint32_t tag; // high half of the hash: most chain neighbours fail on it
        std::int32_t next;
    };
    static bool sameColumns(const std::vector<LocateColumn>& a, const std::vector<LocateColumn>& b);

    std::vector<LocateColumn> m_columns;
    QString m_filter;
    std::int64_t m_rowCount = 0;
    std::uint64_t m_mask = 0;
    std::vector<std::int32_t> m_heads;
    std::vector<Entry> m_entries;
};

} // namespace data
