/*
 * Three business methods around copying a setting to other fund account sets: two read-only checks
 * and the copy itself. The checks answer 1 or refuse by throwing a MethodError that names what
 * stands in the way. The copy does not call them; it tests each target itself through
 * SettingDocument. Its writes all go through the call's database, so a refusal at a later target
 * relies on the call's transaction to take back the earlier ones.
 */
#include "methods/CopyMethods.h"

#include "methods/CallContext.h"
#include "methods/DateText.h"
#include "methods/Dispatcher.h"
#include "methods/Grants.h"
#include "methods/LedgerAccounts.h"
#include "methods/MethodError.h"
#include "methods/Params.h"
#include "methods/PublicSequence.h"
#include "methods/RateStore.h"
#include "methods/SettingCycle.h"
#include "methods/SettingDocument.h"
#include "methods/SettingStore.h"
#include "store/Database.h"

#include <QSet>
#include <string>

namespace server::CopyMethods {

namespace {

// The return value of all three methods on success; negative values are kept for failures.
constexpr int kDone = 1;
constexpr int kMaxCheckedCodes = 1'000; // distinct codes one check may name
constexpr qsizetype kShownCodes = 10;   // missing codes a refusal names

// CheckAccount_YHCKJX: the target fund account set's ledger has every account named. Each code
// is looked up once; the refusal names the first few missing ones.
MethodResult checkAccounts(const CallContext& context, const Params& params) {
    const int target = params.int32(QStringLiteral("toztbh"));
    Grants::requireAccess(context, target);
    QStringList codes;
    QSet<QString> seen;
    // Shared by the four single parameters and the array items, so a code named in several of them
    // counts once. A parameter that is absent adds nothing.
    const auto take = [&](const std::optional<QString>& list) {
        for (const QString& code : LedgerAccounts::splitCodes(list.value_or(QString()))) {
            if (seen.contains(code))
                continue;
            // Tested after the repeat check: the 1000th distinct code is still accepted, the
            // 1001st is refused, and repeats never reach the limit.
            if (seen.size() == kMaxCheckedCodes)
                throw MethodError(ErrorCode::BadParameter,
                                  QStringLiteral("要检查的科目过多：超过%1个").arg(kMaxCheckedCodes));
            seen.insert(code);
            codes.append(code);
        }
    };
    for (const QString& name :
         {QStringLiteral("dzkm"), QStringLiteral("dfkm"), QStringLiteral("jfkm"), QStringLiteral("sdskm")})
        take(params.optionalText(name));
    for (const Params& item : params.children(QStringLiteral("array")))
        take(item.optionalText(QStringLiteral("dykm")));
    const QStringList missing = LedgerAccounts::missing(context.db, target, codes);
    if (missing.isEmpty())
        return {kDone, nullptr};
    QStringList shown;
    for (qsizetype i = 0; i < std::min<qsizetype>(missing.size(), kShownCodes); ++i)
        shown.append(excerpt(missing[i]));
    // Gives the total, not the remainder: with 12 missing codes the first 10 are listed, followed
    // by "等12个".
    const QString more =
        missing.size() > kShownCodes ? QStringLiteral("等%1个").arg(missing.size()) : QString();
    // The list and its suffix are filled in by one arg call, so a percent sign inside a code is
    // not taken for a placeholder.
    throw MethodError(
        ErrorCode::NotAllowed,
        QStringLiteral("账套%1的科目体系中没有以下科目：%2%3").arg(target).arg(shown.join(u','), more));
}

// CheckDykm_Date_YHCKJX: no setting of the target (other than the source itself, and not void)
// uses the corresponding account over a period that meets [d_begin, d_end].
MethodResult checkPeriod(const CallContext& context, const Params& params) {
    const SettingKey source{params.int32(QStringLiteral("fromzt")), params.integer(QStringLiteral("fromid"))};
    const int target = params.int32(QStringLiteral("toztbh"));
    const QString code = params.text(QStringLiteral("vc_dykm")).trimmed();
    const QDate begin = params.date(QStringLiteral("d_begin"));
    const std::optional<QDate> end = params.optionalDate(QStringLiteral("d_end"));
    Grants::requireAccess(context, target);
    // Without an account there is nothing to collide with, but access to the target has been
    // required by then.
    if (code.isEmpty())
        return {kDone, nullptr};

    // Two periods meet when each begins no later than the other ends, both ends included: asked
    // for days 10 to 20, a version of days 20 to 30 meets and one of days 21 to 30 does not. A
    // missing end is open, so without d_end the upper condition is left out. All versions of a
    // setting are compared, and the exclusion of the source matters only when the target is the
    // source's own set.
    store::Statement query = context.db.prepare(
        std::string("SELECT v.bh, v.corresponding_accounts, v.begin_date, v.end_date FROM accrual_setting s "
                    "JOIN setting_version v ON v.ztbh = s.ztbh AND v.bh = s.bh "
                    "WHERE s.ztbh = ? AND s.state <> 5 AND NOT (s.ztbh = ? AND s.bh = ?) "
                    "AND (v.end_date IS NULL OR v.end_date >= ?)") +
        (end ? " AND v.begin_date <= ?" : "") + " ORDER BY v.bh");
    query.bind(1, target).bind(2, source.ztbh).bind(3, source.bh).bind(4, DateText::toSql(begin));
    // The fifth placeholder exists only when there is an end date, so this condition must match
    // the one that built the query.
    if (end)
        query.bind(5, DateText::toSql(*end));
    while (query.step()) {
        // The column holds a list of codes, so it is split here and compared by whole code: 1002
        // does not match 100201.
        if (!LedgerAccounts::splitCodes(query.text(1)).contains(code))
            continue;
        const QString until = query.isNull(3) ? QStringLiteral("长期") : query.text(3);
        // Stops at the first collision, which the ordering makes the one with the lowest number.
        throw MethodError(ErrorCode::Conflict,
                          QStringLiteral("账套%1中对应科目“%2”在%3至%4期间已有存款计息设置（编号%5）")
                              .arg(target)
                              .arg(excerpt(code), query.text(2), until)
                              .arg(query.integer(0)));
    }
    return {kDone, nullptr};
}

// The targets in the order given, each once; a repeated target would otherwise receive two copies
// under different numbers.
QList<int> targetsOf(const Params& params) {
    QList<int> targets;
    QSet<int> seen;
    for (const Params& item : params.children(QStringLiteral("ZtLst"))) {
        const int target = item.int32(QStringLiteral("toztbh"));
        if (!seen.contains(target)) {
            seen.insert(target);
            targets.append(target);
        }
    }
    return targets;
}

// MultiAccountCopy_YHCKJX: the setting, as the service's own parameter shows it, and its rate
// items, into every target under a new number: all targets or none.
MethodResult copy(const CallContext& context, const Params& params) {
    const SettingKey sourceKey{params.int32(QStringLiteral("fromzt")),
                               params.integer(QStringLiteral("fromid"))};
    const QList<int> targets = targetsOf(params);
    Grants::requireAccess(context, sourceKey.ztbh);
    const SettingHeader source = SettingStore::require(context.db, sourceKey);
    const VerificationPolicy policy = VerificationPolicy::read(context.db);
    // With verification switched off any state may be copied; with it on, only these three.
    if (policy.enabled() && source.state != SettingState::Verified && source.state != SettingState::Added &&
        source.state != SettingState::Modified)
        throw MethodError(ErrorCode::NotAllowed,
                          QStringLiteral("该记录状态为“%1”，不能复制").arg(SettingState::text(source.state)));
    // Loaded once before the loop, so every target receives the same values. The slot depends on
    // the verification policy as well as on the source's state.
    const SettingValues values =
        SettingStore::loadValues(context.db, sourceKey, source.workingSlot(policy.enabled())).value();

    const SettingCycle cycle(context, policy);
    for (const int target : targets) {
        // Only the two checks are wrapped, to put the target's number before the message while
        // keeping the error code. Reading the source needs access alone, but each target needs the
        // modify right.
        try {
            Grants::requireRight(context, target, Grants::Modify);
            SettingDocument::checkAgainstFund(context, target, values);
        } catch (const MethodError& error) {
            throw MethodError(error.code(),
                              QStringLiteral("复制到账套%1失败：%2").arg(target).arg(error.message()));
        }
        // Drawn once the target has passed its checks, and anew for each target.
        const SettingKey copyKey{target, PublicSequence::next(context)};
        cycle.add(copyKey, values);
        // The rate items come from the slot the source names for its rates, and go into the stored
        // slot of the new setting whichever slot that was.
        RateStore::copy(context.db, sourceKey.bh, source.rateSlot(), copyKey.bh, Slot::Stored);
    }
    return {kDone, nullptr};
}

} // namespace

// Declares the access of each method to the dispatcher; only the copy changes data.
void registerAll(Dispatcher& dispatcher) {
    dispatcher.add(QStringLiteral("CheckAccount_YHCKJX"), Dispatcher::Access::Read, checkAccounts);
    dispatcher.add(QStringLiteral("CheckDykm_Date_YHCKJX"), Dispatcher::Access::Read, checkPeriod);
    dispatcher.add(QStringLiteral("MultiAccountCopy_YHCKJX"), Dispatcher::Access::Write, copy);
}

} // namespace server::CopyMethods
