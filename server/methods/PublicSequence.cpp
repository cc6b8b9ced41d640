/*
 * Draws the next number from a counter row. The stored value is only a starting point: it is moved
 * past numbers already used or issued, then the row is advanced and the number logged. Because
 * that log is searched too, an issued number stays taken while its log row exists, even if no
 * setting uses it.
 */
#include "methods/PublicSequence.h"

#include "methods/CallContext.h"
#include "methods/DateText.h"
#include "methods/MethodError.h"
#include "store/Database.h"

namespace server::PublicSequence {

namespace {

bool inUse(store::Database& db, std::int64_t number) {
    store::Statement query = db.prepare(
        "SELECT 1 FROM accrual_setting WHERE bh = ? UNION ALL SELECT 1 FROM rate_item WHERE setting_id = ? "
        "UNION ALL SELECT 1 FROM issued_number WHERE number = ?");
    query.bind(1, number).bind(2, number).bind(3, number);
    return query.step();
}

} // namespace

std::int64_t next(const CallContext& context) {
    store::Database& db = context.db;
    store::Statement current = db.prepare("SELECT next_value FROM public_sequence WHERE name = ?");
    current.bind(1, QString::fromLatin1(kName));
    if (!current.step())
        throw MethodError(ErrorCode::DatabaseError, QStringLiteral("公共序列不存在，请检查数据库"));
    std::int64_t number = current.integer(0);
    // With next_value 100 and both 100 and 101 in use, the loop stops at 102 and the row then
    // keeps 103.
    while (inUse(db, number))
        ++number;
    db.prepare("UPDATE public_sequence SET next_value = ? WHERE name = ?")
        .bind(1, number + 1)
        .bind(2, QString::fromLatin1(kName))
        .run();
    db.prepare("INSERT INTO issued_number (number, operator_id, issued_at) VALUES (?, ?, ?)")
        .bind(1, number)
        .bind(2, context.operatorId)
        .bind(3, DateText::timestampToSql(context.now))
        .run();
    return number;
}

} // namespace server::PublicSequence
