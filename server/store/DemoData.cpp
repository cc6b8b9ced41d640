/*
 * Fills a new database with a fixed demo data set and tells later whether a database holds it.
 * load runs the SQL text in one write transaction; among its rows is the database_property entry
 * that isDemo looks for, so the marker is committed with the data or not at all. signIns gives the
 * clear passwords for the operator rows, which hold only hashes, and the two lists must be kept in
 * step by hand. The tables and columns come from the migrations, which Database::open has applied.
 */
#include "store/DemoData.h"

#include "store/Database.h"
#include "store/Transaction.h"

#include <string_view>

namespace server::store::DemoData {

namespace {

// Amounts in 1/10000 (tier bounds), rates in 1/1000000 (percent per year).
constexpr std::string_view kDemo = R"sql(
INSERT INTO ledger_system (id, name) VALUES (1, '新会计准则科目体系'), (2, '旧会计制度科目体系');

INSERT INTO fund_account (ztbh, name, created_on, closed_on, category, ledger_system) VALUES
    (1, '稳健收益债券基金', NULL, NULL, 1, 1),
    (2, '成长精选混合基金', '2023-01-01', '2025-12-31', 2, 1),
    (3, '货币市场基金', NULL, NULL, NULL, 2);

-- Passwords (server/README.md): demo-op1, demo-op2, demo-op3, as Argon2id hash texts.
INSERT INTO operator (id, name, active, password_hash) VALUES
    (1, '张敏', 1, '$argon2id$v=19$m=65536,t=2,p=1$Z16qD8whsH1yqGtatq7CAw$dd8ao3TKv2JyXsrmkCtHBiBKrmyd61SOoWsgXfqyQ/g'),
    (2, '李强', 1, '$argon2id$v=19$m=65536,t=2,p=1$6j1l+UT5ErCtZbNGCE5KJQ$ac72qxZPM6qdJMQYiX5ar0YWiZxEL9/KQffV5RuShgM'),
    (3, '王芳', 1, '$argon2id$v=19$m=65536,t=2,p=1$FuNfmIE3GiOKSXo+ENL6gQ$+g4TUG2vGqLIaajUfqSooBVt9ZQMB7zS5yX2mPQ378M');

INSERT INTO database_property (name, value) VALUES ('demo', '1');

-- 1: modify and delete, 2: verify, 3: every right; on the form and on all three sets.
INSERT INTO form_grant (operator_id, form, rights) VALUES (1, 'YHCKJX', 3), (2, 'YHCKJX', 4), (3, 'YHCKJX', 7);
INSERT INTO fund_grant (operator_id, ztbh, form, rights) VALUES
    (1, 1, 'YHCKJX', 3), (1, 2, 'YHCKJX', 3), (1, 3, 'YHCKJX', 3),
    (2, 1, 'YHCKJX', 4), (2, 2, 'YHCKJX', 4), (2, 3, 'YHCKJX', 4),
    (3, 1, 'YHCKJX', 7), (3, 2, 'YHCKJX', 7), (3, 3, 'YHCKJX', 7);

INSERT INTO dictionary_entry (dictionary, code, text, position) VALUES
    ('10238', '01', '积数法', 1),
    ('10238', '02', '余额法', 2),
    ('10238', '03', '积数+分段', 3),
    ('10238', '04', '余额+累进分段', 4),
    ('10238', '05', '余额+非累进分段', 5),
    ('10238', '06', '余额+当日买入-当日卖出(积数法)', 6),
    ('10238', '07', '余额+当日买入-当日卖出(余额法)', 7),
    ('10266', '01', '活期存款基准利率', 1),
    ('10266', '02', '三个月定期存款基准利率', 2),
    ('10266', '03', '六个月定期存款基准利率', 3),
    ('10266', '04', '一年定期存款基准利率', 4),
    ('10266', '05', '隔夜同业拆放利率', 5),
    ('10266', '06', '一周同业拆放利率', 6);

INSERT INTO system_parameter (ztbh, name, value, description) VALUES
    (0, 'JCSZ_YHCKJXSZSFFH', '2', '银行存款计息设置是否复核'),
    (0, 'PTSZ_HSZCSRSJ', '0', '是否计提利息所得税'),
    (1, 'PTSZ_HSZCSRSJ', '1', '是否计提利息所得税'),
    (2, 'PTSZ_HSZCSRSJ', '1', '是否计提利息所得税'),
    (1, 'ZZYQ_LXJSDYKM', '1', '利息计算的对应科目是否需要多科目余额');

INSERT INTO ledger_account (ztbh, code, name, direction, is_leaf, business_type) VALUES
    (1, '1002', '银行存款', 0, 0, 2000),
    (1, '100201', '工商银行活期存款', 0, 1, 2000),
    (1, '100202', '建设银行活期存款', 0, 1, 2000),
    (1, '100203', '招商银行协定存款', 0, 1, 2000),
    (1, '1204', '应收利息', 1, 0, 2000),
    (1, '120401', '应收银行存款利息', 1, 1, 2000),
    (1, '6011', '利息收入', 2, 0, 2000),
    (1, '601101', '存款利息收入', 2, 1, 2000),
    (1, '2221', '应交税费', 3, 0, 2000),
    (1, '222101', '应交利息所得税', 3, 1, 2000),
    (2, '1002', '银行存款', 0, 0, 2000),
    (2, '100201', '工商银行活期存款', 0, 1, 2000),
    (2, '100202', '建设银行活期存款', 0, 1, 2000),
    (2, '100203', '招商银行协定存款', 0, 1, 2000),
    (2, '1204', '应收利息', 1, 0, 2000),
    (2, '120401', '应收银行存款利息', 1, 1, 2000),
    (2, '6011', '利息收入', 2, 0, 2000),
    (2, '601101', '存款利息收入', 2, 1, 2000),
    (2, '2221', '应交税费', 3, 0, 2000),
    (2, '222101', '应交利息所得税', 3, 1, 2000),
    (3, '1021', '银行存款', 0, 0, 2000),
    (3, '102101', '中国银行活期存款', 0, 1, 2000),
    (3, '102102', '农业银行活期存款', 0, 1, 2000),
    (3, '1131', '应收利息', 1, 0, 2000),
    (3, '113101', '应收存款利息', 1, 1, 2000),
    (3, '6111', '利息收入', 2, 0, 2000),
    (3, '611101', '存款利息收入', 2, 1, 2000),
    (3, '2171', '应交税金', 3, 0, 2000),
    (3, '217101', '应交利息所得税', 3, 1, 2000);

INSERT INTO custody_account (ztbh, account_no, name, bank, ledger_code) VALUES
    (1, '0200001009012345678', '稳健收益债券基金托管户', '工商银行北京分行营业部', '100201'),
    (1, '11050160360000000123', '稳健收益债券基金备付金户', '建设银行北京分行', '100202'),
    (2, '0200001009087654321', '成长精选混合基金托管户', '工商银行上海分行', '100201'),
    (3, '104100000011', '货币市场基金托管户', '中国银行深圳分行', '102101');

INSERT INTO accrual_setting (ztbh, bh, state, rates_pending, prior_state) VALUES
    (1, 1, 1, 0, NULL), (1, 2, 2, 0, NULL), (1, 3, 3, 0, 1), (2, 4, 4, 0, 1), (2, 5, 5, 0, NULL), (3, 6, 0, 0, NULL),
    (1, 7, 1, 0, NULL), (3, 8, 2, 0, NULL);

-- The makers of the waiting changes, and of setting 6 written without verification.
INSERT INTO setting_contributor (ztbh, bh, slot, operator_id) VALUES
    (1, 2, 2, 1), (1, 3, 2, 1), (2, 4, 2, 1), (3, 6, 1, 3), (3, 8, 2, 3);

INSERT INTO setting_version (ztbh, bh, slot, deposit_name, deposit_no, accrual_type, annual_rate_e6, days_per_year,
    posting_lag, begin_date, end_date, corresponding_accounts, debit_account, credit_account, interest_account,
    tax_account, rate_type, benchmark_rate, modifier_id, modified_at, verifier_id, verified_at) VALUES
    (1, 1, 1, '稳健收益债券基金托管户', '0200001009012345678', '04', 0, 360, 1, '2024-01-01', NULL,
        '100201', '120401', '601101', '100201', NULL, 99, NULL, 1, '2024-01-02 09:00:00', 2, '2024-01-02 10:00:00'),
    (1, 2, 2, '稳健收益债券基金备付金户', '11050160360000000123', '02', 350000, 360, 0, '2024-01-01', '2024-12-31',
        '100202', '120401', '601101', NULL, '222101', 99, NULL, 1, '2024-03-01 09:30:00', NULL, NULL),
    (1, 3, 1, '招商银行协定存款户', '755912345610801', '02', 1150000, 365, 0, '2024-01-01', NULL,
        '100203', '120401', '601101', '100203', NULL, 99, NULL, 3, '2024-01-05 14:00:00', 2, '2024-01-05 15:00:00'),
    (1, 3, 2, '招商银行协定存款户', '755912345610801', '02', 1350000, 365, 2, '2024-01-01', NULL,
        '100203', '120401', '601101', '100203', NULL, 99, NULL, 1, '2024-03-02 10:00:00', NULL, NULL),
    (2, 4, 1, '成长精选混合基金托管户', '0200001009087654321', '01', 0, 360, 0, '2023-01-01', NULL,
        '100201', '120401', '601101', '100201', NULL, 99, NULL, 1, '2023-01-03 09:00:00', 2, '2023-01-03 11:00:00'),
    (2, 4, 2, '成长精选混合基金托管户', '0200001009087654321', '01', 0, 360, 0, '2023-01-01', NULL,
        '100201', '120401', '601101', '100201', NULL, 99, NULL, 1, '2024-03-03 16:00:00', NULL, NULL),
    (2, 5, 1, '成长精选混合基金备付金户', '31050161393600001234', '02', 300000, 360, 0, '2023-01-01', '2023-12-31',
        '100202', '120401', '601101', NULL, NULL, 99, NULL, 1, '2023-12-28 09:00:00', 2, '2023-12-29 09:00:00'),
    (3, 6, 1, '货币市场基金托管户', '104100000011', '03', 0, 360, 0, '2024-01-01', '2024-12-31',
        '102101', '113101', '611101', '102101', NULL, 99, NULL, 3, '2024-01-08 09:00:00', NULL, NULL),
    (1, 7, 1, '稳健收益债券基金活期户', '0200001009012345679', '05', 0, 360, 1, '2024-01-01', NULL,
        '100201,100202', '120401', '601101', '100201', '222101', 99, NULL, 3, '2024-01-10 09:00:00', 2, '2024-01-10 10:00:00'),
    (3, 8, 2, '货币市场基金同业存款户', '12345678901234567', '02', 0, 360, 0, '2024-03-01', '2024-12-31',
        '102102', '113101', '611101', NULL, NULL, 12, '05', 3, '2024-03-04 09:00:00', NULL, NULL);

INSERT INTO rate_item (setting_id, slot, business_type, start_date, tier_floor_e4, tail_digits, end_date, rate_e6,
    tier_ceiling_e4) VALUES
    (1, 1, 2000, '2024-01-01', 0, 0, NULL, 350000, 1000000000),
    (1, 1, 2000, '2024-01-01', 1000000000, 0, NULL, 1100000, 10000000000),
    (1, 1, 2000, '2024-01-01', 10000000000, 0, NULL, 1350000, NULL),
    (1, 1, 2000, '2024-01-01', 0, 2, NULL, 350000, 0),
    (4, 1, 2000, '2023-01-01', 0, 0, '2023-12-31', 1200000, NULL),
    (4, 1, 2000, '2024-01-01', 0, 0, NULL, 1000000, NULL),
    (6, 1, 2000, '2024-01-01', 0, 0, '2024-06-30', 1200000, 5000000000),
    (6, 1, 2000, '2024-01-01', 5000000000, 0, '2024-06-30', 1500000, NULL),
    (6, 1, 2000, '2024-07-01', 0, 0, '2024-12-31', 1000000, NULL),
    (7, 1, 2000, '2024-01-01', 0, 0, NULL, 300000, 500000000),
    (7, 1, 2000, '2024-01-01', 500000000, 0, NULL, 800000, NULL);

UPDATE public_sequence SET next_value = 100 WHERE name = 'public';
)sql";

} // namespace

