/*
 * Keeps a running total of heap bytes and its high-water mark by replacing the allocation
 * functions. Each new block is added after glibc returns it, and a block is subtracted before it
 * is freed, because its size can be read only while it is alive. Both totals are atomics, since
 * any thread may allocate, and the heap functions just read or reset them.
 */
#include "recordset/HeapCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <malloc.h>

// The program's own malloc family, forwarding to glibc's and counting usable sizes; the dynamic
// linker binds every library's allocations here, Qt's and the C++ runtime's included.
extern "C" {
void* __libc_malloc(std::size_t size);
void __libc_free(void* pointer);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<std::int64_t> held{0};
std::atomic<std::int64_t> highest{0};

void count(void* pointer) {
    if (!pointer)
        return;
    const std::int64_t now =
        held.fetch_add(std::int64_t(malloc_usable_size(pointer))) + std::int64_t(malloc_usable_size(pointer));
    // A failed exchange reloads top, so the loop ends once this thread's value is stored or
    // another thread has recorded one at least as high.
    std::int64_t top = highest.load();
    while (now > top && !highest.compare_exchange_weak(top, now)) {
    }
}

void uncount(void* pointer) {
    if (pointer)
        held.fetch_sub(std::int64_t(malloc_usable_size(pointer)));
}

} // namespace

namespace heap {

std::int64_t current() {
    return held.load();
}

std::int64_t peak() {
    return highest.load();
}

void resetPeak() {
    highest.store(held.load());
}

} // namespace heap

extern "C" {

void* malloc(std::size_t size) {
    void* pointer = __libc_malloc(size);
    count(pointer);
    return pointer;
}

void free(void* pointer) {
    uncount(pointer);
    __libc_free(pointer);
}

void* calloc(std::size_t count_, std::size_t size) {
    void* pointer = __libc_calloc(count_, size);
    count(pointer);
    return pointer;
}

void* realloc(void* pointer, std::size_t size) {
    // Read now, because the old block may be gone after the call. With size 0 glibc frees it and
    // returns null, so the old size is subtracted and nothing is added.
    const std::int64_t before = pointer ? std::int64_t(malloc_usable_size(pointer)) : 0;
    void* moved = __libc_realloc(pointer, size);
    if (!moved && size != 0)
        return nullptr; // the old block stays, still counted
    held.fetch_sub(before);
    count(moved);
    return moved;
}

void* memalign(std::size_t alignment, std::size_t size) {
    void* pointer = __libc_memalign(alignment, size);
    count(pointer);
    return pointer;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    // Counted inside memalign; counting here too would double it.
    return memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* pointer = memalign(alignment, size);
    if (!pointer)
        return ENOMEM;
    *out = pointer;
    return 0;
}

} // extern "C"
