/*
 * Holds the table of callable methods and takes each call through the same steps. The constructor
 * lets the method groups register their handlers; the public call variants differ only in how the
 * parameter text is decoded and where the origin comes from, and all end in run. There the method
 * is looked up, the parameters are read, a transaction is opened, the operator is checked and the
 * handler runs. A standard exception from these steps becomes an answer, and a write is audited
 * whether it succeeds or is refused.
 */
#include "methods/Dispatcher.h"

#include "methods/AuditTrail.h"
#include "methods/CallContext.h"
#include "methods/CallFailure.h"
#include "methods/CallOrigin.h"
#include "methods/CopyMethods.h"
#include "methods/Grants.h"
#include "methods/HistoryMethods.h"
#include "methods/HostMethods.h"
#include "methods/LookupMethods.h"
#include "methods/MethodError.h"
#include "methods/Params.h"
#include "methods/PendingTasks.h"
#include "methods/RateMethods.h"
#include "methods/SettingQueries.h"
#include "methods/SettingWrites.h"
#include "rowsetxml/RowsetXml.h"
#include "store/Database.h"
#include "store/SqlError.h"
#include "store/Transaction.h"

namespace server {

Dispatcher::Dispatcher() {
    SettingQueries::registerAll(*this);
    SettingWrites::registerAll(*this);
    RateMethods::registerAll(*this);
    CopyMethods::registerAll(*this);
    LookupMethods::registerAll(*this);
    HostMethods::registerAll(*this);
    HistoryMethods::registerAll(*this);
    PendingTasks::registerAll(*this);
}

void Dispatcher::add(const QString& name, Access access, MethodHandler handler) {
    m_entries.push_back(Entry{name, access, handler});
}

// A linear scan in order of registration, so the first entry wins if a name was added twice. The
// pointer refers into m_entries and is valid only until the next add.
const Dispatcher::Entry* Dispatcher::find(QStringView name) const {
    for (const Entry& entry : m_entries)
        if (entry.name.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

bool Dispatcher::writes(QStringView method) const {
    // Trimmed as in run, so that both resolve a name alike.
    const Entry* entry = find(method.trimmed());
    return entry && entry->access == Access::Write;
}

CallResult Dispatcher::call(store::Database& db, const CallOrigin& origin, const QDateTime& now,
                            QStringView method, QStringView paramText) const {
    // Parsing is handed over as a function so that it happens inside run's try block, where
    // unreadable parameters become a refusal.
    return run(db, origin, now, method, [paramText] { return Params::parse(paramText); });
}

CallResult Dispatcher::callUtf8(store::Database& db, const CallOrigin& origin, const QDateTime& now,
                                QStringView method, QByteArrayView paramText) const {
    return run(db, origin, now, method, [paramText] { return Params::parseUtf8(paramText); });
}

CallResult Dispatcher::call(store::Database& db, int operatorId, const QDateTime& now, QStringView method,
                            QStringView paramText) const {
    return call(db, CallOrigin{operatorId}, now, method, paramText);
}

CallResult Dispatcher::callUtf8(store::Database& db, int operatorId, const QDateTime& now, QStringView method,
                                QByteArrayView paramText) const {
    return callUtf8(db, CallOrigin{operatorId}, now, method, paramText);
}

template <typename ReadParams>
CallResult Dispatcher::run(store::Database& db, const CallOrigin& origin, const QDateTime& now,
                           QStringView method, const ReadParams& readParams) const {
    const Entry* entry = find(method.trimmed());
    if (!entry)
        return CallFailure::refusal(ErrorCode::UnknownMethod,
                                    QStringLiteral("未知的业务方法“%1”").arg(excerpt(method)));
    const bool write = entry->access == Access::Write;
    // The name comes from the entry, so the trail holds the registered spelling however the caller
    // wrote it.
    AuditTrail::Entry audit{now, origin.operatorId, origin.client, entry->name, {}, {}, 0};
    // A refused write is recorded after its transaction rolled back, in one of its own.
    const auto refused = [&](CallResult answer) {
        if (write) {
            audit.code = answer.code;
            AuditTrail::recordAlone(db, audit);
        }
        return answer;
    };
    try {
        const Params params = readParams();
        // Scoped to the try block: when a later step throws, the transaction is destroyed before a
        // catch clause runs, and refused can then open its own.
        store::Transaction transaction(db, write ? store::Transaction::Mode::Write
                                                 : store::Transaction::Mode::Read);
        // Done before the operator check, so that a refusal by that check or by the handler is
        // recorded with its subject.
        if (write)
            AuditTrail::setSubject(audit, db, params);
        const CallContext context{db, origin.operatorId, now};
        Grants::requireOperator(context);
        MethodResult result = entry->handler(context, params);
        if (write) {
            audit.code = result.code;
            // Recorded before the commit, in the same transaction as the change, so that both are
            // stored or neither is.
            AuditTrail::record(db, audit);
        }
        transaction.commit();
        CallResult answer{result.code, {}, {}};
        if (result.rows)
            answer.xml = data::RowsetXml::write(*result.rows);
        return answer;
    } catch (const MethodError& error) {
        return refused(CallFailure::of(error));
    } catch (const store::SqlError& error) {
        return refused(CallFailure::of(error));
    } catch (const std::exception&) {
        // A library's own text (English, of no use to an operator) stays out of the answer.
        return refused(
            CallFailure::refusal(ErrorCode::DatabaseError, QStringLiteral("业务方法执行失败，请稍后重试")));
    }
}

} // namespace server
