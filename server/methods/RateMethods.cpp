/*
 * Answers the calls that read and change the rate items of a setting number. Handlers first turn
 * their parameters into checked values, throwing MethodError on bad input, and then settle which
 * slot of the number to work on. Reads take it from readableSlot and return an empty recordset
 * when there is none. Writes take it from SettingCycle::beginRateChange, except copy, which fills
 * the Stored slot of a number issued to the caller. Changes go through RateStore, while list and
 * item run their own SELECT.
 */
#include "methods/RateMethods.h"

#include "methods/CallContext.h"
#include "methods/DateText.h"
#include "methods/Dispatcher.h"
#include "methods/Grants.h"
#include "methods/MethodError.h"
#include "methods/Params.h"
#include "methods/RateStore.h"
#include "methods/ResultBuilder.h"
#include "methods/ScaledNumber.h"
#include "methods/SettingCycle.h"
#include "methods/SettingStore.h"
#include "methods/TemporaryRates.h"
#include "store/Database.h"

#include <string>

namespace server::RateMethods {

namespace {

// Result code of the write handlers, which return no rows; the two reads return 0 with a
// recordset.
constexpr int kDone = 1;
constexpr std::int64_t kRateLimitE6 = 9'999'999'999; // 9999.999999 percent
constexpr int kTailDigitsLimit = 100;

[[noreturn]] void refuse(ErrorCode code, const QString& message) {
    throw MethodError(code, message);
}

// The policy is read from the database again for each cycle, so a handler works with the setting
// in force at its own call.
SettingCycle cycleOf(const CallContext& context) {
    return SettingCycle(context, VerificationPolicy::read(context.db));
}

std::int64_t settingIdOf(const Params& params, const QString& name) {
    const std::int64_t id = params.integer(name);
    if (id <= 0)
        refuse(ErrorCode::BadParameter, QStringLiteral("设置编号%1无效").arg(id));
    return id;
}

// Reads an amount in 1/10000: "12.5" becomes 125000. Blank text counts as 0, so a field left empty
// means a floor of zero; text that does not fit four decimals exactly is refused, not rounded. The
// label only serves the error message.
std::int64_t amount(const Params& params, const QString& name, const QString& label) {
    const QString text = params.text(name).trimmed();
    if (text.isEmpty())
        return 0;
    const std::optional<std::int64_t> value = ScaledNumber::parse(text, ResultBuilder::kAmountScale);
    if (!value)
        refuse(ErrorCode::BadParameter,
               QStringLiteral("%1“%2”不是有效的金额（最多4位小数）").arg(label, excerpt(text)));
    return *value;
}

// A missing value counts as 0. The range is checked on the 64-bit value, before the cast to int
// could cut it.
int tailDigits(const Params& params, const QString& name) {
    const std::int64_t value = params.optionalInteger(name).value_or(0);
    if (value < 0 || value > kTailDigitsLimit)
        refuse(ErrorCode::BadParameter, QStringLiteral("尾数处理位数必须在0到%1之间").arg(kTailDigitsLimit));
    return static_cast<int>(value);
}

// The identity as the item read and the delete name it (and the change, with its old values).
RateKey keyOf(const Params& params, const QString& floorName, const QString& tailName) {
    RateKey key;
    key.businessType = params.int32(QStringLiteral("ywlb"));
    key.settingId = settingIdOf(params, QStringLiteral("id"));
    key.startDate = params.date(QStringLiteral("ksrq"));
    key.floorE4 = amount(params, floorName, QStringLiteral("分段下限"));
    key.tailDigits = tailDigits(params, tailName);
    return key;
}

// Blank text must be caught here, before amount() runs: amount() would read it as 0, and itemOf
// would then refuse the item for any floor above zero. An explicit "0" is still a real ceiling of
// zero, not an open one.
std::optional<std::int64_t> ceilingOf(const Params& params) {
    const QString text = params.optionalText(QStringLiteral("fdsx")).value_or(QString()).trimmed();
    if (text.isEmpty() || text.compare(u"null", Qt::CaseInsensitive) == 0)
        return std::nullopt; // no upper bound
    return amount(params, QStringLiteral("fdsx"), QStringLiteral("分段上限"));
}

// Reads a percentage in 1/1000000: "3.85" becomes 3850000. Zero is refused as well as negative
// values, and 9999.999999 is the highest rate accepted.
std::int64_t rateOf(const Params& params) {
    const QString text = params.text(QStringLiteral("ll")).trimmed();
    const std::optional<std::int64_t> value = ScaledNumber::parse(text, ResultBuilder::kRateScale);
    if (!value)
        refuse(ErrorCode::BadParameter,
               QStringLiteral("利率“%1”不是有效的数值（最多6位小数）").arg(excerpt(text)));
    if (*value <= 0)
        refuse(ErrorCode::BadParameter, QStringLiteral("请输入利率，利率必须大于0"));
    if (*value > kRateLimitE6)
        refuse(ErrorCode::BadParameter, QStringLiteral("利率不能大于9999.999999"));
    return *value;
}

// The write document of Add_Ckll_Item and Edit_Ckll_Item.
RateItem itemOf(const Params& params) {
    RateItem item;
    item.key = keyOf(params, QStringLiteral("fdxx"), QStringLiteral("wscl"));
    item.endDate = params.optionalDate(QStringLiteral("dqrq"));
    // An item may end on the day it starts, and one without an end date skips the check.
    if (item.endDate && *item.endDate < item.key.startDate)
        refuse(ErrorCode::BadParameter, QStringLiteral("到期日应大于等于开始日，请重新选择"));
    item.rateE6 = rateOf(params);
    item.ceilingE4 = ceilingOf(params);
    // Both bounds are in 1/10000, so they compare directly; a ceiling equal to the floor passes.
    if (item.ceilingE4 && *item.ceilingE4 < item.key.floorE4)
        refuse(ErrorCode::BadParameter, QStringLiteral("分段上限不能小于分段下限，请重新输入"));
    return item;
}

// The message prints the floor back as decimal text. The tail digits need a second arg() call,
// since the form of arg() that fills several places at once takes strings only.
void refuseDuplicate(const RateKey& key) {
    refuse(ErrorCode::Conflict, QStringLiteral("已存在开始日期为%1、分段下限为%2、尾数位数为%3的存款利率条目")
                                    .arg(DateText::toSql(key.startDate),
                                         ScaledNumber::toText(key.floorE4, ResultBuilder::kAmountScale))
                                    .arg(key.tailDigits));
}

// The slot a reader sees for a number: the working items of its setting (whose fund account
// set the caller must be granted), or the caller's own temporary items; none otherwise.
std::optional<Slot> readableSlot(const CallContext& context, std::int64_t settingId) {
    // Once a setting has the number, its grant check and its slot decide; the question of who was
    // issued the number is asked only when there is no setting.
    if (const std::optional<SettingHeader> setting = SettingStore::findByNumber(context.db, settingId)) {
        Grants::requireAccess(context, setting->key.ztbh);
        return setting->rateSlot();
    }
    if (cycleOf(context).issuedToCaller(settingId))
        return Slot::Stored;
    return std::nullopt;
}

// Serves only the count that lets removeAll and updateDates stop early. The slot they write to is
// the one beginRateChange returns. A number without a setting has its items in the Stored slot.
Slot currentSlot(const CallContext& context, std::int64_t settingId) {
    const std::optional<SettingHeader> setting = SettingStore::findByNumber(context.db, settingId);
    return setting ? setting->rateSlot() : Slot::Stored;
}

// readAll pairs columns by position, so this order must follow the select list of kRateSelect: its
// third column, start_date, fills VC_KSRQ. A column added to one has to be added to the other at
// the same place.
const QList<ResultColumn> kRateColumns{
    {"L_YWLB", ColumnKind::Integer}, {"L_ID", ColumnKind::Integer},   {"VC_KSRQ", ColumnKind::Date},
    {"VC_DQRQ", ColumnKind::Date},   {"EN_LL", ColumnKind::Rate},     {"EN_FDXX", ColumnKind::Amount},
    {"EN_FDSX", ColumnKind::Amount}, {"L_WSCL", ColumnKind::Integer},
};
// Ends inside the WHERE clause, with parameters 1 and 2 taken, so that list can append an ORDER BY
// and item further conditions starting at parameter 3.
constexpr const char* kRateSelect = "SELECT business_type, setting_id, start_date, end_date, rate_e6, "
                                    "tier_floor_e4, tier_ceiling_e4, tail_digits "
                                    "FROM rate_item WHERE setting_id = ? AND slot = ?";

MethodResult list(const CallContext& context, const Params& params) {
    const std::int64_t id = settingIdOf(params, QStringLiteral("id"));
    const std::optional<Slot> slot = readableSlot(context, id);
    // A number the caller cannot read gives the columns without rows, not an error.
    if (!slot)
        return {0, ResultBuilder::make(kRateColumns)};
    store::Statement query =
        context.db.prepare(std::string(kRateSelect) + " ORDER BY start_date, tier_floor_e4, tail_digits");
    query.bind(1, id).bind(2, int(*slot));
    return {0, ResultBuilder::readAll(query, kRateColumns)};
}

MethodResult item(const CallContext& context, const Params& params) {
    const RateKey key = keyOf(params, QStringLiteral("fdxx"), QStringLiteral("wscl"));
    const std::optional<Slot> slot = readableSlot(context, key.settingId);
    if (!slot)
        return {0, ResultBuilder::make(kRateColumns)};
    store::Statement query = context.db.prepare(
        std::string(kRateSelect) +
        " AND business_type = ? AND start_date = ? AND tier_floor_e4 = ? AND tail_digits = ?");
    query.bind(1, key.settingId)
        .bind(2, int(*slot))
        .bind(3, key.businessType)
        .bind(4, DateText::toSql(key.startDate))
        .bind(5, key.floorE4)
        .bind(6, key.tailDigits);
    return {0, ResultBuilder::readAll(query, kRateColumns)};
}

MethodResult add(const CallContext& context, const Params& params) {
    const RateItem rate = itemOf(params);
    // The slot has to be known before the duplicate check, because the same key may exist in the
    // other slot of the number without being a conflict.
    const Slot slot = cycleOf(context).beginRateChange(rate.key.settingId, 1);
    if (RateStore::exists(context.db, rate.key, slot))
        refuseDuplicate(rate.key);
    RateStore::insert(context.db, rate, slot);
    return {kDone, nullptr};
}

// The old key starts as a copy of the new one, so only floor and tail digits can differ between
// them. Business type, setting number and start date must therefore be those the item already has,
// or the update finds nothing.
MethodResult edit(const CallContext& context, const Params& params) {
    const RateItem rate = itemOf(params);
    RateKey old = rate.key;
    old.floorE4 = amount(params, QStringLiteral("OldFdxx"), QStringLiteral("原分段下限"));
    old.tailDigits = tailDigits(params, QStringLiteral("OldWs"));
    const Slot slot = cycleOf(context).beginRateChange(rate.key.settingId);
    // An item that keeps its key would find itself in exists() and be refused as its own
    // duplicate. Changing only the rate skips the check; moving the floor from 0 to 10000 looks
    // for another item at 10000 first.
    const bool identityChanges = old.floorE4 != rate.key.floorE4 || old.tailDigits != rate.key.tailDigits;
    if (identityChanges && RateStore::exists(context.db, rate.key, slot))
        refuseDuplicate(rate.key);
    if (!RateStore::update(context.db, old, rate, slot))
        refuse(ErrorCode::NotFound, QStringLiteral("未找到要修改的存款利率条目，可能已被删除，请刷新后重试"));
    return {kDone, nullptr};
}

MethodResult remove(const CallContext& context, const Params& params) {
    const RateKey key = keyOf(params, QStringLiteral("fdxx"), QStringLiteral("wscl"));
    const Slot slot = cycleOf(context).beginRateChange(key.settingId);
    // Deleting one named item that is not there is an error, whereas removeAll treats having
    // nothing to delete as done.
    if (!RateStore::remove(context.db, key, slot))
        refuse(ErrorCode::NotFound, QStringLiteral("未找到要删除的存款利率条目，可能已被删除，请刷新后重试"));
    return {kDone, nullptr};
}

// Del_TempCkll_Item: every item of a number (a setting abandoned while being added or copied,
// or one whose calculation type uses no rate items). A number without items is left alone.
MethodResult removeAll(const CallContext& context, const Params& params) {
    const std::int64_t id = settingIdOf(params, QStringLiteral("ID"));
    // Counting first lets a number without items return before beginRateChange is called, so no
    // change is begun for it.
    if (RateStore::count(context.db, id, currentSlot(context, id)) == 0)
        return {kDone, nullptr};
    const Slot slot = cycleOf(context).beginRateChange(id);
    RateStore::removeAll(context.db, id, slot);
    return {kDone, nullptr};
}

// Copy_Ckll_YHCKJX: the working items of a setting as the temporary items of a new number.
MethodResult copy(const CallContext& context, const Params& params) {
    const std::int64_t from = settingIdOf(params, QStringLiteral("oldID"));
    const std::int64_t to = settingIdOf(params, QStringLiteral("ItemID"));
    // Runs before the counts below, so that items it removes are not counted.
    TemporaryRates::removeExpired(context);
    Grants::requireAddRight(context);
    const std::optional<Slot> source = readableSlot(context, from);
    if (!source)
        refuse(ErrorCode::NotFound, QStringLiteral("未找到编号为%1的银行存款计息设置").arg(from));
    // RateStore::copy clears the target slot before filling it, so a number that already belongs
    // to a setting must be turned away here.
    if (SettingStore::findByNumber(context.db, to))
        refuse(ErrorCode::Conflict,
               QStringLiteral("编号%1已有银行存款计息设置，不能作为复制的新编号").arg(to));
    cycleOf(context).requireIssuedToCaller(to);
    // Only the growth needs room, because the copy replaces what the target holds: copying 5 items
    // onto a number with 2 asks for 3. The figure is zero or negative when the target holds as
    // many or more.
    TemporaryRates::requireRoom(context, RateStore::count(context.db, from, *source) -
                                             RateStore::count(context.db, to, Slot::Stored));
    RateStore::copy(context.db, from, *source, to, Slot::Stored);
    return {kDone, nullptr};
}

// Update_Cklldate: the items of a calculation type without own dates take the setting's period.
MethodResult updateDates(const CallContext& context, const Params& params) {
    const std::int64_t id = settingIdOf(params, QStringLiteral("id"));
    const QDate begin = params.date(QStringLiteral("begindate"));
    const std::optional<QDate> end = params.optionalDate(QStringLiteral("enddate"));
    // Without an end date there is nothing to compare, and the items are given none.
    if (end && *end < begin)
        refuse(ErrorCode::BadParameter, QStringLiteral("到期日应大于等于开始日，请重新选择"));
    if (RateStore::count(context.db, id, currentSlot(context, id)) == 0)
        return {kDone, nullptr};
    const Slot slot = cycleOf(context).beginRateChange(id);
    RateStore::setDates(context.db, id, slot, begin, end);
    return {kDone, nullptr};
}

} // namespace

// Binds the call names to the handlers. The two lookups are registered with Read access and the
// six handlers that change rate items with Write; a new handler that alters rows belongs with the
// latter.
void registerAll(Dispatcher& dispatcher) {
    dispatcher.add(QStringLiteral("Get_CKLL_list"), Dispatcher::Access::Read, list);
    dispatcher.add(QStringLiteral("Get_Ckll_item"), Dispatcher::Access::Read, item);
    dispatcher.add(QStringLiteral("Add_Ckll_Item"), Dispatcher::Access::Write, add);
    dispatcher.add(QStringLiteral("Edit_Ckll_Item"), Dispatcher::Access::Write, edit);
    dispatcher.add(QStringLiteral("Del_Ckll_YHCKJX"), Dispatcher::Access::Write, remove);
    dispatcher.add(QStringLiteral("Del_TempCkll_Item"), Dispatcher::Access::Write, removeAll);
    dispatcher.add(QStringLiteral("Copy_Ckll_YHCKJX"), Dispatcher::Access::Write, copy);
    dispatcher.add(QStringLiteral("Update_Cklldate"), Dispatcher::Access::Write, updateDates);
}

} // namespace server::RateMethods
