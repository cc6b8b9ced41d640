// Rights on every write: numbers only for operators who may add somewhere, temporary rate items
// only for them and bounded, and system parameters of a fund account set only where granted.
#include "server/ServerFixture.h"
#include "store/Database.h"
#include "store/Transaction.h"

namespace server::test {
namespace {

constexpr int kNoRights = 4; // an operator without any grant

// Prepares rows the demo data lacks through a connection of its own, past the service. Fixed
// numbers with known owners let the cases name them in constant parameter texts.
class RightsTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // A skip or a failed assertion in the base SetUp returns from that function alone. After a
        // skip no database object exists, and the inserts below would use a null pointer.
        if (IsSkipped())
            return;
        admin("INSERT INTO operator (id, name, active) VALUES (4, '赵磊', 1)");
        // Number 200 was issued to the checker before, 201 to the maker.
        admin("INSERT INTO issued_number (number, operator_id, issued_at) VALUES "
              "(200, 2, '2024-04-01 09:00:00'), (201, 1, '2024-04-01 09:00:00')");
    }
    void admin(const char* sql) { openDatabase()->exec(sql); }
    // Returns -1 when the query gives no row, so that this cannot pass for a count of zero. The
    // connection is declared before the statement and so outlives it.
    std::int64_t count(const char* sql) {
        const std::unique_ptr<store::Database> db = openDatabase();
        store::Statement query = db->prepare(sql);
        return query.step() ? query.integer(0) : -1;
    }
};

// Builds one rate item for a setting number. Tests that add several items to the same number vary
// the tier floor to keep them apart.
QString rateOf(int id, const QString& floor = QStringLiteral("0")) {
    return QStringLiteral(
               R"(<Param ksrq="2024-01-01" dqrq="" ll="1.5" id="%1" ywlb="2000" jxlb="04" fdxx="%2" wscl="0" fdsx="null"/>)")
        .arg(id)
        .arg(floor);
}

