/*
 * Turns the lines of the input into calls on a database that is opened for this input alone. The
 * calls share that database, so a later one can act on what an earlier one stored, while nothing
 * stored carries over to the next input. Each answer is checked right after its call, and the
 * stored settings once at the end. The operator and the clock are constants, so they do not vary
 * between runs of the same bytes.
 */
#include "harness/Finding.h"
#include "harness/Harnesses.h"
#include "methods/Dispatcher.h"
#include "rowsetxml/RowsetXml.h"
#include "store/Database.h"
#include "store/DemoData.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

// Bytes -> business-method calls as operator 1 on a fresh in-memory demo database, one call a line:
// "METHOD PARAMETERS", the method named by its catalogue name or, when the line starts with none, by
// its first byte. Every answer must be a failure with a message or a success without one whose
// record set reads; after the calls the stored settings must be consistent.

namespace fuzz {

namespace {

using server::store::Database;

// The catalogue: what the module calls and what the host calls.
constexpr std::string_view methods[] = {
    "Get_YHCKJX_List",         "View_YHCKJX_Item",       "Add_YHCKJX_Item",      "Edit_YHCKJX_Item",
    "Verify_YHCKJX_Item",      "Del_YHCKJX_Item",        "Undo_YHCKJX_Item",     "Update_Cklldate",
    "get_publicseq_YHCKJX",    "Getztlb_YHCKJX",         "GetZtsj_YHCKJX",       "Copy_Ckll_YHCKJX",
    "Del_TempCkll_Item",       "Get_Account_SysParam",   "Account_KMList_Leaf",  "TGZHSZ_YHCKJX",
    "GetZTMC_List_Trade",      "GetAccount_YHCKJX",      "CheckAccount_YHCKJX",  "CheckDykm_Date_YHCKJX",
    "MultiAccountCopy_YHCKJX", "Get_CKLL_list",          "Get_Ckll_item",        "Add_Ckll_Item",
    "Edit_Ckll_Item",          "Del_Ckll_YHCKJX",        "GetDictionary_YHCKJX", "GetGrants_YHCKJX",
    "GetOperators_YHCKJX",     "GetDatabaseDate_YHCKJX", "GetFunds_YHCKJX",      "GetLedgerAccounts_YHCKJX",
    "GetPendingTasks_YHCKJX",
};

constexpr int operatorId = 1;
// Bounds the time one input can take; lines after the eighth are ignored.
constexpr std::size_t maxCalls = 8;

struct Call {
    QString method;
    // A view into the fuzz input, not a copy, so a call must not outlive that buffer.
    QByteArrayView parameters;
};

// "Get_Ckll_item 5" gives that method with parameters "5". A name counts only when a space follows
// it; otherwise the first byte chooses: in "A5", 'A' is 65, and 65 % 33 methods = 32, so
// GetPendingTasks_YHCKJX gets "5".
Call callOf(std::string_view line) {
    for (const std::string_view name : methods) {
        // The size test comes first, so that the character after the name exists before it is
        // read.
        if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ' ')
            return {QString::fromLatin1(name.data(), qsizetype(name.size())),
                    QByteArrayView(line.data() + name.size() + 1, qsizetype(line.size() - name.size() - 1))};
    }
    // An empty line has no first byte to choose by, so it stands for the first method without
    // parameters.
    if (line.empty())
        return {QString::fromLatin1(methods[0].data(), qsizetype(methods[0].size())), {}};
    // The cast keeps the byte in 0 to 255 whether or not char is signed, so a saved input picks
    // the same method on every platform.
    const std::string_view name = methods[static_cast<unsigned char>(line[0]) % std::size(methods)];
    return {QString::fromLatin1(name.data(), qsizetype(name.size())),
            QByteArrayView(line.data() + 1, qsizetype(line.size() - 1))};
}

void checkAnswer(const Call& call, const server::CallResult& answer) {
    const std::string method = call.method.toStdString();
    if (!answer.succeeded()) {
        check(!answer.error.isEmpty(), method + " failed without a message");
        check(answer.xml.isEmpty(), method + " failed with a record set");
        return;
    }
    check(answer.error.isEmpty(), method + " succeeded with an error: " + answer.error.toStdString());
    // A success may come without a record set, so an empty answer passes; anything else must be
    // readable.
    if (!answer.xml.isEmpty()) {
        const data::RowsetXml::ReadResult read = data::RowsetXml::read(answer.xml);
        check(read.recordset != nullptr,
              method + " answered a record set that does not read: " + read.error.toStdString());
    }
}

// Meant for SELECT COUNT(*) statements, which yield exactly one row; that is why the result of
// step is not tested.
std::int64_t countOf(Database& db, std::string_view sql) {
    server::store::Statement statement = db.prepare(sql);
    statement.step();
    return statement.integer(0);
}

// What the maker-checker cycle keeps true of the stored settings, whatever the calls were.
void checkSettings(Database& db) {
    struct Invariant {
        const char* what;
        std::string_view violations; // SQL counting the rows that break it
    };
    // In the first two queries both sides of <> are 0 or 1, so a mismatch in either direction is
    // counted. A setting in state 3 without a row in slot 2 gives 1 <> 0, and one in state 0 with
    // such a row gives 0 <> 1.
    constexpr Invariant invariants[] = {
        {"a setting has a pending row exactly when it waits (new, modified, deleted)",
         "SELECT COUNT(*) FROM accrual_setting s WHERE (s.state IN (2, 3, 4)) <> EXISTS(SELECT 1 FROM "
         "setting_version v WHERE v.ztbh = s.ztbh AND v.bh = s.bh AND v.slot = 2)"},
        {"a setting has a stored row exactly when it is not new",
         "SELECT COUNT(*) FROM accrual_setting s WHERE (s.state <> 2) <> EXISTS(SELECT 1 FROM "
         "setting_version v WHERE v.ztbh = s.ztbh AND v.bh = s.bh AND v.slot = 1)"},
        {"at most one pending change per setting number",
         "SELECT COUNT(*) FROM (SELECT bh FROM setting_version WHERE slot = 2 GROUP BY bh HAVING COUNT(*) > "
         "1)"},
        {"a modified or deleted setting remembers the state its change began in",
         "SELECT COUNT(*) FROM accrual_setting WHERE state IN (3, 4) AND (prior_state IS NULL OR prior_state "
         "NOT IN (0, 1))"},
        {"pending rate items belong to a setting marked as having them",
         "SELECT COUNT(*) FROM rate_item r WHERE r.slot = 2 AND NOT EXISTS(SELECT 1 FROM accrual_setting s "
         "WHERE s.bh = r.setting_id AND s.rates_pending = 1)"},
        {"every version belongs to a setting",
         "SELECT COUNT(*) FROM setting_version v WHERE NOT EXISTS(SELECT 1 FROM accrual_setting s WHERE "
         "s.ztbh = v.ztbh AND s.bh = v.bh)"},
    };
    for (const Invariant& invariant : invariants) {
        const std::int64_t violations = countOf(db, invariant.violations);
        check(violations == 0,
              std::string(invariant.what) + ": " + std::to_string(violations) + " settings break it");
    }
    // SQLite returns one row for each broken reference, so the absence of a first row means there
    // are none.
    server::store::Statement foreignKeys = db.prepare("PRAGMA foreign_key_check");
    check(!foreignKeys.step(), "a row refers to a row that does not exist");
}

} // namespace

