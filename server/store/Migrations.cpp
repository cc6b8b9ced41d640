/*
 * Brings a database from the schema version it has to the newest one. Each step is a block of SQL,
 * and the schema_version table records which steps a database has had; apply compares its highest
 * number with latestVersion and runs the missing steps in order. Steps, version rows and the
 * creation of schema_version share one write transaction, so a failure on the way commits none of
 * them.
 */
#include "store/Migrations.h"

#include "store/Database.h"
#include "store/SqlError.h"
#include "store/Transaction.h"

#include <array>
#include <string_view>

namespace server::store {

namespace {

// Standard SQL only (PostgreSQL runs it as it stands): explicit keys, no rowid reliance, dates as
// DATE ('YYYY-MM-DD'), times as TIMESTAMP, exact decimals as scaled BIGINT, flags as SMALLINT.
constexpr std::string_view kVersion1 = R"sql(
CREATE TABLE ledger_system (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(100) NOT NULL
);

-- Fund account sets (账套).
CREATE TABLE fund_account (
    ztbh INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(200) NOT NULL,
    created_on DATE,
    closed_on DATE,
    category INTEGER,
    ledger_system INTEGER NOT NULL REFERENCES ledger_system (id)
);

CREATE TABLE operator (
    id INTEGER NOT NULL PRIMARY KEY,
    name VARCHAR(100) NOT NULL,
    active SMALLINT NOT NULL DEFAULT 1
);

-- Rights bits: 1 modify, 2 delete, 4 verify. Per form, and per form and fund account set.
CREATE TABLE form_grant (
    operator_id INTEGER NOT NULL REFERENCES operator (id),
    form VARCHAR(100) NOT NULL,
    rights INTEGER NOT NULL,
    PRIMARY KEY (operator_id, form)
);

CREATE TABLE fund_grant (
    operator_id INTEGER NOT NULL REFERENCES operator (id),
    ztbh INTEGER NOT NULL REFERENCES fund_account (ztbh),
    form VARCHAR(100) NOT NULL,
    rights INTEGER NOT NULL,
    PRIMARY KEY (operator_id, ztbh, form)
);

CREATE TABLE dictionary_entry (
    dictionary VARCHAR(50) NOT NULL,
    code VARCHAR(50) NOT NULL,
    text VARCHAR(200) NOT NULL,
    position INTEGER NOT NULL,
    PRIMARY KEY (dictionary, code)
);

-- ztbh 0 holds the parameters of the whole system; a fund account set's own value wins.
CREATE TABLE system_parameter (
    ztbh INTEGER NOT NULL,
    name VARCHAR(100) NOT NULL,
    value VARCHAR(200) NOT NULL,
    description VARCHAR(200),
    PRIMARY KEY (ztbh, name)
);

-- direction (l_jdfx): 0 corresponding and interest received, 1 debit, 2 credit, 3 income tax.
CREATE TABLE ledger_account (
    ztbh INTEGER NOT NULL REFERENCES fund_account (ztbh),
    code VARCHAR(50) NOT NULL,
    name VARCHAR(200) NOT NULL,
    direction SMALLINT NOT NULL,
    is_leaf SMALLINT NOT NULL,
    business_type INTEGER NOT NULL,
    PRIMARY KEY (ztbh, code)
);

CREATE TABLE custody_account (
    ztbh INTEGER NOT NULL REFERENCES fund_account (ztbh),
    account_no VARCHAR(32) NOT NULL,
    name VARCHAR(100) NOT NULL,
    bank VARCHAR(100) NOT NULL,
    ledger_code VARCHAR(50) NOT NULL,
    PRIMARY KEY (ztbh, account_no),
    FOREIGN KEY (ztbh, ledger_code) REFERENCES ledger_account (ztbh, code)
);

CREATE TABLE public_sequence (
    name VARCHAR(50) NOT NULL PRIMARY KEY,
    next_value BIGINT NOT NULL
);

-- Every number handed out by the public sequence, and to whom: a new setting or its temporary
-- rate items may only use a number its operator was given.
CREATE TABLE issued_number (
    number BIGINT NOT NULL PRIMARY KEY,
    operator_id INTEGER NOT NULL REFERENCES operator (id),
    issued_at TIMESTAMP NOT NULL
);

-- An accrual setting. state: 0 written without a check, 1 verified, 2 new, 3 modified and
-- 4 deletion awaiting verification, 5 void. Its values live in setting_version: slot 1 the
-- stored row (absent in state 2), slot 2 the pending row (states 2, 3 and 4).
-- Numbers are unique across fund account sets because rate items name the setting by number.
CREATE TABLE accrual_setting (
    ztbh INTEGER NOT NULL REFERENCES fund_account (ztbh),
    bh BIGINT NOT NULL,
    state SMALLINT NOT NULL,
    rates_pending SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (ztbh, bh),
    UNIQUE (bh),
    CHECK (state BETWEEN 0 AND 5)
);

CREATE TABLE setting_version (
    ztbh INTEGER NOT NULL,
    bh BIGINT NOT NULL,
    slot SMALLINT NOT NULL,
    deposit_name VARCHAR(100) NOT NULL,
    deposit_no VARCHAR(32) NOT NULL,
    accrual_type VARCHAR(2) NOT NULL,
    annual_rate_e6 BIGINT NOT NULL,
    days_per_year INTEGER NOT NULL,
    posting_lag INTEGER NOT NULL,
    begin_date DATE NOT NULL,
    end_date DATE,
    corresponding_accounts VARCHAR(500) NOT NULL,
    debit_account VARCHAR(50) NOT NULL,
    credit_account VARCHAR(50) NOT NULL,
    interest_account VARCHAR(50),
    tax_account VARCHAR(50),
    rate_type INTEGER NOT NULL,
    benchmark_rate VARCHAR(50),
    modifier_id INTEGER REFERENCES operator (id),
    modified_at TIMESTAMP,
    verifier_id INTEGER REFERENCES operator (id),
    verified_at TIMESTAMP,
    PRIMARY KEY (ztbh, bh, slot),
    FOREIGN KEY (ztbh, bh) REFERENCES accrual_setting (ztbh, bh) ON DELETE CASCADE,
    FOREIGN KEY (ztbh, debit_account) REFERENCES ledger_account (ztbh, code),
    FOREIGN KEY (ztbh, credit_account) REFERENCES ledger_account (ztbh, code),
    FOREIGN KEY (ztbh, interest_account) REFERENCES ledger_account (ztbh, code),
    FOREIGN KEY (ztbh, tax_account) REFERENCES ledger_account (ztbh, code),
    CHECK (slot IN (1, 2))
);

-- Rate items of a setting number (also before the setting exists: temporary items of a new
-- number). slot 1 the stored items, slot 2 the pending items of a setting under modification
-- (accrual_setting.rates_pending). Bounds in 1/10000, rates in 1/1000000; no ceiling = NULL.
CREATE TABLE rate_item (
    setting_id BIGINT NOT NULL,
    slot SMALLINT NOT NULL,
    business_type INTEGER NOT NULL,
    start_date DATE NOT NULL,
    tier_floor_e4 BIGINT NOT NULL,
    tail_digits INTEGER NOT NULL,
    end_date DATE,
    rate_e6 BIGINT NOT NULL,
    tier_ceiling_e4 BIGINT,
    PRIMARY KEY (setting_id, slot, business_type, start_date, tier_floor_e4, tail_digits),
    CHECK (slot IN (1, 2))
);

INSERT INTO public_sequence (name, next_value) VALUES ('public', 1);
)sql";

// Sign-in and facts about the database itself.
constexpr std::string_view kVersion2 = R"sql(
-- The operator's password as a libsodium Argon2id hash text (crypto_pwhash_str); NULL: no
-- password set, the operator cannot sign in.
ALTER TABLE operator ADD COLUMN password_hash VARCHAR(128);

-- Facts about the database as a whole ("demo": the demo data set was loaded into it).
CREATE TABLE database_property (
    name VARCHAR(50) NOT NULL PRIMARY KEY,
    value VARCHAR(200) NOT NULL
);
)sql";

