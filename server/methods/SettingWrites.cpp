#include "methods/SettingWrites.h"

#include "methods/CallContext.h"
#include "methods/Dispatcher.h"
#include "methods/Grants.h"
#include "methods/Params.h"
#include "methods/SettingCycle.h"
#include "methods/SettingDocument.h"
#include "methods/SettingStore.h"

namespace server::SettingWrites {

namespace {

// Writes answer 1 on success.
constexpr int kDone = 1;

SettingCycle cycleOf(const CallContext& context) {
    return SettingCycle(context, VerificationPolicy::read(context.db));
}

SettingKey keyOf(const Params& params) {
    return SettingKey{params.int32(QStringLiteral("ztbh")), params.integer(QStringLiteral("bh"))};
}

// Add_YHCKJX_Item: a new setting under a number the caller was given by get_publicseq_YHCKJX.
// The "verify" attribute is read by nobody: the service's own parameter decides.
MethodResult add(const CallContext& context, const Params& params) {
    const SettingKey key = SettingDocument::readKey(params);
    const SettingValues values = SettingDocument::readValues(params);
    Grants::requireRight(context, key.ztbh, Grants::Modify);
    SettingDocument::checkAgainstFund(context, key.ztbh, values);
    cycleOf(context).add(key, values);
    return {kDone, nullptr};
}

MethodResult edit(const CallContext& context, const Params& params) {
    const SettingKey key = SettingDocument::readKey(params);
    const SettingValues values = SettingDocument::readValues(params);
    Grants::requireRight(context, key.ztbh, Grants::Modify);
    const SettingHeader setting = SettingStore::require(context.db, key);
    SettingDocument::checkAgainstFund(context, key.ztbh, values);
    cycleOf(context).edit(setting, values);
    return {kDone, nullptr};
}

// The setting a verify, delete or undo document names, once the caller's right on its fund
// account set is established (so that nobody learns what exists in sets they may not touch).
SettingHeader settingFor(const CallContext& context, const Params& params, Grants::Right right) {
    const SettingKey key = keyOf(params);
    Grants::requireRight(context, key.ztbh, right);
    return SettingStore::require(context.db, key);
}

MethodResult verify(const CallContext& context, const Params& params) {
    cycleOf(context).verify(settingFor(context, params, Grants::Verify));
    return {kDone, nullptr};
}

MethodResult remove(const CallContext& context, const Params& params) {
    cycleOf(context).remove(settingFor(context, params, Grants::Delete));
    return {kDone, nullptr};
}

MethodResult undo(const CallContext& context, const Params& params) {
    cycleOf(context).undo(settingFor(context, params, Grants::Modify));
    return {kDone, nullptr};
}

} // namespace

void registerAll(Dispatcher& dispatcher) {
    dispatcher.add(QStringLiteral("Add_YHCKJX_Item"), Dispatcher::Access::Write, add);
    dispatcher.add(QStringLiteral("Edit_YHCKJX_Item"), Dispatcher::Access::Write, edit);
    dispatcher.add(QStringLiteral("Verify_YHCKJX_Item"), Dispatcher::Access::Write, verify);
    dispatcher.add(QStringLiteral("Del_YHCKJX_Item"), Dispatcher::Access::Write, remove);
    dispatcher.add(QStringLiteral("Undo_YHCKJX_Item"), Dispatcher::Access::Write, undo);
}

} // namespace server::SettingWrites
