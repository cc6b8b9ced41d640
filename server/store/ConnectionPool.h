#pragma once

#include <QString>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace server::store {

class Database;

// Connections to one database for callers on many threads: each call borrows one for its
// duration, so calls run side by side (readers beside readers and beside one writer; the
// engines order the writers). At most `capacity` connections are open; a caller beyond them
// waits for one to come back. A connection whose server went away is closed, not reused.
class ConnectionPool {
public:
    // Opens and migrates the first connection at once; throws SqlError when that fails.
    ConnectionPool(const QString& locator, int capacity);
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Database> db);
        ~Lease();
        Lease(Lease&&) = delete;
        Database& operator*() const { return *m_db; }
        Database* operator->() const { return m_db.get(); }

    private:
        ConnectionPool& m_pool;
        std::unique_ptr<Database> m_db;
    };

    // A connection for this thread until the lease ends; throws SqlError when a new one
    // cannot be opened.
    Lease acquire();

private:
    void release(std::unique_ptr<Database> db);

    QString m_locator;
    int m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<Database>> m_idle;
    int m_open = 0;
};

} // namespace server::store
