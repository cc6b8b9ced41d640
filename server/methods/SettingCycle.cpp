/*
 * Moves one setting between its stored and its pending slot and keeps its state in step with that.
 * With verification on, add and edit write the pending slot, verify promotes it or voids the
 * setting, and undo drops it; with verification off, applyAtOnce first folds whatever still waits
 * into the stored slot. Rate items carry their own pending flag and are promoted or dropped apart
 * from the values. The header handed to an operation is a snapshot that the store calls do not
 * refresh, so later tests in the same method still see the state from before the change.
 */
#include "methods/SettingCycle.h"

#include "methods/CallContext.h"
#include "methods/Grants.h"
#include "methods/MethodError.h"
#include "methods/RateStore.h"
#include "methods/SettingStore.h"
#include "methods/TemporaryRates.h"
#include "store/Database.h"

namespace server {

namespace {

[[noreturn]] void refuse(const QString& message) {
    throw MethodError(ErrorCode::NotAllowed, message);
}

QString stateText(const SettingHeader& setting) {
    return SettingState::text(setting.state);
}

} // namespace

// A number without a row makes step() false, and the && then keeps the column from being read, so
// an unknown number counts as not issued.
bool SettingCycle::issuedToCaller(std::int64_t number) const {
    store::Statement query = m_context.db.prepare("SELECT operator_id FROM issued_number WHERE number = ?");
    query.bind(1, number);
    return query.step() && query.integer(0) == m_context.operatorId;
}

void SettingCycle::requireIssuedToCaller(std::int64_t number) const {
    if (!issuedToCaller(number))
        refuse(QStringLiteral("编号%1不是分配给当前操作员的新编号，请重新新增").arg(number));
}

// Looks at the slot that a reader who prefers pending rows would see. 0 stands for "no modifier",
// which lets verify and undo compare plain integers.
int SettingCycle::modifierOf(const SettingHeader& setting) const {
    return SettingStore::modifierOf(m_context.db, setting.key, setting.workingSlot(true)).value_or(0);
}

void SettingCycle::add(const SettingKey& key, const SettingValues& values) const {
    Grants::requireRight(m_context, key.ztbh, Grants::Modify);
    // The lookup goes by the number alone, so a setting of another account set that bears it
    // blocks the new one too.
    if (SettingStore::findByNumber(m_context.db, key.bh))
        throw MethodError(ErrorCode::Conflict, QStringLiteral("编号%1已被使用，请重新新增").arg(key.bh));
    requireIssuedToCaller(key.bh);
    // Under verification a new setting starts with a pending version only; its values reach the
    // stored slot when verify promotes them.
    const Slot slot = m_policy.enabled() ? Slot::Pending : Slot::Stored;
    SettingStore::create(m_context.db, key,
                         m_policy.enabled() ? SettingState::Added : SettingState::Unverified);
    SettingStore::writeValues(m_context.db, key, slot, values, m_context.operatorId, m_context.now);
    SettingStore::addContributor(m_context.db, key, slot, m_context.operatorId);
}

// With verification off only the right is tested, so an edit of a deleted or void setting passes
// and applyAtOnce brings it back as Unverified.
void SettingCycle::requireEditable(const SettingHeader& setting) const {
    Grants::requireRight(m_context, setting.key.ztbh, Grants::Modify);
    if (m_policy.enabled() && (setting.state == SettingState::Deleted || setting.state == SettingState::Void))
        refuse(QStringLiteral("该记录状态为“%1”，不能修改").arg(stateText(setting)));
}

// Verification on: a setting without a pending change gets one (state 3) from its stored row,
// remembering the state to restore on withdrawal; the caller becomes the modifier of the
// pending row and one of its contributors.
void SettingCycle::startModification(const SettingHeader& setting) const {
    const SettingKey& key = setting.key;
    // A further edit of a waiting change only renames its modifier. Copying the stored row again
    // would overwrite what waits, and the prior state would be recorded as Modified instead of the
    // one to return to.
    if (SettingState::hasPending(setting.state)) {
        SettingStore::setModifier(m_context.db, key, Slot::Pending, m_context.operatorId, m_context.now);
    } else {
        SettingStore::copyStoredToPending(m_context.db, key, m_context.operatorId, m_context.now);
        SettingStore::setPriorState(m_context.db, key, setting.state);
        SettingStore::setState(m_context.db, key, SettingState::Modified);
    }
    SettingStore::addContributor(m_context.db, key, Slot::Pending, m_context.operatorId);
}

// Verification off: what waited is taken as it stands, and the setting counts as written
// without a check by the caller.
void SettingCycle::applyAtOnce(const SettingHeader& setting) const {
    const SettingKey& key = setting.key;
    // A change can still be waiting here if it was made while verification was on. Values and rate
    // items are tested separately because either may wait without the other.
    if (SettingState::hasPending(setting.state)) {
        SettingStore::promotePending(m_context.db, key);
        SettingStore::promoteContributors(m_context.db, key);
    }
    if (setting.ratesPending) {
        RateStore::promotePending(m_context.db, key.bh);
        SettingStore::setRatesPending(m_context.db, key, false);
    }
    SettingStore::setState(m_context.db, key, SettingState::Unverified);
    SettingStore::setPriorState(m_context.db, key, std::nullopt);
    // Set after the promotion, so that the stored row names the caller whether or not a pending
    // row has just replaced it.
    SettingStore::setModifier(m_context.db, key, Slot::Stored, m_context.operatorId, m_context.now);
    SettingStore::addContributor(m_context.db, key, Slot::Stored, m_context.operatorId);
}

// The values are written last in both branches: the promotion or the copy from the stored row
// would otherwise overwrite them, and startModification may first have to create the pending row
// they go into.
void SettingCycle::edit(const SettingHeader& setting, const SettingValues& values) const {
    requireEditable(setting);
    if (!m_policy.enabled()) {
        applyAtOnce(setting);
        SettingStore::writeValues(m_context.db, setting.key, Slot::Stored, values, m_context.operatorId,
                                  m_context.now);
        return;
    }
    startModification(setting);
    SettingStore::writeValues(m_context.db, setting.key, Slot::Pending, values, m_context.operatorId,
                              m_context.now);
}

// With verification off the setting goes at once, whatever its state. With it on only a verified
// setting qualifies, so a waiting change has to be verified or withdrawn first, and the deletion
// itself then waits as a pending copy whose modifier is the caller.
void SettingCycle::remove(const SettingHeader& setting) const {
    Grants::requireRight(m_context, setting.key.ztbh, Grants::Delete);
    if (!m_policy.enabled()) {
        SettingStore::remove(m_context.db, setting.key);
        return;
    }
    if (setting.state != SettingState::Verified)
        refuse(QStringLiteral("只有已复核的记录才能删除，该记录状态为“%1”").arg(stateText(setting)));
    SettingStore::copyStoredToPending(m_context.db, setting.key, m_context.operatorId, m_context.now);
    SettingStore::setPriorState(m_context.db, setting.key, setting.state);
    SettingStore::setState(m_context.db, setting.key, SettingState::Deleted);
    SettingStore::addContributor(m_context.db, setting.key, Slot::Pending, m_context.operatorId);
}

void SettingCycle::verify(const SettingHeader& setting) const {
    Grants::requireRight(m_context, setting.key.ztbh, Grants::Verify);
    if (!m_policy.enabled())
        refuse(QStringLiteral("未启用复核，不能复核"));
    if (setting.state == SettingState::Verified || setting.state == SettingState::Void)
        refuse(QStringLiteral("该记录状态为“%1”，不需要复核").arg(stateText(setting)));
    // Read before any write, because the deletion branch drops the pending row that holds the name
    // and still needs it afterwards.
    const int modifier = modifierOf(setting);
    if (m_policy.mode == 1 && modifier == 0)
        refuse(QStringLiteral("该记录没有修改人，不能复核"));
    // Four eyes: nobody who had a hand in what is to be verified, not only its last modifier.
    if (m_policy.forbidsSelfVerification() &&
        (modifier == m_context.operatorId ||
         SettingStore::hasContributed(m_context.db, setting.key, m_context.operatorId)))
        refuse(QStringLiteral("注意：当前操作员修改的部分不能复核"));

    const SettingKey& key = setting.key;
    if (setting.state == SettingState::Deleted) {
        // The deletion is carried out as a void setting that keeps its values and rate items.
        SettingStore::dropVersion(m_context.db, key, Slot::Pending);
        // Carries the operator who asked for the deletion over to the stored row, which would
        // otherwise go on naming whoever last changed the values.
        SettingStore::setModifier(m_context.db, key, Slot::Stored, modifier, m_context.now);
        SettingStore::setState(m_context.db, key, SettingState::Void);
    } else {
        // An unverified setting with nothing waiting skips both promotions; only its state and
        // verifier change.
        if (SettingState::hasPending(setting.state))
            SettingStore::promotePending(m_context.db, key);
        if (setting.ratesPending) {
            RateStore::promotePending(m_context.db, key.bh);
            SettingStore::setRatesPending(m_context.db, key, false);
        }
        SettingStore::setState(m_context.db, key, SettingState::Verified);
    }
    SettingStore::setPriorState(m_context.db, key, std::nullopt);
    SettingStore::dropContributors(m_context.db, key, std::nullopt);
    // Written to the stored slot after the promotion, since by now the pending version is gone in
    // either branch.
    SettingStore::setVerifier(m_context.db, key, Slot::Stored, m_context.operatorId, m_context.now);
}

void SettingCycle::undo(const SettingHeader& setting) const {
    Grants::requireRight(m_context, setting.key.ztbh, Grants::Modify);
    if (!m_policy.enabled())
        refuse(QStringLiteral("未启用复核，没有可撤回的修改"));
    if (setting.state == SettingState::Verified)
        refuse(QStringLiteral("该记录已复核，没有可撤回的修改"));
    if (setting.state == SettingState::Unverified)
        refuse(QStringLiteral("该记录未经复核流程修改，没有可撤回的修改"));
    // The last modifier withdraws the whole pending version, earlier contributors' edits included.
    // A void setting gets this far too: verify left the operator who deleted it as modifier, so
    // that operator can bring it back.
    if (modifierOf(setting) != m_context.operatorId)
        refuse(QStringLiteral("只有修改人才能撤回该记录的修改"));

    const SettingKey& key = setting.key;
    // A new setting has no earlier version to return to, so withdrawing it removes it altogether.
    if (setting.state == SettingState::Added) {
        SettingStore::remove(m_context.db, key);
        return;
    }
    if (SettingState::hasPending(setting.state))
        SettingStore::dropVersion(m_context.db, key, Slot::Pending);
    if (setting.ratesPending) {
        RateStore::removeAll(m_context.db, key.bh, Slot::Pending);
        SettingStore::setRatesPending(m_context.db, key, false);
    }
    // What was there before the change, its state included: a setting that was never verified
    // does not become verified by a withdrawal. A void setting was verified before its deletion.
    SettingStore::setState(m_context.db, key, setting.priorState.value_or(SettingState::Verified));
    SettingStore::setPriorState(m_context.db, key, std::nullopt);
    // Only the pending contributors go. The restored version may itself still be unverified, and
    // those who wrote it must stay barred from checking it where self-verification is forbidden.
    SettingStore::dropContributors(m_context.db, key, Slot::Pending);
}

Slot SettingCycle::beginRateChange(std::int64_t settingId, int adding) const {
    const std::optional<SettingHeader> setting = SettingStore::findByNumber(m_context.db, settingId);
    if (!setting) {
        // Expired items are cleared before requireRoom runs, so that they do not use up the room
        // for the new ones.
        TemporaryRates::removeExpired(m_context);
        Grants::requireAddRight(m_context);
        requireIssuedToCaller(settingId);
        TemporaryRates::requireRoom(m_context, adding);
        return Slot::Stored;
    }
    requireEditable(*setting);
    if (!m_policy.enabled()) {
        applyAtOnce(*setting);
        return Slot::Stored;
    }
    startModification(*setting);
    // Tests the snapshot taken before startModification. The rate items of a new setting stay in
    // the stored slot although its values are pending.
    if (setting->state == SettingState::Added)
        return Slot::Stored; // a new setting has no verified items to keep
    // Copied only for the first rate change of a cycle. With three stored items and one added, the
    // pending set holds four while the stored three stay as they are until verify; a second copy
    // would overwrite the waiting items.
    if (!setting->ratesPending) {
        RateStore::copy(m_context.db, settingId, Slot::Stored, settingId, Slot::Pending);
        SettingStore::setRatesPending(m_context.db, setting->key, true);
    }
    return Slot::Pending;
}

} // namespace server
