/*
 * Bounds and clears the rate items stored under issued numbers that no setting uses yet; both
 * functions find these items by matching rate_item.setting_id to issued_number.number.
 */
#include "methods/TemporaryRates.h"

#include "methods/CallContext.h"
#include "methods/DateText.h"
#include "methods/MethodError.h"
#include "store/Database.h"

namespace server::TemporaryRates {

// The items must go before the numbers, because the first DELETE finds them through issued_number;
// in the other order they would stay behind.
void removeExpired(const CallContext& context) {
    // issued_number holds only the numbers no setting uses yet (a new setting takes its over).
    const QString cutoff = DateText::timestampToSql(context.now.addSecs(-qint64(kKeptHours) * 3600));
    context.db
        .prepare("DELETE FROM rate_item WHERE setting_id IN (SELECT number FROM issued_number WHERE "
                 "issued_at < ?)")
        .bind(1, cutoff)
        .run();
    context.db.prepare("DELETE FROM issued_number WHERE issued_at < ?").bind(1, cutoff).run();
}

void requireRoom(const CallContext& context, int adding) {
    if (adding <= 0)
        return;
    store::Statement query = context.db.prepare("SELECT COUNT(*) FROM rate_item r JOIN issued_number n ON "
                                                "n.number = r.setting_id WHERE n.operator_id = ?");
    query.bind(1, context.operatorId);
    const std::int64_t held = query.step() ? query.integer(0) : 0;
    // Reaching the bound exactly is allowed: with 990 held, adding 10 passes and adding 11 is
    // refused.
    if (held + adding > kMaxPerOperator)
        throw MethodError(ErrorCode::NotAllowed,
                          QStringLiteral("尚未保存的设置下的存款利率条目已达上限（每个操作员%1条），"
                                         "请先保存或取消正在新增、复制的设置")
                              .arg(kMaxPerOperator));
}

} // namespace server::TemporaryRates
