#pragma once

#include <QList>
#include <QVariant>
#include <cstddef>
#include <vector>

// An ordered list of variants found by value (VarEquals: numbers by value, composite
// identities element by element). IndexOf is O(1) on average through a hash index, so filling a
// selection of a million identities stays linear. The index is a flat open-addressing table of
// item positions (no allocation per item) with each item's hash kept beside it; it follows
// appends and the removal of the last item; deleting any other item marks it stale and the next
// IndexOf rebuilds it once (deleting many items in a row, as pruning does, costs one rebuild).
class TVariantList {
public:
    int Add(const QVariant& value); // appends; returns the new item's index
    void Delete(int index);         // removes one item; an index out of range raises std::out_of_range
    int IndexOf(const QVariant& value) const; // the first equal item, -1 for none
    int Count() const { return static_cast<int>(m_items.size()); }
    void Clear();
    // Makes room for `count` items, so that filling up to that many grows nothing.
    void Reserve(int count);

    const QVariant& operator[](int index) const; // out of range raises std::out_of_range
    const QVariant& Items(int index) const { return (*this)[index]; }
    const QVariantList& ToList() const { return m_items; }

private:
    static constexpr int kEmpty = -1;

    void CheckIndex(int index) const;
    void RebuildIndex() const;
    // Makes a table of at least minimumSlots slots (a power of two) holding every item.
    void Reindex(std::size_t minimumSlots) const;
    void Insert(int index) const;
    void Unindex(int index) const;
    std::size_t Mask() const { return m_slots.size() - 1; }

    QVariantList m_items;
    std::vector<std::size_t> m_hashes; // VarValueHash of each item, by index
    // Item indexes by hash, linear probing; kEmpty marks a free slot. The size is a power of two
    // at least twice the item count.
    mutable std::vector<int> m_slots;
    mutable bool m_indexStale = false;
};
