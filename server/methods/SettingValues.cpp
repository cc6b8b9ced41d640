/*
 * Turns a setting's state number into its display text and into the slot to work on.
 */
#include "methods/SettingValues.h"

#include <array>

namespace server {

// The state is the index, so the texts must keep the order of the SettingState constants. An
// unknown state such as 7 is shown as "7".
QString SettingState::text(int state) {
    static const std::array<QString, 6> texts{QStringLiteral("未复核"), QStringLiteral("复核"),
                                              QStringLiteral("新增"),   QStringLiteral("修改"),
                                              QStringLiteral("删除"),   QStringLiteral("作废")};
    return state >= 0 && state < int(texts.size()) ? texts[state] : QString::number(state);
}

Slot SettingHeader::workingSlot(bool preferPending) const {
    if (preferPending)
        return SettingState::hasPending(state) ? Slot::Pending : Slot::Stored;
    return SettingState::hasStored(state) ? Slot::Stored : Slot::Pending;
}

} // namespace server
