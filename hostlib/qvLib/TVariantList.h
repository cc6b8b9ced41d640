#pragma once

#include <QList>
#include <QVariant>
#include <cstddef>
#include <unordered_map>

// An ordered list of variants found by value (VarEquals: numbers by value, composite
// identities element by element). IndexOf is O(1) on average through a hash index, so filling a
// selection of a million identities stays linear. The index follows appends; deleting any item
// but the last marks it stale and the next IndexOf rebuilds it once (deleting many items in a row,
// as pruning does, costs one rebuild).
class TVariantList {
public:
    int Add(const QVariant& value); // appends; returns the new item's index
    void Delete(int index);         // removes one item; an index out of range raises std::out_of_range
    int IndexOf(const QVariant& value) const; // the first equal item, -1 for none
    int Count() const { return static_cast<int>(m_items.size()); }
    void Clear();

    const QVariant& operator[](int index) const; // out of range raises std::out_of_range
    const QVariant& Items(int index) const { return (*this)[index]; }
    const QVariantList& ToList() const { return m_items; }

private:
    void CheckIndex(int index) const;
    void RebuildIndex() const;

    QVariantList m_items;
    mutable std::unordered_multimap<std::size_t, int> m_index;
    mutable bool m_indexStale = false;
};
