#pragma once

#include "methods/SettingValues.h"
#include "methods/VerificationPolicy.h"

namespace server {

struct CallContext;

// The maker–checker cycle of one setting: which operation each state admits, who may do it, and
// what it does to the setting's rows and rate items. Every operation checks the caller's right
// on the setting's fund account set first. With verification on a change waits as the pending
// row; with it off it applies at once (state 0).
class SettingCycle {
public:
    SettingCycle(const CallContext& context, VerificationPolicy policy)
        : m_context(context)
        , m_policy(policy) {}

    void add(const SettingKey& key, const SettingValues& values) const;
    void edit(const SettingHeader& setting, const SettingValues& values) const;
    void remove(const SettingHeader& setting) const;
    void verify(const SettingHeader& setting) const;
    void undo(const SettingHeader& setting) const;

    // Readies the rate items of a number for a change by the caller that adds `adding` items,
    // and returns the slot to write. A number without a setting holds temporary items of a
    // setting being added or copied: only the operator who was given the number may change
    // them, while they may add settings, within the bound on temporary items.
    Slot beginRateChange(std::int64_t settingId, int adding = 0) const;

    // A number is the caller's to use for a new setting or its temporary rate items.
    void requireIssuedToCaller(std::int64_t number) const;
    bool issuedToCaller(std::int64_t number) const;

private:
    void requireEditable(const SettingHeader& setting) const;
    void startModification(const SettingHeader& setting) const;
    void applyAtOnce(const SettingHeader& setting) const;
    int modifierOf(const SettingHeader& setting) const;

    const CallContext& m_context;
    VerificationPolicy m_policy;
};

} // namespace server