// Who contributed to a change and what a withdrawal restores; numbers outstanding only until used.
constexpr std::string_view kVersion3 = R"sql(
-- The state a setting had when its pending change began (0 or 1): a withdrawal restores it.
ALTER TABLE accrual_setting ADD COLUMN prior_state SMALLINT;
UPDATE accrual_setting SET prior_state = 1 WHERE state IN (3, 4);

-- Everyone who changed a setting since it was last verified: slot 1 for a stored row written
-- without verification (state 0), slot 2 for the pending change. With "JCSZ_YHCKJXSZSFFH" = 2
-- nobody listed may verify it.
CREATE TABLE setting_contributor (
    ztbh INTEGER NOT NULL,
    bh BIGINT NOT NULL,
    slot SMALLINT NOT NULL,
    operator_id INTEGER NOT NULL REFERENCES operator (id),
    PRIMARY KEY (ztbh, bh, slot, operator_id),
    FOREIGN KEY (ztbh, bh) REFERENCES accrual_setting (ztbh, bh) ON DELETE CASCADE,
    CHECK (slot IN (1, 2))
);
INSERT INTO setting_contributor (ztbh, bh, slot, operator_id)
    SELECT s.ztbh, s.bh, v.slot, v.modifier_id FROM accrual_setting s
    JOIN setting_version v ON v.ztbh = s.ztbh AND v.bh = s.bh
    WHERE v.modifier_id IS NOT NULL AND ((s.state IN (2, 3, 4) AND v.slot = 2) OR (s.state = 0 AND v.slot = 1));

