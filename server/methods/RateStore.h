#pragma once

#include "methods/SettingValues.h"

#include <QDate>
#include <QList>
#include <cstdint>
#include <optional>

namespace server {

namespace store {
class Database;
}

// The identity of a rate item: business category, setting number, start date, tier floor and
// tail digits.
struct RateKey {
    int businessType = 2000;
    std::int64_t settingId = 0;
    QDate startDate;
    std::int64_t floorE4 = 0; // tier lower bound in 1/10000, not included in the tier
    int tailDigits = 0;
};

struct RateItem {
    RateKey key;
    std::optional<QDate> endDate;
    std::int64_t rateE6 = 0;               // percent in 1/1000000
    std::optional<std::int64_t> ceilingE4; // tier upper bound, included; none: no limit
};

// Rate items of a setting number, in one of its two slots.
namespace RateStore {

bool exists(store::Database& db, const RateKey& key, Slot slot);
int count(store::Database& db, std::int64_t settingId, Slot slot);
void insert(store::Database& db, const RateItem& item, Slot slot);
// Replaces the item named by `old` with `item`; false when there is no such item.
bool update(store::Database& db, const RateKey& old, const RateItem& item, Slot slot);
bool remove(store::Database& db, const RateKey& key, Slot slot);
void removeAll(store::Database& db, std::int64_t settingId, Slot slot);
void removeNumber(store::Database& db, std::int64_t settingId); // both slots
// Copies every item of one number and slot to another (replacing what the target held).
void copy(store::Database& db, std::int64_t fromId, Slot fromSlot, std::int64_t toId, Slot toSlot);
// The pending items replace the stored ones.
void promotePending(store::Database& db, std::int64_t settingId);
void setDates(store::Database& db, std::int64_t settingId, Slot slot, const QDate& start,
              const std::optional<QDate>& end);

} // namespace RateStore

} // namespace server
