#pragma once

#include "dataset/LocateKey.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace data {

// A hash index over the rows of a record set's view by the cells of some columns, so that a data
// set or the host's record-set object asked to locate many keys (relocating a selection after a
// reload) does not scan the rows once per key. The index holds storage rows, so a new sort order
// does not stale it; a row that left the view since (deleted, filtered out) is skipped. Rows that
// entered the view since are not indexed: fits() tells when the index must be rebuilt.
class LocateIndex {
public:
    LocateIndex(const Recordset& recordset, std::vector<LocateColumn> columns);

    // The index serves these columns of this view (no row added, same filter).
    bool fits(const Recordset& recordset, const std::vector<LocateColumn>& columns) const;

    // The first position in the view whose row meets every key (one key a column, in order);
    // nullopt when none does.
    std::optional<std::int64_t> firstPosition(const Recordset& recordset,
                                              const std::vector<LocateKey>& keys) const;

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
