/*
 * Keeps three structures in step: the items, their hashes by position, and a table of positions
 * probed by hash. Add and Delete update the table while that is cheap, or leave it stale. IndexOf,
 * the only reader of the table, rebuilds a stale one first, which is why the index members are
 * mutable.
 */
#include "qvLib/TVariantList.h"

#include "base/Variants.h"
#include "qvLib/VariantHash.h"

#include <stdexcept>

int TVariantList::Add(const QVariant& value) {
    const int index = Count();
    m_items.append(value);
    m_hashes.push_back(VarValueHash(value));
    if (!m_indexStale) {
        // Reindex also enters the new item, already appended above. The ninth item needs 18 slots,
        // more than 16, so 36 are asked for and 64 made.
        if (std::size_t(m_items.size()) * 2 > m_slots.size())
            Reindex(std::size_t(m_items.size()) * 4); // doubling keeps appends amortised O(1)
        else
            Insert(index);
    }
    return index;
}

void TVariantList::Delete(int index) {
    CheckIndex(index);
    // Removing the last item shifts no other position. Unindex has to run before the erase below,
    // as it reads the item's hash.
    if (index == Count() - 1 && !m_indexStale)
        Unindex(index);
    else
        m_indexStale = true;
    m_items.removeAt(index);
    m_hashes.erase(m_hashes.begin() + index);
}

int TVariantList::IndexOf(const QVariant& value) const {
    // An empty list may have no slots at all, and Mask() would then wrap around to a huge value.
    if (m_items.isEmpty())
        return -1;
    if (m_indexStale)
        RebuildIndex();
    const std::size_t hash = VarValueHash(value);
    // Items enter the table in index order, so the first equal one on the probe path is the first.
    for (std::size_t slot = hash & Mask();; slot = (slot + 1) & Mask()) {
        const int index = m_slots[slot];
        if (index == kEmpty)
            return -1;
        // Comparing the stored hashes first spares most VarEquals calls on colliding entries.
        if (m_hashes[std::size_t(index)] == hash && VarEquals(m_items[index], value))
            return index;
    }
}

void TVariantList::Clear() {
    m_items.clear();
    m_hashes.clear();
    m_slots.clear();
    // An empty table matches an empty list, so nothing is stale; the next Add finds no slots and
    // builds them.
    m_indexStale = false;
}

void TVariantList::Reserve(int count) {
    if (count <= Count())
        return;
    m_items.reserve(count);
    m_hashes.reserve(std::size_t(count));
    if (!m_indexStale && m_slots.size() < std::size_t(count) * 2)
        Reindex(std::size_t(count) * 2);
}

const QVariant& TVariantList::operator[](int index) const {
    CheckIndex(index);
    return m_items[index];
}

void TVariantList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("TVariantList: list index out of bounds");
}

// Needs at least one free slot, or the probe would not end; the callers size the table first.
void TVariantList::Insert(int index) const {
    std::size_t slot = m_hashes[std::size_t(index)] & Mask();
    while (m_slots[slot] != kEmpty)
        slot = (slot + 1) & Mask();
    m_slots[slot] = index;
}

// Removes an item's slot, moving later entries of its probe run back so that no run breaks.
void TVariantList::Unindex(int index) const {
    std::size_t hole = m_hashes[std::size_t(index)] & Mask();
    while (m_slots[hole] != index)
        hole = (hole + 1) & Mask();
    m_slots[hole] = kEmpty;
    for (std::size_t slot = (hole + 1) & Mask(); m_slots[slot] != kEmpty; slot = (slot + 1) & Mask()) {
        // With 16 slots, a hole at 14 and an entry in slot 1, a home of 15 lies between and the
        // entry stays; a home of 14 does not, so it moves to 14.
        const std::size_t home = m_hashes[std::size_t(m_slots[slot])] & Mask();
        // The entry may move into the hole unless its home lies cyclically in (hole, slot].
        const bool homeBetween = hole <= slot ? (home > hole && home <= slot) : (home > hole || home <= slot);
        if (!homeBetween) {
            m_slots[hole] = m_slots[slot];
            m_slots[slot] = kEmpty;
            hole = slot;
        }
    }
}

void TVariantList::Reindex(std::size_t minimumSlots) const {
    // Doubling from 16 keeps the size a power of two, which Mask() relies on to wrap a probe.
    std::size_t size = 16;
    while (size < minimumSlots)
        size *= 2;
    m_slots.assign(size, kEmpty);
    for (int i = 0; i < Count(); ++i)
        Insert(i);
}

void TVariantList::RebuildIndex() const {
    Reindex(std::size_t(m_items.size()) * 2);
    m_indexStale = false;
}