-- issued_number keeps the numbers handed out and not yet used by a setting: a setting made
-- under a number takes it over, and numbers left unused expire with their temporary rate items.
DELETE FROM issued_number WHERE number IN (SELECT bh FROM accrual_setting);
CREATE INDEX issued_number_by_operator ON issued_number (operator_id);
CREATE INDEX issued_number_by_time ON issued_number (issued_at);
)sql";

// The network server's: the audit trail, sign-in sessions and failed sign-ins.
constexpr std::string_view kVersion4 = R"sql(
-- Every write call and every refused one; rows are only ever added. operator_id NULL: a call
-- without a valid session. bh, ztbh: the setting its parameters name, if any.
CREATE TABLE audit_entry (
    id BIGINT NOT NULL PRIMARY KEY,
    at TIMESTAMP NOT NULL,
    operator_id INTEGER,
    client_address VARCHAR(64) NOT NULL,
    method VARCHAR(64) NOT NULL,
    ztbh INTEGER,
    bh BIGINT,
    return_code INTEGER NOT NULL
);
CREATE INDEX audit_entry_by_setting ON audit_entry (bh, id);

-- A signed-in operator's session, by the digest of its token (the token itself is only the
-- client's). Times in seconds since 1970 (UTC).
CREATE TABLE operator_session (
    token_digest VARCHAR(64) NOT NULL PRIMARY KEY,
    operator_id INTEGER NOT NULL REFERENCES operator (id),
    client_address VARCHAR(64) NOT NULL,
    created_at BIGINT NOT NULL,
    last_seen_at BIGINT NOT NULL
);
CREATE INDEX operator_session_by_time ON operator_session (last_seen_at);

-- Failed sign-ins in a row per operator number (known or not), and until when it is locked.
CREATE TABLE sign_in_failure (
    operator_id INTEGER NOT NULL PRIMARY KEY,
    failures INTEGER NOT NULL,
    last_failure_at BIGINT NOT NULL,
    locked_until BIGINT
);
)sql";

// The place in the array is the version: element 0 leads to version 1, element 3 to version 4.
// Later steps build on earlier ones, as kVersion2 adds a column to the operator table of kVersion1
// and kVersion3 fills its new table from setting_version. A schema change therefore goes in as a
// new text at the end. An edit to a text already listed would reach new databases only, as those
// past that version do not run it again, and the two would then differ under the same number.
constexpr std::array kMigrations{kVersion1, kVersion2, kVersion3, kVersion4};

} // namespace

// Follows the length of kMigrations, so a text appended there raises the supported version without
// another edit.
int Migrations::latestVersion() {
    return static_cast<int>(kMigrations.size());
}

// Database::open calls this for each connection, the later ones of a pool too, so an up-to-date
// database must pass through unchanged: at version 4 the loop is not entered. The write lock is
// taken even then, so opening a connection may have to wait for another writer. Throws SqlError
// when the database is newer than the program or a statement fails.
void Migrations::apply(Database& db) {
    // Under the write lock, so that two processes opening one new file migrate it once.
    Transaction transaction(db, Transaction::Mode::Write);
    // Comes before the version is read, as schemaVersion would fail on a database without the
    // table. It is no numbered step itself, since the numbers are kept in it; on later opens IF
    // NOT EXISTS makes it do nothing.
    db.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // Read with the lock held: if another process migrated the file while this one waited, the new
    // version is seen here and no step runs twice.
    const int current = db.schemaVersion();
    // A newer program may have changed tables in ways this one does not know, so with 4 the newest
    // here a database at version 5 is refused before any step runs.
    if (current > latestVersion())
        throw SqlError(
            0, QStringLiteral("数据库版本%1高于本程序支持的版本%2").arg(current).arg(latestVersion()));
    // A new database starts at 0 and runs versions 1 to 4; one at 2 runs 3 and 4, which are
    // elements 2 and 3 of the array.
    for (int version = current + 1; version <= latestVersion(); ++version) {
        // Steps carry data over as well as tables, so they rely on the rows earlier versions left.
        // Version 3 gives settings in state 3 or 4 the prior state 1 and leaves it null for the
        // others. It also enters the modifier of the waiting row as contributor: for a setting in
        // state 3 with modifier 5 in slot 1 and 7 in slot 2, only 7 is entered, under slot 2.
        db.exec(kMigrations[version - 1]);
        // Each step adds a row instead of updating one: after versions 1 to 4 the table holds four
        // rows and the highest counts. The row commits together with the step's SQL, so a recorded
        // version means its tables were made.
        db.prepare("INSERT INTO schema_version (version) VALUES (?)").bind(1, version).run();
    }
    // Only now can other connections see the new tables, and the write lock is given up for
    // whoever waits to open the same database.
    transaction.commit();
}

} // namespace server::store
