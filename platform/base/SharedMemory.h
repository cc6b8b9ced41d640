#pragma once

#include <QString>
#include <cstddef>

// A named block of memory shared between processes and between libraries of one process
// (POSIX shared memory: shm_open, ftruncate, mmap).
//
// Lifetime follows a named file mapping: the block lives while any holder has it open, in this
// process or another, and disappears when the last holder closes it. Every holder keeps a shared
// flock on its descriptor; on Close a holder that can upgrade to an exclusive lock is the last one
// and removes the name (shm_unlink). A holder that crashed leaves no lock behind, so the next last
// closer still removes the name; a block whose every holder crashed stays until it is opened and
// closed once more. An opener that raced with the last closer notices that the name no longer
// names its block and opens (or creates) it afresh.
//
// Failures return false and leave the system error in LastError()/LastErrorText().
class SharedMemory {
public:
    // `name` may be given with or without the leading "/" of POSIX names.
    explicit SharedMemory(const QString& name);
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Opens an existing block; false with ENOENT when there is none.
    bool Open();
    // Creates a new block of `size` zero bytes; false with EEXIST when the name is taken.
    bool Create(std::size_t size);
    // Opens the block, creating it with `size` bytes when there is none.
    bool OpenOrCreate(std::size_t size);

    // Maps `size` bytes read-write (0: the whole block). A block smaller than `size` is grown
    // with zero bytes first, so an opener never maps past the end of a block still being created.
    bool Map(std::size_t size = 0);
    void Unmap();
    // Unmaps, then closes; removes the name when this was the last holder.
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    bool IsMapped() const { return m_data != nullptr; }
    void* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    // True when this holder's Create made the block (false after Open found it).
    bool Created() const { return m_created; }
    const QString& Name() const { return m_name; }

    int LastError() const { return m_error; }
    QString LastErrorText() const; // the system's text for LastError(), empty when none

private:
    enum class Attach { Done, Failed, Stale };

    Attach AttachDescriptor(int fd);
    bool NameStillMatches(int fd) const;
    bool Fail(int error);
    void ReleaseDescriptor();

    QString m_name;
    QByteArray m_posixName;
    int m_fd = -1;
    void* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_created = false;
    int m_error = 0;
};