// The numbers and names repeat the operator rows of kDemo, and each password must be the one its
// row's Argon2id hash was made from. Changing a password here alone leaves the old hash in the
// database; the SQL needs a new hash text as well.
const std::vector<SignIn>& signIns() {
    // Built once, on the first call, which C++ guarantees even when threads race for it; the
    // reference handed out stays valid until the program ends.
    static const std::vector<SignIn> operators{
        {1, QStringLiteral("张敏"), QStringLiteral("demo-op1")},
        {2, QStringLiteral("李强"), QStringLiteral("demo-op2")},
        {3, QStringLiteral("王芳"), QStringLiteral("demo-op3")},
    };
    return operators;
}

// Looks for the marker, not for the demo rows themselves: a demo database edited since still
// counts as one, and a database with similar data of its own does not. database_property comes
// with schema version 2, so the migrations must have run.
bool isDemo(Database& db) {
    Statement query = db.prepare("SELECT value FROM database_property WHERE name = 'demo'");
    // Without the row, step gives false and the text is not read. The comparison is done while
    // query still lives, as a text view may point into its current row.
    return query.step() && query.textView(0) == u"1";
}

// Refuses before writing, so a database with even one fund account set is left as it was. Only
// fund_account is counted: rows in other tables do not stop the load here, but one with the same
// key as a demo row, such as operator 1, makes the insert fail on its primary key, and the error
// leaves before the commit.
bool load(Database& db, QString* error) {
    // Taken before the count, because a write transaction shuts out other writers: a second
    // process loading at the same moment waits, then finds 3 sets and refuses.
    Transaction transaction(db, Transaction::Mode::Write);
    Statement existing = db.prepare("SELECT COUNT(*) FROM fund_account");
    // COUNT returns one row holding 0 for an empty table, so a new database goes on to the insert.
    if (existing.step() && existing.integer(0) > 0) {
        if (error)
            *error = QStringLiteral("数据库中已有账套数据，演示数据只能装入新数据库");
        return false;
    }
    // The order inside the text follows the foreign keys: ledger systems before fund account sets,
    // operators before grants, ledger accounts before custody accounts and versions, settings
    // before contributors and versions. Setting numbers 1 to 8 are written directly, so the
    // closing update moves the public sequence to 100, clear of them. Each setting's rows fit its
    // state: 2 has slot 2 only, 3 and 4 both slots, 0, 1 and 5 slot 1 only. Amounts are scaled: a
    // tier floor of 1000000000 is 100,000 and a rate of 350000 is 0.35 percent a year.
    db.exec(kDemo);
    // An SqlError from the text skips this line, so no part of the set is committed.
    transaction.commit();
    return true;
}

} // namespace server::store::DemoData
