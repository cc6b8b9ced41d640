// Rate items: the list and the item read, writes addressed by the five-value identity, "null"
// upper bounds, exact decimals, temporary items of a new number, copy and dates.
#include "server/ServerFixture.h"

namespace server::test {
namespace {

// The tests mostly take a fresh number, write items to it through the methods and read them back
// with items(), so they leave the seeded settings alone and can expect exact lists.
class RateMethodsTest : public ServerFixture {
protected:
    // A new number of the maker, holding no items yet (temporary items of an add).
    int temporaryNumber() { return newNumber(kMaker).toInt(); }
    // Gives one field of the listed items, in list order, so the same position in two calls means
    // the same item. A number without items gives an empty list.
    QStringList items(int id, const QString& field) {
        return column(
            *rows(kMaker, QStringLiteral("Get_CKLL_list"), QStringLiteral("<param id=\"%1\"/>").arg(id)),
            field);
    }
    // Builds an add document with an open end date and fixed ywlb and jxlb; rate and tail have
    // defaults, so a test states just what it is about. Values go in unescaped and must not
    // contain quotes or markup.
    static QString addDocument(int id, const QString& ksrq, const QString& fdxx, const QString& fdsx,
                               const QString& ll = QStringLiteral("1.25"),
                               const QString& wscl = QStringLiteral("0")) {
        // Each arg call fills the lowest marks still left: ksrq and ll take %1 and %2, id takes
        // %3, then fdxx, wscl and fdsx take %4 to %6. The chain must keep this order, and a %
        // followed by a digit inside a value would be taken for a mark.
        return QStringLiteral(
                   R"(<Param ksrq="%1" dqrq="" ll="%2" id="%3" ywlb="2000" jxlb="03" fdxx="%4" wscl="%5" fdsx="%6"/>)")
            .arg(ksrq, ll)
            .arg(id)
            .arg(fdxx, wscl, fdsx);
    }
};

TEST_F(RateMethodsTest, ListIsOrderedByStartFloorAndTail) {
    // The lists here describe the same four items of setting 1. Two share the floor 0 and are told
    // apart by their tails, 0 and 2, and the tail decides their order.
    EXPECT_EQ(items(1, QStringLiteral("EN_FDXX")), (QStringList{"0", "0", "100000", "1000000"}));
    EXPECT_EQ(items(1, QStringLiteral("L_WSCL")), (QStringList{"0", "2", "0", "0"}));
    // The highest band has no upper bound, which the list shows as NULL; the 0 belongs to the item
    // with tail 2.
    EXPECT_EQ(items(1, QStringLiteral("EN_FDSX")), (QStringList{"100000", "0", "1000000", "NULL"}));
    EXPECT_EQ(items(1, QStringLiteral("EN_LL")), (QStringList{"0.35", "0.35", "1.1", "1.35"}));
    // The start date sorts before the floor, so the item starting in July comes last.
    EXPECT_EQ(items(6, QStringLiteral("VC_KSRQ")), (QStringList{"2024-01-01", "2024-01-01", "2024-07-01"}));
    EXPECT_EQ(items(6, QStringLiteral("VC_DQRQ")), (QStringList{"2024-06-30", "2024-06-30", "2024-12-31"}));
    // A number without items gives an empty list.
    EXPECT_EQ(items(2, QStringLiteral("L_ID")), QStringList{});
}

TEST_F(RateMethodsTest, ItemIsReadByItsIdentityInTheFormsCallersWrite) {
    struct Case {
        const char* param;
        const char* rate; // "" when no row comes back
    };
    // Dates and floors are compared by value, not by spelling: 100000, 100000.0000 and 1E+5 find
    // the same item, as do 2024-01-01 and 20240101. The last two cases change one part of the
    // identity, the tail or the start date, and find nothing.
    const Case cases[] = {
        {R"(<Param ywlb="2000" id="1" ksrq="2024-01-01" fdxx="100000" wscl="0"/>)", "1.1"},
        {R"(<Param ywlb="2000" id="1" ksrq="20240101" fdxx="100000.0000" wscl="0"/>)", "1.1"},
        {R"(<Param ywlb="2000" id="1" ksrq="2024-01-01" fdxx="1E+5" wscl="0"/>)", "1.1"},
        {R"(<Param ywlb="2000" id="1" ksrq="2024-01-01" fdxx="0" wscl="2"/>)", "0.35"},
        {R"(<Param ywlb="2000" id="1" ksrq="2024-01-01" fdxx="100000" wscl="2"/>)", ""},
        {R"(<Param ywlb="2000" id="1" ksrq="2024-01-02" fdxx="100000" wscl="0"/>)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        const auto item = rows(kMaker, QStringLiteral("Get_Ckll_item"), QString::fromLatin1(c.param));
        // Tests the first character of the rate: an empty text means that no row is expected, not
        // a row with an empty rate.
        const QStringList expected = *c.rate ? QStringList{QString::fromLatin1(c.rate)} : QStringList{};
        EXPECT_EQ(column(*item, QStringLiteral("EN_LL")), expected);
    }
}

TEST_F(RateMethodsTest, AddKeepsExactValuesAndRefusesAnExistingIdentity) {
    const int id = temporaryNumber();
    // The bounds use four decimals and the rate six, the most the checks allow. The three reads
    // below compare text, so any rounding or lost digit fails.
    ASSERT_EQ(call(kMaker, QStringLiteral("Add_Ckll_Item"),
                   addDocument(id, QStringLiteral("2024-04-01"), QStringLiteral("0.0001"),
                               QStringLiteral("123456789012.3456"), QStringLiteral("2.123456")))
                  .code,
              1);
    EXPECT_EQ(items(id, QStringLiteral("EN_FDXX")), QStringList{"0.0001"});
    EXPECT_EQ(items(id, QStringLiteral("EN_FDSX")), QStringList{"123456789012.3456"});
    EXPECT_EQ(items(id, QStringLiteral("EN_LL")), QStringList{"2.123456"});

    // .0001 is the same number as 0.0001, so this is the same identity in another spelling. The
    // different upper bound and rate do not make it a new item.
    const CallResult again = call(kMaker, QStringLiteral("Add_Ckll_Item"),
                                  addDocument(id, QStringLiteral("2024-04-01"), QStringLiteral(".0001"),
                                              QStringLiteral("null"), QStringLiteral("3")));
    EXPECT_EQ(again.code, -5);
    EXPECT_TRUE(again.error.contains(QStringLiteral("已存在"))) << again.error.toStdString();
    // The refused add must not overwrite the rate of the item already there.
    EXPECT_EQ(items(id, QStringLiteral("EN_LL")), QStringList{"2.123456"});
}

TEST_F(RateMethodsTest, WriteDocumentsAreChecked) {
    const int id = temporaryNumber();
    struct Case {
        QString param;
        const char* error;
    };
    // Each document breaks one rule and is otherwise valid, so the message shows which check
    // refused it. For the rate, 0 and 10000 lie outside the range and 1.1234567 has seven
    // decimals; 2024-02-30 has the right form but is no calendar day. The last document is written
    // out because addDocument cannot set an end date.
    const Case cases[] = {
        {addDocument(id, "2024-04-01", "0", "null", "0"), "请输入利率"},
        {addDocument(id, "2024-04-01", "0", "null", "10000"), "9999.999999"},
        {addDocument(id, "2024-04-01", "0", "null", "1.1234567"), "最多6位小数"},
        {addDocument(id, "2024-04-01", "500", "100"), "分段上限不能小于分段下限"},
        {addDocument(id, "2024-04-01", "0.00001", "null"), "最多4位小数"},
        {addDocument(id, "2024-04-01", "abc", "null"), "分段下限"},
        {addDocument(id, "2024-04-01", "0", "null", "1", "101"), "尾数处理位数"},
        {addDocument(id, "2024-02-30", "0", "null"), "ksrq"},
        {QStringLiteral(
             R"(<Param ksrq="2024-04-02" dqrq="2024-04-01" ll="1" id="%1" ywlb="2000" jxlb="01" fdxx="0" wscl="0" fdsx="null"/>)")
             .arg(id),
         "到期日应大于等于开始日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param.toStdString());
        const CallResult result = call(kMaker, QStringLiteral("Add_Ckll_Item"), c.param);
        EXPECT_EQ(result.code, -1);
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.error))) << result.error.toStdString();
    }
    // None of the refused documents may leave an item behind.
    EXPECT_EQ(items(id, QStringLiteral("L_ID")), QStringList{});
}

TEST_F(RateMethodsTest, EditIsAddressedByTheOldFloorAndTail) {
    const int id = temporaryNumber();
    // Two adjoining bands, 0 to 1000 and 1000 upwards, give the edits below an identity to collide
    // with.
    ASSERT_EQ(call(kMaker, QStringLiteral("Add_Ckll_Item"), addDocument(id, "2024-04-01", "0", "1000")).code,
              1);
    ASSERT_EQ(
        call(kMaker, QStringLiteral("Add_Ckll_Item"), addDocument(id, "2024-04-01", "1000", "null")).code, 1);
    // OldFdxx and OldWs find the item and fdxx and wscl are its new values, so an edit can change
    // the identity itself. The tail stays 0 on both sides here.
    const auto edit = [&](const char* fdxx, const char* oldFdxx, const char* fdsx) {
        return call(
            kMaker, QStringLiteral("Edit_Ckll_Item"),
            QStringLiteral(
                R"(<Param ksrq="2024-04-01" dqrq="" ll="1.75" id="%1" ywlb="2000" fdxx="%2" jxlb="03" OldFdxx="%3" OldWs="0" wscl="0" fdsx="%4"/>)")
                .arg(id)
                .arg(QString::fromLatin1(fdxx), QString::fromLatin1(oldFdxx), QString::fromLatin1(fdsx)));
    };
    // The refused edits run first and must leave the item with floor 0 in place, since the
    // successful edit below addresses it by that floor.
    EXPECT_EQ(edit("1000", "0", "2000").code, -5); // would take the identity of the second item
    EXPECT_EQ(edit("500", "1", "2000").code, -4);  // no item with that old floor
    // Moves the first band from 0 to 500 and sets its rate to 1.75. The other band keeps 1.25,
    // which shows that a single item was changed.
    ASSERT_EQ(edit("500", "0", "1000").code, 1);
    EXPECT_EQ(items(id, QStringLiteral("EN_FDXX")), (QStringList{"500", "1000"}));
    EXPECT_EQ(items(id, QStringLiteral("EN_LL")), (QStringList{"1.75", "1.25"}));
}

TEST_F(RateMethodsTest, DeleteOneItemOrEveryTemporaryItem) {
    const int id = temporaryNumber();
    ASSERT_EQ(call(kMaker, QStringLiteral("Add_Ckll_Item"), addDocument(id, "2024-04-01", "0", "1000")).code,
              1);
    // Floor and tail repeat those of the first item; the later start date alone makes this a
    // separate identity.
    ASSERT_EQ(call(kMaker, QStringLiteral("Add_Ckll_Item"), addDocument(id, "2024-05-01", "0", "null")).code,
              1);
    const QString remove =
        QStringLiteral(R"(<param id="%1" ywlb="2000" ksrq="2024-04-01" fdxx="0" wscl="0" />)").arg(id);
    ASSERT_EQ(call(kMaker, QStringLiteral("Del_Ckll_YHCKJX"), remove).code, 1);
    // Deleting the same item again reports that it was not found instead of passing as a success.
    EXPECT_EQ(call(kMaker, QStringLiteral("Del_Ckll_YHCKJX"), remove).code, -4);
    EXPECT_EQ(items(id, QStringLiteral("VC_KSRQ")), QStringList{"2024-05-01"});

    // Another operator cannot touch the temporary items of a number given to the maker.
    EXPECT_EQ(
        call(kAllRights, QStringLiteral("Del_TempCkll_Item"), QStringLiteral("<param ID=\"%1\"/>").arg(id))
            .code,
        -3);
    // The call refused to the other operator works for the owner, and it removes what is left
    // without naming an item.
    ASSERT_EQ(
        call(kMaker, QStringLiteral("Del_TempCkll_Item"), QStringLiteral("<param ID=\"%1\"/>").arg(id)).code,
        1);
    EXPECT_EQ(items(id, QStringLiteral("L_ID")), QStringList{});
}

TEST_F(RateMethodsTest, CopyGivesTheNewNumberTheSourceItems) {
    const int id = temporaryNumber();
    // oldID names the source and ItemID the number that receives the copies; it has to be one
    // given to this operator and not yet saved as a setting.
    ASSERT_EQ(call(kMaker, QStringLiteral("Copy_Ckll_YHCKJX"),
                   QStringLiteral(R"(<Param oldID="6" ItemID="%1"/>)").arg(id))
                  .code,
              1);
    EXPECT_EQ(items(id, QStringLiteral("EN_LL")), items(6, QStringLiteral("EN_LL")));
    // The copies carry the new number, not 6, and there are three of them, as many as the source
    // has.
    EXPECT_EQ(items(id, QStringLiteral("L_ID")),
              (QStringList{QString::number(id), QString::number(id), QString::number(id)}));
    // An existing setting's number is not a copy's new number.
    EXPECT_EQ(
        call(kMaker, QStringLiteral("Copy_Ckll_YHCKJX"), QStringLiteral(R"(<Param oldID="6" ItemID="7"/>)"))
            .code,
        -5);
}

TEST_F(RateMethodsTest, UpdateDatesAlignsTheItemsWithTheSetting) {
    const int id = temporaryNumber();
    ASSERT_EQ(call(kMaker, QStringLiteral("Add_Ckll_Item"), addDocument(id, "2024-04-01", "0", "1000")).code,
              1);
    ASSERT_EQ(
        call(kMaker, QStringLiteral("Add_Ckll_Item"), addDocument(id, "2024-04-01", "1000", "null")).code, 1);
    // One call changes both items: it replaces their start date and fills in the end date, which
    // addDocument left open.
    ASSERT_EQ(call(kMaker, QStringLiteral("Update_Cklldate"),
                   QStringLiteral(R"(<param id="%1" begindate="2024-05-01" enddate="2024-12-31" />)").arg(id))
                  .code,
              1);
    EXPECT_EQ(items(id, QStringLiteral("VC_KSRQ")), (QStringList{"2024-05-01", "2024-05-01"}));
    EXPECT_EQ(items(id, QStringLiteral("VC_DQRQ")), (QStringList{"2024-12-31", "2024-12-31"}));
    // An empty enddate clears the date rather than leaving 2024-12-31 in place.
    ASSERT_EQ(call(kMaker, QStringLiteral("Update_Cklldate"),
                   QStringLiteral(R"(<param id="%1" begindate="2024-05-01" enddate="" />)").arg(id))
                  .code,
              1);
    EXPECT_EQ(items(id, QStringLiteral("VC_DQRQ")), (QStringList{"NULL", "NULL"}));
}

TEST_F(RateMethodsTest, ItemsOfADeletedOrVoidSettingCannotChange) {
    // Numbers 4 and 5 are seeded settings in states that lock their items; one case tries to
    // remove items and the other to add one.
    const std::pair<const char*, QString> cases[] = {
        {"Del_TempCkll_Item", QStringLiteral("<param ID=\"4\"/>")}, // deletion pending
        {"Add_Ckll_Item",
         addDocument(5, QStringLiteral("2024-01-01"), QStringLiteral("0"), QStringLiteral("null"))}, // void
    };
    for (const auto& [method, param] : cases) {
        SCOPED_TRACE(method);
        const CallResult result = call(kMaker, QString::fromLatin1(method), param);
        EXPECT_EQ(result.code, -3);
        // Code -3 is also what an operator gets for a number given to someone else, so the message
        // is checked to make sure that the state was the reason.
        EXPECT_TRUE(result.error.contains(QStringLiteral("不能修改"))) << result.error.toStdString();
    }
    // The refused calls changed nothing: setting 4 still has its two items and setting 5 still has
    // none.
    EXPECT_EQ(items(4, QStringLiteral("L_ID")).size(), 2);
    EXPECT_EQ(items(5, QStringLiteral("L_ID")).size(), 0);
}

} // namespace
} // namespace server::test
