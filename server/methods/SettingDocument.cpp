/*
 * Turns the parameters of a save request into a key and a set of values, then tests those values
 * against one fund account set. readKey and readValues work from the parameters alone, while
 * checkAgainstFund needs the database and expects values in the form readValues leaves them, with
 * codes trimmed and corresponding accounts joined by commas. A check that fails here throws
 * BadParameter at once, so the caller learns of the first problem in reading order, not of all of
 * them.
 */
#include "methods/SettingDocument.h"

#include "methods/CallContext.h"
#include "methods/Dictionaries.h"
#include "methods/LedgerAccounts.h"
#include "methods/MethodError.h"
#include "methods/Params.h"
#include "methods/ResultBuilder.h"
#include "methods/ScaledNumber.h"
#include "methods/SystemParameters.h"
#include "store/Database.h"

#include <QSet>

namespace server::SettingDocument {

namespace {

// In units of 10^-6, and exclusive: "99.999999" becomes 99,999,999 and passes, "100" becomes
// 100,000,000 and is refused.
constexpr std::int64_t kRateLimitE6 = 100'000'000; // annual rates stay below 100 per hundred

[[noreturn]] void refuse(const QString& message) {
    throw MethodError(ErrorCode::BadParameter, message);
}

// Trimming serves only the test for blank text. The length test and the returned value keep outer
// spaces, so a caller that wants them gone trims the result itself, as readValues does for the
// account number.
QString requiredText(const Params& params, const QString& name, const QString& label, int maxLength) {
    const QString value = params.text(name);
    if (value.trimmed().isEmpty())
        refuse(QStringLiteral("%1不能为空").arg(label));
    if (value.size() > maxLength)
        refuse(QStringLiteral("%1不能超过%2个字符").arg(label).arg(maxLength));
    return value;
}

// A missing, an empty and a blank parameter all come back as nullopt. Codes are trimmed before
// they are measured, so outer spaces do not count towards the 50 characters.
std::optional<QString> optionalCode(const Params& params, const QString& name, const QString& label) {
    const QString value = params.optionalText(name).value_or(QString()).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    if (value.size() > 50)
        refuse(QStringLiteral("%1不能超过50个字符").arg(label));
    return value;
}

int boundedInteger(const Params& params, const QString& name, const QString& label, int low, int high) {
    const std::int64_t value = params.integer(name);
    // Compared at 64 bits before the cast; narrowed first, 4294967297 would turn into 1 and pass
    // as in range.
    if (value < low || value > high)
        refuse(QStringLiteral("%1必须在%2到%3之间").arg(label).arg(low).arg(high));
    return static_cast<int>(value);
}

std::int64_t annualRate(const Params& params) {
    const QString text = params.text(QStringLiteral("en_nll"));
    // A blank rate is accepted and means 0, unlike text that is no number, which is refused.
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<std::int64_t> value = ScaledNumber::parse(text, ResultBuilder::kRateScale);
    if (!value)
        refuse(QStringLiteral("年利率“%1”不是有效的数值（最多6位小数）").arg(excerpt(text)));
    if (*value < 0 || *value >= kRateLimitE6)
        refuse(QStringLiteral("年利率必须大于等于0且小于100"));
    return *value;
}

QString correspondingAccounts(const Params& params) {
    const QStringList codes = LedgerAccounts::splitCodes(params.text(QStringLiteral("vc_dykm")));
    if (codes.isEmpty())
        refuse(QStringLiteral("对应科目不能为空"));
    const QString joined = codes.join(u',');
    // The limit applies to the joined text, commas included: 45 codes of 10 characters take 450 +
    // 44 = 494 and fit, 50 such codes take 549 and do not.
    if (joined.size() > 500)
        refuse(QStringLiteral("对应科目不能超过500个字符"));
    QSet<QString> seen;
    for (const QString& code : codes) {
        if (seen.contains(code))
            refuse(QStringLiteral("对应科目“%1”重复").arg(excerpt(code)));
        seen.insert(code);
    }
    return joined;
}

void readRateType(const Params& params, SettingValues& values) {
    const QString rateType = params.text(QStringLiteral("l_lllb")).trimmed();
    // Compared as text, so that toInt below only ever meets "99" or "12" and needs no failure
    // check; "012" is refused.
    if (rateType != u"99" && rateType != u"12")
        refuse(QStringLiteral("利率类型“%1”无效，应为99（自定义利率）或12（按同业拆放利率）")
                   .arg(excerpt(rateType)));
    values.rateType = rateType.toInt();
    // A benchmark given with type 99 is kept as well, and checkAgainstFund then looks it up like
    // any other.
    values.benchmarkRate = optionalCode(params, QStringLiteral("vc_jzll"), QStringLiteral("基准利率"));
    if (values.rateType == 12 && !values.benchmarkRate)
        refuse(QStringLiteral("按同业拆放利率计息时基准利率不能为空"));
}

} // namespace

SettingKey readKey(const Params& params) {
    const std::int64_t bh = params.integer(QStringLiteral("bh"));
    if (bh <= 0)
        refuse(QStringLiteral("设置编号%1无效").arg(bh));
    return SettingKey{params.int32(QStringLiteral("ztbh")), bh};
}

SettingValues readValues(const Params& params) {
    SettingValues values;
    values.depositName = requiredText(params, QStringLiteral("vc_yh"), QStringLiteral("存款账户名称"), 100);
    values.depositNo =
        requiredText(params, QStringLiteral("vc_zh"), QStringLiteral("存款账号"), 32).trimmed();
    // Neither blank nor overlong text is refused here; the dictionary lookup in checkAgainstFund
    // decides whether the code exists.
    values.accrualType = params.text(QStringLiteral("vc_jxlb")).trimmed();
    values.annualRateE6 = annualRate(params);
    values.daysPerYear =
        boundedInteger(params, QStringLiteral("l_jxts"), QStringLiteral("年计息天数"), 1, 9999);
    values.postingLag =
        boundedInteger(params, QStringLiteral("l_jzrq"), QStringLiteral("记账日期(T+n)"), 0, 99);
    values.beginDate = params.date(QStringLiteral("d_begin"));
    values.endDate = params.optionalDate(QStringLiteral("d_end"));
    // Equal dates pass, which gives a period of one day; without an end date the period stays
    // open.
    if (values.endDate && *values.endDate < values.beginDate)
        refuse(QStringLiteral("结束日期不能小于开始日期,请重新设置！"));
    values.correspondingAccounts = correspondingAccounts(params);
    // Mandatory, but read through optionalCode for its trimming and length limit; a missing code
    // becomes an empty string, which the next test refuses. The credit account is read the same
    // way.
    values.debitAccount =
        optionalCode(params, QStringLiteral("vc_jfkm"), QStringLiteral("借方科目")).value_or(QString());
    if (values.debitAccount.isEmpty())
        refuse(QStringLiteral("借方科目不能为空"));
    values.creditAccount =
        optionalCode(params, QStringLiteral("vc_dfkm"), QStringLiteral("贷方科目")).value_or(QString());
    if (values.creditAccount.isEmpty())
        refuse(QStringLiteral("贷方科目不能为空"));
    values.interestAccount =
        optionalCode(params, QStringLiteral("vc_lxdzkm"), QStringLiteral("利息到账科目"));
    values.taxAccount = optionalCode(params, QStringLiteral("vc_lxsdskm"), QStringLiteral("所得税科目"));
    readRateType(params, values);
    return values;
}

void checkAgainstFund(const CallContext& context, int ztbh, const SettingValues& values) {
    store::Database& db = context.db;
    if (!Dictionaries::contains(db, Dictionaries::kAccrualTypes, values.accrualType))
        refuse(QStringLiteral("计息类别“%1”不存在").arg(excerpt(values.accrualType)));
    if (values.benchmarkRate &&
        !Dictionaries::contains(db, Dictionaries::kBenchmarkRates, *values.benchmarkRate))
        refuse(QStringLiteral("基准利率“%1”不存在").arg(*values.benchmarkRate));

    const QStringList corresponding = LedgerAccounts::splitCodes(values.correspondingAccounts);
    const QString multiple = SystemParameters::value(
        db, ztbh, SystemParameters::kMultipleCorrespondingAccounts, QStringLiteral("2"));
    // Several accounts need the parameter to be exactly "1". The fallback "2" therefore forbids
    // them, as does any other value, while a single account passes regardless.
    if (corresponding.size() > 1 && multiple.trimmed() != u"1")
        refuse(QStringLiteral("账套%1不允许设置多个对应科目").arg(ztbh));
    for (const QString& code : corresponding)
        LedgerAccounts::requireLeaf(db, ztbh, code, QStringLiteral("对应科目"));
    LedgerAccounts::requireLeaf(db, ztbh, values.debitAccount, QStringLiteral("借方科目"));
    LedgerAccounts::requireLeaf(db, ztbh, values.creditAccount, QStringLiteral("贷方科目"));
    if (values.interestAccount)
        LedgerAccounts::requireLeaf(db, ztbh, *values.interestAccount, QStringLiteral("利息到账科目"));
    if (values.taxAccount) {
        // The test runs the other way round from the one for several accounts: only "0" refuses,
        // and "0" is the fallback. A setting without a tax account never reaches it.
        const QString tax =
            SystemParameters::value(db, ztbh, SystemParameters::kIncomeTax, QStringLiteral("0"));
        if (tax.trimmed() == u"0")
            refuse(QStringLiteral("账套%1未启用利息所得税，不能设置所得税科目").arg(ztbh));
        LedgerAccounts::requireLeaf(db, ztbh, *values.taxAccount, QStringLiteral("所得税科目"));
    }
}

} // namespace server::SettingDocument
