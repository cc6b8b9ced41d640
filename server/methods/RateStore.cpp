/*
 * Runs the SQL on the rate_item table for one setting number and slot at a time, apart from
 * removeNumber, which ignores the slot. Single items are found by their full key through a shared
 * condition and bindKey, which must agree on parameter order. Nothing here checks rights or
 * values, so callers settle the slot and look for duplicates first. Functions that replace rows
 * clear the target before filling it.
 */
#include "methods/RateStore.h"

#include "methods/DateText.h"
#include "store/Database.h"

#include <string>

namespace server::RateStore {

namespace {

constexpr const char* kKeyCondition = "setting_id = ? AND slot = ? AND business_type = ? AND start_date = ? "
                                      "AND tier_floor_e4 = ? AND tail_digits = ?";

// Binds six parameters from `first` on, in the order of kKeyCondition. Changing the order or
// number of conditions means changing both, and also the column list of insert, which relies on
// the same order.
void bindKey(store::Statement& query, int first, const RateKey& key, Slot slot) {
    query.bind(first, key.settingId)
        .bind(first + 1, int(slot))
        .bind(first + 2, key.businessType)
        .bind(first + 3, DateText::toSql(key.startDate))
        .bind(first + 4, key.floorE4)
        .bind(first + 5, key.tailDigits);
}

} // namespace

bool exists(store::Database& db, const RateKey& key, Slot slot) {
    store::Statement query = db.prepare(std::string("SELECT 1 FROM rate_item WHERE ") + kKeyCondition);
    bindKey(query, 1, key, slot);
    return query.step();
}

int count(store::Database& db, std::int64_t settingId, Slot slot) {
    store::Statement query = db.prepare("SELECT COUNT(*) FROM rate_item WHERE setting_id = ? AND slot = ?");
    query.bind(1, settingId).bind(2, int(slot));
    return query.step() ? static_cast<int>(query.integer(0)) : 0;
}

void insert(store::Database& db, const RateItem& item, Slot slot) {
    store::Statement query = db.prepare("INSERT INTO rate_item (setting_id, slot, business_type, start_date, "
                                        "tier_floor_e4, tail_digits, end_date, "
                                        "rate_e6, tier_ceiling_e4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The key takes parameters 1 to 6, so the remaining three values start at 7.
    bindKey(query, 1, item.key, slot);
    query.bind(7, DateText::toSql(item.endDate)).bind(8, item.rateE6).bind(9, item.ceilingE4).run();
}

bool update(store::Database& db, const RateKey& old, const RateItem& item, Slot slot) {
    store::Statement query = db.prepare(
        std::string(
            "UPDATE rate_item SET business_type = ?, start_date = ?, tier_floor_e4 = ?, tail_digits = ?, "
            "end_date = ?, rate_e6 = ?, tier_ceiling_e4 = ? WHERE ") +
        kKeyCondition);
    query.bind(1, item.key.businessType)
        .bind(2, DateText::toSql(item.key.startDate))
        .bind(3, item.key.floorE4)
        .bind(4, item.key.tailDigits)
        .bind(5, DateText::toSql(item.endDate))
        .bind(6, item.rateE6)
        .bind(7, item.ceilingE4);
    // The new values fill parameters 1 to 7 of the SET part, and the old key follows as 8 to 13.
    // Mixing up the two keys would search for the item under its new identity.
    bindKey(query, 8, old, slot);
    query.run();
    // The statement runs without error even if no row matches, so the change count is what tells a
    // missing item.
    return db.changes() > 0;
}

bool remove(store::Database& db, const RateKey& key, Slot slot) {
    store::Statement query = db.prepare(std::string("DELETE FROM rate_item WHERE ") + kKeyCondition);
    bindKey(query, 1, key, slot);
    query.run();
    return db.changes() > 0;
}

void removeAll(store::Database& db, std::int64_t settingId, Slot slot) {
    store::Statement query = db.prepare("DELETE FROM rate_item WHERE setting_id = ? AND slot = ?");
    query.bind(1, settingId).bind(2, int(slot)).run();
}

void removeNumber(store::Database& db, std::int64_t settingId) {
    store::Statement query = db.prepare("DELETE FROM rate_item WHERE setting_id = ?");
    query.bind(1, settingId).run();
}

void copy(store::Database& db, std::int64_t fromId, Slot fromSlot, std::int64_t toId, Slot toSlot) {
    // Without this the target's earlier items would stay beside the copied ones.
    removeAll(db, toId, toSlot);
    store::Statement query =
        db.prepare("INSERT INTO rate_item (setting_id, slot, business_type, start_date, tier_floor_e4, "
                   "tail_digits, end_date, "
                   "rate_e6, tier_ceiling_e4) SELECT ?, ?, business_type, start_date, tier_floor_e4, "
                   "tail_digits, end_date, "
                   "rate_e6, tier_ceiling_e4 FROM rate_item WHERE setting_id = ? AND slot = ?");
    query.bind(1, toId).bind(2, int(toSlot)).bind(3, fromId).bind(4, int(fromSlot)).run();
}

// Stored items go first, since a pending item may carry the same key and would otherwise meet it
// in slot 1. If the number has no pending items, it ends up with none at all.
void promotePending(store::Database& db, std::int64_t settingId) {
    removeAll(db, settingId, Slot::Stored);
    store::Statement query = db.prepare("UPDATE rate_item SET slot = 1 WHERE setting_id = ? AND slot = 2");
    query.bind(1, settingId).run();
}

// Gives all items of the slot the same period. The start date is part of the key, so keys read
// before this call no longer find their items.
void setDates(store::Database& db, std::int64_t settingId, Slot slot, const QDate& start,
              const std::optional<QDate>& end) {
    store::Statement query =
        db.prepare("UPDATE rate_item SET start_date = ?, end_date = ? WHERE setting_id = ? AND slot = ?");
    query.bind(1, DateText::toSql(start))
        .bind(2, DateText::toSql(end))
        .bind(3, settingId)
        .bind(4, int(slot))
        .run();
}

} // namespace server::RateStore
