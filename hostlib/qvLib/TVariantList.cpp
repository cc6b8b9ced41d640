#include "TVariantList.h"

#include "VariantHash.h"
#include "Variants.h"

#include <stdexcept>

int TVariantList::Add(const QVariant& value) {
    const int index = Count();
    m_items.append(value);
    if (!m_indexStale)
        m_index.emplace(VarValueHash(value), index);
    return index;
}

void TVariantList::Delete(int index) {
    CheckIndex(index);
    if (index == Count() - 1 && !m_indexStale) {
        auto [first, last] = m_index.equal_range(VarValueHash(m_items[index]));
        for (auto entry = first; entry != last; ++entry)
            if (entry->second == index) {
                m_index.erase(entry);
                break;
            }
    } else {
        m_indexStale = true;
    }
    m_items.removeAt(index);
}

int TVariantList::IndexOf(const QVariant& value) const {
    if (m_indexStale)
        RebuildIndex();
    int found = -1;
    auto [first, last] = m_index.equal_range(VarValueHash(value));
    for (auto entry = first; entry != last; ++entry)
        if ((found < 0 || entry->second < found) && VarEquals(m_items[entry->second], value))
            found = entry->second;
    return found;
}

void TVariantList::Clear() {
    m_items.clear();
    m_index.clear();
    m_indexStale = false;
}

const QVariant& TVariantList::operator[](int index) const {
    CheckIndex(index);
    return m_items[index];
}

void TVariantList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("TVariantList: list index out of bounds");
}

void TVariantList::RebuildIndex() const {
    m_index.clear();
    m_index.reserve(m_items.size());
    for (int i = 0; i < Count(); ++i)
        m_index.emplace(VarValueHash(m_items[i]), i);
    m_indexStale = false;
}
