#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace server {

// A setting is named by its number and fund account set; numbers are unique across sets.
struct SettingKey {
    int ztbh = 0;
    std::int64_t bh = 0;
};

// The version slots of a setting and of its rate items.
enum class Slot : int { Stored = 1, Pending = 2 };

// Verification states and what the pending row stands for (its l_xgbz).
namespace SettingState {
inline constexpr int Unverified = 0;
inline constexpr int Verified = 1;
inline constexpr int Added = 2;
inline constexpr int Modified = 3;
inline constexpr int Deleted = 4;
inline constexpr int Void = 5;

QString text(int state); // "未复核", "复核", "新增", "修改", "删除", "作废"
inline bool hasPending(int state) {
    return state == Added || state == Modified || state == Deleted;
}
inline bool hasStored(int state) {
    return state != Added;
}
} // namespace SettingState

struct SettingHeader {
    SettingKey key;
    int state = SettingState::Unverified;
    bool ratesPending = false;     // the rate items have a pending version (slot 2)
    std::optional<int> priorState; // while a change waits: the state it began from

    // The row callers work on: with preferPending the pending row when there is one, otherwise
    // the stored row when there is one.
    Slot workingSlot(bool preferPending) const;
    Slot rateSlot() const { return ratesPending ? Slot::Pending : Slot::Stored; }
};

// The values of one version of a setting, as stored.
struct SettingValues {
    QString depositName;           // vc_yh
    QString depositNo;             // vc_zh, trimmed
    QString accrualType;           // vc_jxlb, "01".."07"
    std::int64_t annualRateE6 = 0; // en_nll in 1/1000000
    int daysPerYear = 360;         // l_jxts
    int postingLag = 0;            // l_jzrq, T+n
    QDate beginDate;
    std::optional<QDate> endDate;  // none: open-ended
    QString correspondingAccounts; // vc_dykm, codes joined by ","
    QString debitAccount;
    QString creditAccount;
    std::optional<QString> interestAccount;
    std::optional<QString> taxAccount;
    int rateType = 99;                    // l_lllb: 99 own rate, 12 interbank rate
    std::optional<QString> benchmarkRate; // vc_jzll, dictionary "10266"
};

} // namespace server
