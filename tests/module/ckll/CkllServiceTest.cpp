/*
 * Drives the rate item list and its editor against a service-backed host and compares what the
 * service then lists with what was typed. The answers to the editor are queued on the driver
 * before the list runs, because the editor is modal and opens inside a click on the list. Stored
 * asks the service again, so the comparison does not rest on what the list window holds. The host
 * lives as long as the test, which lets a second list find the items the first one wrote.
 */
#include "module/ckll/CkllFixture.h"
#include "recordset/Recordset.h"
#include "support/host/ServiceBackedHost.h"

namespace {

// The rate item windows against the service on a fresh demo database: what the operator does
// through them reads back exactly.
class CkllServiceTest : public ::testing::Test {
protected:
    // The items of a setting as the service lists them, one text a row:
    // "ksrq|dqrq|ll|fdxx|fdsx|wscl".
    QStringList Stored(int id) {
        const std::unique_ptr<data::Recordset> rows =
            host.Rows(QStringLiteral("Get_CKLL_list"), QStringLiteral("<param id=\"%1\"/>").arg(id));
        QStringList texts;
        for (std::int64_t i = 0; i < rows->RecordCount(); ++i) {
            QStringList values;
            // The order of these names fixes the order of the parts in the text. An item without
            // an end date or upper bound leaves an empty part, as in "2024-04-01||1.1|100000||0".
            for (const char* field : {"VC_KSRQ", "VC_DQRQ", "EN_LL", "EN_FDXX", "EN_FDSX", "L_WSCL"})
                values << VarToStr(
                    rows->valueAt(rows->rowAt(i), rows->fieldIndex(QString::fromLatin1(field))));
            texts << values.join(QLatin1Char('|'));
        }
        return texts;
    }

    // Takes a number from the service, so that the items added under it stand alone in Stored. No
    // row, or a text that is no number, gives 0, which the test refuses before it starts.
    int NewNumber() {
        const std::unique_ptr<data::Recordset> rows = host.Rows(QStringLiteral("get_publicseq_YHCKJX"));
        return rows->RecordCount() > 0 ? VarToStr(rows->valueAt(rows->rowAt(0), 0)).toInt() : 0;
    }

    void Run(TCklllistForm& list, const std::function<void(TCklllistForm&)>& operate) {
        RunList(driver, list, operate);
    }

    // The editor answered as the operator: bounds and rate typed ("" clears), then OK.
    void ExpectTier(const QString& fdxx, const QString& fdsx, const QString& ll) {
        // Copies the texts, since the editor opens only after ExpectTier has returned.
        driver.Expect<TCkllSetForm>([=](TCkllSetForm& editor) {
            // A null text leaves the field as the editor filled it, while an empty one is typed
            // and so clears it.
            if (!fdxx.isNull())
                TypeNumber(editor.edtFdxx, fdxx);
            if (!fdsx.isNull())
                TypeNumber(editor.edtFdsx, fdsx);
            TypeNumber(editor.edtLL, ll);
            QTest::mouseClick(editor.BBtnOK, Qt::LeftButton);
        });
    }

    ServiceBackedHost host;
    TestModalDriver driver;
};

TEST_F(CkllServiceTest, TiersAddedChangedAndDeletedThroughTheWindowsReadBackExactly) {
    const int id = NewNumber();
    ASSERT_GT(id, 0);
    ExpectTier(QStringLiteral("0"), QStringLiteral("100000"), QStringLiteral("0.35"));
    ExpectTier(QStringLiteral("100000"), QString(), QStringLiteral("1.1"));
    driver.Expect<TCkllSetForm>([](TCkllSetForm& editor) { // a tail-digit item
        Tick(editor.ckbxws);
        TypeNumber(editor.edtws, QStringLiteral("2"));
        TypeNumber(editor.edtLL, QStringLiteral("0.123456"));
        QTest::mouseClick(editor.BBtnOK, Qt::LeftButton);
    });
    const auto list = MakeList(1, QStringLiteral("04"), id);
    Run(*list, [](TCklllistForm& shown) {
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(shown.tsAdd, Qt::LeftButton);
        EXPECT_EQ(shown.adockll->RecordCount(), 3);
    });
    // The order is by lower bound, not by adding: the tail-digit item was added last but stands
    // second, with both bounds 0. Row 2 below is therefore the tier from 100000.
    EXPECT_EQ(Stored(id), QStringList({"2024-04-01||0.35|0|100000|0", "2024-04-01||0.123456|0|0|2",
                                       "2024-04-01||1.1|100000||0"}));

    // The second tier gets an upper bound and a new rate; then the first tier goes.
    driver.Expect<TCkllSetForm>([](TCkllSetForm& editor) {
        EXPECT_EQ(editor.edtFdxx->DecimalValue().toString(), QStringLiteral("100000"));
        EXPECT_TRUE(editor.edtFdxx->ReadOnly());
        TypeNumber(editor.edtFdsx, QStringLiteral("5000000.5"));
        TypeNumber(editor.edtLL, QStringLiteral("1.25"));
        QTest::mouseClick(editor.BBtnOK, Qt::LeftButton);
    });
    // Answers the question asked on deleting; it has to be in place before the click on tsDel.
    host.AnswerMessages({IDOK});
    const auto again = MakeList(1, QStringLiteral("04"), id);
    Run(*again, [](TCklllistForm& shown) {
        ClickRow(shown, 2);
        QTest::mouseClick(shown.tsEdit, Qt::LeftButton);
        ClickRow(shown, 0);
        QTest::mouseClick(shown.tsDel, Qt::LeftButton);
        EXPECT_EQ(shown.adockll->RecordCount(), 2);
    });
    EXPECT_EQ(Stored(id), QStringList({"2024-04-01||0.123456|0|0|2", "2024-04-01||1.25|100000|5000000.5|0"}));
    for (const auto& message : host.Messages())
        EXPECT_EQ(message.caption, QStringLiteral("确认删除")) << message.text.toStdString();
}

TEST_F(CkllServiceTest, ADemoSettingsItemsShowReadOnlyWithTheirValues) {
    host.SignIn(ServiceBackedHost::AllRights);
    driver.Expect<TCkllSetForm>([](TCkllSetForm& editor) {
        EXPECT_EQ(editor.dtpksrq->Date(), QDate(2024, 1, 1));
        EXPECT_TRUE(editor.dtpdqRQ->Checked());
        EXPECT_EQ(editor.dtpdqRQ->Date(), QDate(2024, 6, 30));
        EXPECT_EQ(editor.edtFdxx->DecimalValue().toString(), QStringLiteral("500000"));
        EXPECT_EQ(editor.edtLL->DecimalValue().toString(), QStringLiteral("1.5"));
        EXPECT_FALSE(editor.BBtnOK->isVisible());
        QTest::mouseClick(editor.BBtnCancel, Qt::LeftButton);
    });
    // Row 1 of these three items is the one whose values the queued editor checks.
    const auto list = MakeList(3, QStringLiteral("03"), 6);
    Run(*list, [](TCklllistForm& shown) {
        EXPECT_EQ(shown.adockll->RecordCount(), 3);
        EXPECT_FALSE(Enabled(shown.frmckll->acDel));
        ClickRow(shown, 1);
        QTest::mouseClick(shown.ToolButton2, Qt::LeftButton);
    });
    EXPECT_TRUE(host.Messages().isEmpty());
}

} // namespace
