#include "methods/AuditTrail.h"

#include "methods/DateText.h"
#include "methods/Params.h"
#include "store/Database.h"
#include "store/SqlError.h"
#include "store/Transaction.h"

namespace server::AuditTrail {

namespace {

std::optional<std::int64_t> numberIn(const Params& params, const QString& name) {
    const std::optional<QString> text = params.optionalText(name);
    bool ok = false;
    const qlonglong value = text ? text->trimmed().toLongLong(&ok) : 0;
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

// The first of the attributes the writes name a setting by that the parameters hold.
std::optional<std::int64_t> firstNumber(const Params& params, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (const std::optional<std::int64_t> value = numberIn(params, QString::fromLatin1(name)))
            return value;
    return std::nullopt;
}

std::optional<int> fundOfNumber(store::Database& db, std::int64_t bh) {
    store::Statement query = db.prepare("SELECT ztbh FROM accrual_setting WHERE bh = ?");
    query.bind(1, bh);
    return query.step() ? std::optional<int>(int(query.integer(0))) : std::nullopt;
}

} // namespace

void setSubject(Entry& entry, store::Database& db, const Params& params) {
    // Settings by bh and ztbh; rate items by the setting's number (id, ID); a copy of rate items
    // by its new number (ItemID), a copy to other fund account sets by its source (fromid, fromzt).
    entry.bh = firstNumber(params, {"bh", "id", "ItemID", "fromid"});
    const std::optional<std::int64_t> ztbh = firstNumber(params, {"ztbh", "fromzt"});
    if (ztbh && *ztbh >= std::numeric_limits<int>::min() && *ztbh <= std::numeric_limits<int>::max())
        entry.ztbh = int(*ztbh);
    else if (entry.bh)
        entry.ztbh = fundOfNumber(db, *entry.bh);
}

void record(store::Database& db, const Entry& entry) {
    // Writers are serialised, so the next number is free.
    store::Statement next = db.prepare("SELECT COALESCE(MAX(id), 0) + 1 FROM audit_entry");
    next.step();
    const std::int64_t id = next.integer(0);
    db.prepare("INSERT INTO audit_entry (id, at, operator_id, client_address, method, ztbh, bh, return_code) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, id)
        .bind(2, DateText::timestampToSql(entry.at))
        .bind(3, entry.operatorId)
        .bind(4, entry.client.left(64))
        .bind(5, entry.method)
        .bind(6, entry.ztbh)
        .bind(7, entry.bh)
        .bind(8, entry.code)
        .run();
}

void recordAlone(store::Database& db, const Entry& entry) {
    try {
        store::Transaction transaction(db, store::Transaction::Mode::Write);
        record(db, entry);
        transaction.commit();
    } catch (const store::SqlError&) {
    }
}

} // namespace server::AuditTrail
