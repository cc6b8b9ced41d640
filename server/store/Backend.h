#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <string_view>

namespace server::store {

// What one database engine gives the store: a prepared statement with positional parameters
// (numbered from 1) and columns (numbered from 0). Every method throws SqlError on failure.
class StatementBackend {
public:
    virtual ~StatementBackend() = default;
    virtual void bindInteger(int index, std::int64_t value) = 0;
    virtual void bindText(int index, QStringView value) = 0;
    virtual void bindNull(int index) = 0;
    virtual bool step() = 0;
    virtual void reset() = 0;
    virtual bool isNull(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    // The column's text as UTF-8; a null view for NULL. Valid until the next step or reset.
    virtual QByteArrayView utf8(int column) const = 0;
};

// One connection of one engine. The SQL is the store's: standard SQL with "?" placeholders.
class ConnectionBackend {
public:
    enum class TransactionMode { Read, Write };

    virtual ~ConnectionBackend() = default;
    virtual void exec(std::string_view sql) = 0;
    virtual std::unique_ptr<StatementBackend> prepare(std::string_view sql) = 0;
    virtual int changes() const = 0;
    // A write transaction excludes every other writer of the database from its start, so that
    // what it read stays true until it commits; a read transaction sees one consistent state.
    virtual void begin(TransactionMode mode) = 0;
    // The connection still answers (a lost server connection does not).
    virtual bool isUsable() = 0;
};

} // namespace server::store
