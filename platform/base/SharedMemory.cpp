#include "base/SharedMemory.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Races with a last closer are rare; a few rounds settle them.
constexpr int kAttachRounds = 8;

int LockRetryingOnSignal(int fd, int operation) {
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

SharedMemory::SharedMemory(const QString& name)
    : m_name(name)
    , m_posixName((name.startsWith(QLatin1Char('/')) ? name : QLatin1Char('/') + name).toUtf8()) {}

SharedMemory::~SharedMemory() {
    Close();
}

QString SharedMemory::LastErrorText() const {
    if (m_error == 0)
        return {};
    return QString::fromStdString(std::system_category().message(m_error));
}

bool SharedMemory::Fail(int error) {
    m_error = error;
    return false;
}

bool SharedMemory::NameStillMatches(int fd) const {
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0)
        return false;
    const int probe = ::shm_open(m_posixName.constData(), O_RDONLY, 0);
    if (probe < 0)
        return false;
    const bool same =
        ::fstat(probe, &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    ::close(probe);
    return same;
}

// Takes the holder's shared lock and checks that the name was not removed meanwhile by a last
// closer (which would leave us holding a block nobody else can find).
SharedMemory::Attach SharedMemory::AttachDescriptor(int fd) {
    if (LockRetryingOnSignal(fd, LOCK_SH) != 0) {
        const int error = errno;
        ::close(fd);
        Fail(error);
        return Attach::Failed;
    }
    if (!NameStillMatches(fd)) {
        ::close(fd);
        return Attach::Stale;
    }
    m_fd = fd;
    return Attach::Done;
}

bool SharedMemory::Open() {
    m_error = 0;
    if (IsOpen())
        return true;
    for (int round = 0; round < kAttachRounds; ++round) {
        const int fd = ::shm_open(m_posixName.constData(), O_RDWR, 0);
        if (fd < 0)
            return Fail(errno);
        switch (AttachDescriptor(fd)) {
        case Attach::Done:
            m_created = false;
            return true;
        case Attach::Failed:
            return false;
        case Attach::Stale:
            break;
        }
    }
    return Fail(ENOENT);
}

bool SharedMemory::Create(std::size_t size) {
    m_error = 0;
    if (IsOpen())
        return Fail(EBUSY);
    for (int round = 0; round < kAttachRounds; ++round) {
        // Owner-only access, as a mapping made without a security descriptor.
        const int fd = ::shm_open(m_posixName.constData(), O_RDWR | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
        if (fd < 0)
            return Fail(errno);
        const Attach attach = AttachDescriptor(fd);
        if (attach == Attach::Failed) {
            ::shm_unlink(m_posixName.constData());
            return false;
        }
        if (attach == Attach::Stale)
            continue;
        if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0) {
            const int error = errno;
            ::shm_unlink(m_posixName.constData());
            ReleaseDescriptor();
            return Fail(error);
        }
        m_created = true;
        return true;
    }
    return Fail(EEXIST);
}

bool SharedMemory::OpenOrCreate(std::size_t size) {
    m_error = 0;
    for (int round = 0; round < kAttachRounds; ++round) {
        if (Open())
            return true;
        if (m_error != ENOENT)
            return false;
        if (Create(size))
            return true;
        if (m_error != EEXIST)
            return false;
    }
    return false;
}

bool SharedMemory::Map(std::size_t size) {
    m_error = 0;
    if (!IsOpen())
        return Fail(EBADF);
    Unmap();
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        return Fail(errno);
    const auto current = static_cast<std::size_t>(info.st_size);
    if (size == 0)
        size = current;
    if (size == 0)
        return Fail(EINVAL);
    // Grow only: shrinking would cut off another holder's mapping.
    if (current < size && ::ftruncate(m_fd, static_cast<off_t>(size)) != 0)
        return Fail(errno);
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (address == MAP_FAILED)
        return Fail(errno);
    m_data = address;
    m_size = size;
    return true;
}

void SharedMemory::Unmap() {
    if (m_data == nullptr)
        return;
    ::munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
}

void SharedMemory::ReleaseDescriptor() {
    ::close(m_fd);
    m_fd = -1;
    m_created = false;
}

void SharedMemory::Close() {
    Unmap();
    if (!IsOpen())
        return;
    // Only the last holder gets the exclusive lock; while it holds it nobody else can attach,
    // so the name it checked is still its own when it removes it.
    if (LockRetryingOnSignal(m_fd, LOCK_EX | LOCK_NB) == 0 && NameStillMatches(m_fd))
        ::shm_unlink(m_posixName.constData());
    ReleaseDescriptor();
}