void fuzzService(const std::uint8_t* data, std::size_t size) {
    static const server::Dispatcher dispatcher;
    // A fixed time keeps answers that depend on the date the same whenever a saved input is run
    // again.
    const QDateTime now(QDate(2026, 6, 12), QTime(10, 0));
    // Each open of ":memory:" gives a new, empty database, which disappears with this pointer.
    const std::unique_ptr<Database> db = Database::open(QStringLiteral(":memory:"));
    QString error;
    check(server::store::DemoData::load(*db, &error), "the demo data does not load: " + error.toStdString());
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::size_t calls = 0; calls < maxCalls && !input.empty(); ++calls) {
        // Without a line break find returns the largest size value, and min turns that into the
        // end of the input. For "ab\ncd" the first round has end = 2 and passes "ab".
        const std::size_t end = std::min(input.find('\n'), input.size());
        const Call call = callOf(input.substr(0, end));
        // Skips the line and its break, capped for a last line that has none: "ab\ncd" loses 3
        // bytes, then "cd" loses 2. At least one byte goes each round. Only the view moves, so the
        // parameters of the call stay valid.
        input.remove_prefix(std::min(end + 1, input.size()));
        checkAnswer(call, dispatcher.callUtf8(*db, operatorId, now, call.method, call.parameters));
    }
    // Runs whether the calls succeeded or failed, so a failed call that left half a change behind
    // is caught too.
    checkSettings(*db);
}

} // namespace fuzz
