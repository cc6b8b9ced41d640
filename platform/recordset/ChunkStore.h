#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace data {

// Append-only arena for sequences of T (the characters of texts, the bytes of binaries). Sequences are
// packed into chunks that grow up to 64K elements, so a million short texts cost their characters plus
// an 8-byte reference each, and nothing is ever copied when the store grows.
template <class T> class ChunkStore {
public:
    // chunk index (24 bits) | offset in the chunk (16 bits) | length (24 bits, all ones: the whole chunk)
    using Ref = std::uint64_t;

    Ref add(const T* data, std::size_t length) {
        return addFilled(length, [&](T* out) { return std::copy(data, data + length, out); });
    }

    // Appends what `fill` writes at the pointer it is given (at most maxLength elements; it returns the
    // end of what it wrote): a caller converts straight into the store (UTF-8 into UTF-16) without a
    // scratch copy. Room for maxLength is taken, only what is written is used.
    template <class Fill> Ref addFilled(std::size_t maxLength, Fill fill) {
        if (maxLength == 0)
            return 0;
        Chunk& chunk = roomFor(maxLength);
        T* const start = chunk.data.get() + chunk.used;
        const auto length = std::size_t(fill(start) - start);
        if (length == 0)
            return 0;
        if (chunk.dedicated && length < chunk.capacity)
            shrink(chunk, length); // a long text keeps no unused room
        const std::size_t offset = chunk.used;
        chunk.used += length;
        return pack(m_chunks.size() - 1, offset, std::min<std::size_t>(length, lengthMask));
    }

    const T* data(Ref ref) const {
        if ((ref & lengthMask) == 0)
            return &empty;
        return m_chunks[ref >> 40].data.get() + ((ref >> 24) & 0xFFFF);
    }

    std::size_t length(Ref ref) const {
        const std::size_t length = ref & lengthMask;
        return length == lengthMask ? m_chunks[ref >> 40].used : length;
    }

private:
    static constexpr std::size_t maxChunk = 65536;
    static constexpr std::size_t firstChunk = 256;
    static constexpr std::uint64_t lengthMask = 0xFFFFFF;
    static constexpr T empty{};

    struct Chunk {
        std::unique_ptr<T[]> data;
        std::size_t capacity = 0;
        std::size_t used = 0;
        bool dedicated = false;
    };

    static Ref pack(std::size_t chunk, std::size_t offset, std::size_t length) {
        return (Ref(chunk) << 40) | (Ref(offset) << 24) | Ref(length);
    }

    std::size_t nextCapacity() const {
        if (m_chunks.empty())
            return firstChunk;
        return std::min(maxChunk, std::max(firstChunk, m_regularCapacity * 2));
    }

    void newChunk(std::size_t capacity, bool dedicated) {
        Chunk chunk;
        chunk.data.reset(new T[capacity]);
        chunk.capacity = capacity;
        chunk.dedicated = dedicated;
        if (!dedicated)
            m_regularCapacity = capacity;
        m_chunks.push_back(std::move(chunk));
    }

    static void shrink(Chunk& chunk, std::size_t capacity) {
        std::unique_ptr<T[]> data(new T[capacity]);
        std::copy(chunk.data.get(), chunk.data.get() + capacity, data.get());
        chunk.data = std::move(data);
        chunk.capacity = capacity;
    }

    // The chunk that takes a sequence of this length: long ones get a chunk of their own.
    Chunk& roomFor(std::size_t length) {
        if (length > maxChunk / 4)
            newChunk(length, true);
        else if (m_chunks.empty() || m_chunks.back().dedicated ||
                 m_chunks.back().capacity - m_chunks.back().used < length)
            newChunk(std::max(length, nextCapacity()), false);
        return m_chunks.back();
    }

    std::vector<Chunk> m_chunks;
    std::size_t m_regularCapacity = 0;
};

} // namespace data
