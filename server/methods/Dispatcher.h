#pragma once

#include "methods/CallResult.h"
#include "methods/MethodResult.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <vector>

namespace server {

class Params;
struct CallContext;
struct CallOrigin;

namespace store {
class Database;
}

using MethodHandler = MethodResult (*)(const CallContext& context, const Params& params);

// The catalogue of business methods and the one way to call them. Method names are matched
// without regard to case (callers spell them as in the catalogue, but the names are meant as
// identifiers, not as case-sensitive texts). Each call runs in one transaction: a refusal or a
// database failure rolls back everything the call did.
class Dispatcher {
public:
    enum class Access { Read, Write };

    Dispatcher(); // the whole catalogue
    void add(const QString& name, Access access, MethodHandler handler);

    // The parameter text as UTF-16 (in process) or as UTF-8 bytes (network, command line).
    // Every write, and every refused write, goes into the audit trail with the call's origin.
    CallResult call(store::Database& db, const CallOrigin& origin, const QDateTime& now, QStringView method,
                    QStringView paramText) const;
    CallResult callUtf8(store::Database& db, const CallOrigin& origin, const QDateTime& now,
                        QStringView method, QByteArrayView paramText) const;
    // The same for a caller in this process (CallOrigin's "local").
    CallResult call(store::Database& db, int operatorId, const QDateTime& now, QStringView method,
                    QStringView paramText) const;
    CallResult callUtf8(store::Database& db, int operatorId, const QDateTime& now, QStringView method,
                        QByteArrayView paramText) const;
    // Whether a method of that name writes (false for an unknown one).
    bool writes(QStringView method) const;

private:
    struct Entry {
        QString name;
        Access access;
        MethodHandler handler;
    };
    const Entry* find(QStringView name) const;
    template <typename ReadParams>
    CallResult run(store::Database& db, const CallOrigin& origin, const QDateTime& now, QStringView method,
                   const ReadParams& readParams) const;
    std::vector<Entry> m_entries;
};

} // namespace server
