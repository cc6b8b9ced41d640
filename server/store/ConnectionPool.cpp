/*
 * Lends connections to threads and takes them back when their Lease ends. m_mutex guards m_idle
 * and m_open; m_open counts idle, lent and still opening connections alike. Leases hold a
 * reference to the pool and must end before it does.
 */
#include "store/ConnectionPool.h"

#include "store/Database.h"

namespace server::store {

namespace {

// An SQLite database in memory belongs to its one connection.
bool isPrivateMemory(const QString& locator) {
    return locator == u":memory:" || locator == u"sqlite::memory:";
}

} // namespace

// A second connection to a memory database would see another, empty one, so capacity 8 becomes 1
// there.
ConnectionPool::ConnectionPool(const QString& locator, int capacity)
    : m_locator(locator)
    , m_capacity(isPrivateMemory(locator) ? 1 : std::max(1, capacity)) {
    m_idle.push_back(Database::open(locator));
    m_open = 1;
}

ConnectionPool::~ConnectionPool() = default;

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<Database> db)
    : m_pool(pool)
    , m_db(std::move(db)) {}

ConnectionPool::Lease::~Lease() {
    m_pool.release(std::move(m_db));
}

ConnectionPool::Lease ConnectionPool::acquire() {
    std::unique_lock lock(m_mutex);
    m_returned.wait(lock, [this] { return !m_idle.empty() || m_open < m_capacity; });
    if (!m_idle.empty()) {
        std::unique_ptr<Database> db = std::move(m_idle.back());
        m_idle.pop_back();
        return Lease(*this, std::move(db));
    }
    ++m_open; // counted before opening, so that no other caller opens one too many
    // Opening also runs the migrations and may take long; other threads can return connections
    // meanwhile.
    lock.unlock();
    try {
        return Lease(*this, Database::open(m_locator));
    } catch (...) {
        lock.lock();
        --m_open;
        // The freed place may serve a caller already waiting.
        m_returned.notify_one();
        throw;
    }
}

void ConnectionPool::release(std::unique_ptr<Database> db) {
    const bool usable = db->isUsable();
    if (!usable)
        db.reset(); // closed outside the lock
    {
        const std::lock_guard lock(m_mutex);
        if (usable)
            m_idle.push_back(std::move(db));
        else
            --m_open;
    }
    // Also after a closed connection, whose place a waiter may fill with a new one.
    m_returned.notify_one();
}

} // namespace server::store
