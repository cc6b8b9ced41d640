#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace data {

// Counts of 0/1 entries with O(log n) update, prefix count and "k-th set entry" (binary indexed tree).
// A view uses it to turn positions into order indices once some of its rows are deleted.
class Fenwick {
public:
    // Builds over `count` entries in O(n); isSet(i) gives entry i.
    template <class IsSet> void build(std::size_t count, IsSet isSet) {
        m_tree.assign(count + 1, 0);
        for (std::size_t i = 1; i <= count; ++i) {
            m_tree[i] += isSet(i - 1) ? 1 : 0;
            const std::size_t parent = i + (i & (~i + 1));
            if (parent <= count)
                m_tree[parent] += m_tree[i];
        }
    }

    std::size_t size() const { return m_tree.empty() ? 0 : m_tree.size() - 1; }

    void pushBack(bool set) {
        if (m_tree.empty())
            m_tree.push_back(0);
        const std::size_t i = m_tree.size();
        const std::size_t low = i & (~i + 1);
        m_tree.push_back(std::int32_t((set ? 1 : 0) + prefix(i - 1) - prefix(i - low)));
    }

    void add(std::size_t index, int delta) {
        for (std::size_t i = index + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] += delta;
    }

    // Number of set entries among the first `count`.
    std::int64_t prefix(std::size_t count) const {
        std::int64_t sum = 0;
        for (std::size_t i = count; i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }

    // Index of the set entry with k set entries before it; size() when there is none.
    std::size_t findKth(std::int64_t k) const {
        const std::size_t n = size();
        if (k < 0 || n == 0)
            return n;
        std::size_t index = 0;
        for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
            const std::size_t next = index + step;
            if (next <= n && m_tree[next] <= k) {
                index = next;
                k -= m_tree[next];
            }
        }
        return index; // 0-based: entries [0, index) hold exactly k set entries
    }

private:
    std::vector<std::int32_t> m_tree; // 1-based
};

} // namespace data