// Sends each request as operators with different grants, then counts rows to show that the
// refusals wrote nothing. The cases share one database, and the copy to 201 is the one that leaves
// rate items.
TEST_F(RightsTest, NumbersRateItemsAndParametersNeedTheirRights) {
    const struct {
        const char* what;
        int operatorId;
        const char* method;
        QString param;
        int code;
        const char* error;
    } cases[] = {
        {"number, no rights", kNoRights, "get_publicseq_YHCKJX", {}, -2, "您没有任何账套的修改权限"},
        {"number, verify only", kChecker, "get_publicseq_YHCKJX", {}, -2, "您没有任何账套的修改权限"},
        {"number, modify", kMaker, "get_publicseq_YHCKJX", {}, 0, ""},
        {"rate copy, verify only", kChecker, "Copy_Ckll_YHCKJX",
         QStringLiteral(R"(<Param oldID="1" ItemID="200"/>)"), -2, "您没有任何账套的修改权限"},
        {"rate item, verify only", kChecker, "Add_Ckll_Item", rateOf(200), -2, "您没有任何账套的修改权限"},
        {"rate copy, modify", kMaker, "Copy_Ckll_YHCKJX",
         QStringLiteral(R"(<Param oldID="1" ItemID="201"/>)"), 1, ""},
        {"rate copy, another's number", kMaker, "Copy_Ckll_YHCKJX",
         QStringLiteral(R"(<Param oldID="1" ItemID="200"/>)"), -3, "编号200不是分配给当前操作员的新编号"},
        {"parameter of a set, no grant", kNoRights, "Get_Account_SysParam",
         QStringLiteral(R"(<Param FundID="1" Param="PTSZ_HSZCSRSJ" Default="0" Desc=""/>)"), -2,
         "您没有账套1的权限"},
        {"parameter of the system, no grant", kNoRights, "Get_Account_SysParam",
         QStringLiteral(R"(<Param FundID="0" Param="JCSZ_YHCKJXSZSFFH" Default="3" Desc=""/>)"), 0, ""},
        {"parameter of a set, verify only", kChecker, "Get_Account_SysParam",
         QStringLiteral(R"(<Param FundID="1" Param="PTSZ_HSZCSRSJ" Default="0" Desc=""/>)"), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CallResult result = call(c.operatorId, QString::fromLatin1(c.method), c.param);
        EXPECT_EQ(result.code, c.code);
        // The message is compared by its beginning, since some texts go on after the part given
        // here. An empty expectation cuts the message to nothing and matches whatever came, so the
        // successful cases are judged by their code alone.
        const QString expected = QString::fromUtf8(c.error);
        EXPECT_EQ(result.error.left(expected.size()), expected);
    }
    // Number 200 belongs to the checker. Neither the checker's own two attempts nor the maker's
    // copy may have put items under it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM rate_item WHERE setting_id = 200"), 0);
    // The copy brought over the four rate items of demo setting 1.
    EXPECT_EQ(count("SELECT COUNT(*) FROM rate_item WHERE setting_id = 201"), 4);
    // The one row left is number 200 from SetUp: the refused requests of operators 2 and 4 issued
    // nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM issued_number WHERE operator_id IN (2, 4)"), 1);
}

// Fills the maker's number 201 to one item below the bound, then shows that one more fits and the
// next does not.
TEST_F(RightsTest, TemporaryRateItemsAreBoundedPerOperator) {
    {
        // The inner block ends the statement, the transaction and the connection before the
        // service writes to the same table.
        const std::unique_ptr<store::Database> db = openDatabase();
        // One transaction around the inserts saves a commit per row.
        store::Transaction transaction(*db, store::Transaction::Mode::Write);
        store::Statement insert =
            db->prepare("INSERT INTO rate_item (setting_id, slot, business_type, start_date, "
                        "tier_floor_e4, tail_digits, rate_e6) VALUES (201, 1, 2000, "
                        "'2024-01-01', ?, 0, 1000000)");
        // Runs from 1 to 999, giving 999 items with floors 10,000 apart. Floor 0 stays free, so
        // the first call below adds item 1,000 and is accepted.
        for (int i = 1; i < 1'000; ++i) {
            // A statement that has run must be reset before it takes new values and runs again.
            insert.reset();
            insert.bind(1, std::int64_t(i) * 10'000);
            insert.run();
        }
        transaction.commit();
    }
    EXPECT_EQ(call(kMaker, QStringLiteral("Add_Ckll_Item"), rateOf(201, QStringLiteral("0"))).code, 1);
    // The floor 0.5 differs from the 0 just added, so the refusal comes from the count and not
    // from a repeated tier.
    const CallResult beyond =
        call(kMaker, QStringLiteral("Add_Ckll_Item"), rateOf(201, QStringLiteral("0.5")));
    EXPECT_EQ(beyond.code, -3);
    EXPECT_TRUE(beyond.error.startsWith(QStringLiteral("尚未保存的设置下的存款利率条目已达上限")))
        << beyond.error.toStdString();
    // A copy counts what it would add.
    const QString number = newNumber(kMaker);
    // The new number has no items of its own. The refusal shows that the bound counts the
    // operator's items across numbers.
    EXPECT_EQ(call(kMaker, QStringLiteral("Copy_Ckll_YHCKJX"),
                   QStringLiteral(R"(<Param oldID="1" ItemID="%1"/>)").arg(number))
                  .code,
              -3);
    // The items of a saved setting are no longer temporary.
    EXPECT_EQ(call(kAllRights, QStringLiteral("Add_Ckll_Item"), rateOf(6, QStringLiteral("0.5"))).code, 1);
}

// An item is added under a number that is never saved, then the clock moves past the number's
// life. Both the item and the claim to the number must be gone.
TEST_F(RightsTest, TemporaryRateItemsOfAnAbandonedNumberExpireWithIt) {
    const QString number = newNumber(kMaker);
    ASSERT_EQ(call(kMaker, QStringLiteral("Add_Ckll_Item"), rateOf(number.toInt())).code, 1);
    // The fixture's clock stands at 10:00:00 on 1 April, so this is one day and one second after
    // the number was issued.
    m_service->setClock([] { return QDateTime(QDate(2024, 4, 2), QTime(10, 0, 1)); }); // a day later
    // Another operator asks for a number and the answer is dropped. The call gives the service the
    // occasion to clear what has expired before the rows are counted.
    newNumber(kAllRights);
    EXPECT_EQ(count("SELECT COUNT(*) FROM rate_item WHERE setting_id IN (201, 100)"), 0);
    SaveDocument document;
    document.bh = number;
    // The number was issued to this same operator, so the refusal is due to its age and not to its
    // owner.
    const CallResult late = call(kMaker, QStringLiteral("Add_YHCKJX_Item"), document.text());
    EXPECT_EQ(late.code, -3);
    EXPECT_EQ(late.error, QStringLiteral("编号%1不是分配给当前操作员的新编号，请重新新增").arg(number));
}

} // namespace
} // namespace server::test
