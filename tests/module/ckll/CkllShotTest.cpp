/*
 * Drives the rate windows one after another against a fake host, leaving each on screen once in a
 * state worth a picture. Replies are set on the host and a handler is queued on the driver before
 * the call that opens a window, because that call returns only after the window has closed. The
 * editors end with Cancel, so no save request needs an answer, and the closing check compares the
 * class names of the windows in the order they appeared.
 */
#include "ckll/Intrduction.h"
#include "module/ckll/CkllFixture.h"

namespace {

class CkllShotTest : public CkllFixture {};

// The three windows in the states worth looking at, saved where YHCKJX_SHOT_DIR names a folder:
// TCklllistForm.png (type 04: tiers and tail column), TCklllistForm-2.png (type 01: dates),
// TCkllSetForm.png (new, type 03), TCkllSetForm-2.png (new, type 04), TCkllSetForm-3.png
// (viewing) and Tintroduction_ll.png.
TEST_F(CkllShotTest, ListsEditorsAndExplanation) {
    // The reply depends on the id in the request: the first list asks for id 4 and gets tier rows,
    // the second asks for id 1 and gets dated rows.
    host.AnswerMethod(QStringLiteral("Get_CKLL_list"), [](const QString& param) {
        return TestHost::Rows(param.contains(u"\"4\"") ? RateRowsXml(4, TierRows())
                                                       : RateRowsXml(1, DatedRows()));
    });
    const auto tiers = MakeList(1, QStringLiteral("04"), 4);
    RunList(*tiers, [](TCklllistForm& shown) {
        ClickRow(shown, 1);
        EXPECT_EQ(shown.adockll->RecordCount(), 4);
    });
    const auto dated = MakeList(3, QStringLiteral("01"), 1);
    RunList(*dated, [](TCklllistForm& shown) {
        EXPECT_EQ(shown.adockll->RecordCount(), 2);
        Application->Idle(); // what the event loop runs before it waits
        EXPECT_FALSE(shown.tsAdd->isEnabled()) << "a read-only list greys what it cannot do";
        EXPECT_FALSE(shown.tsEdit->isEnabled());
        EXPECT_FALSE(shown.tsDel->isEnabled());
        EXPECT_TRUE(shown.ToolButton2->isEnabled());
    });

    QVariant id;
    driver.Expect<TCkllSetForm>([](TCkllSetForm& form) {
        TypeNumber(form.edtFdxx, QStringLiteral("100000"));
        TypeNumber(form.edtFdsx, QStringLiteral("1000000"));
        TypeNumber(form.edtLL, QStringLiteral("1.35"));
        QTest::mouseClick(form.BBtnCancel, Qt::LeftButton);
    });
    NewCkllItem(id, 4, QStringLiteral("03"), QString(), QStringLiteral("2024-01-01"));
    driver.Expect<TCkllSetForm>([](TCkllSetForm& form) {
        Tick(form.ckbxws);
        TypeNumber(form.edtws, QStringLiteral("2"));
        TypeNumber(form.edtLL, QStringLiteral("0.35"));
        QTest::mouseClick(form.BBtnCancel, Qt::LeftButton);
    });
    NewCkllItem(id, 4, QStringLiteral("04"), QString(), QStringLiteral("2024-01-01"));
    host.AnswerMethod(QStringLiteral("Get_Ckll_item"),
                      TestHost::Rows(RateRowsXml(6, {{"2024-01-01", QStringLiteral("2024-06-30"), "1.2", "0",
                                                      QStringLiteral("500000"), QStringLiteral("0")}})));
    driver.Expect<TCkllSetForm>(
        [](TCkllSetForm& form) { QTest::mouseClick(form.BBtnCancel, Qt::LeftButton); });
    // The key values stand in the order of the list's look-up fields: ywlb 2000, id 6, start date,
    // lower bound 0 and tail 0. The item reply set above must be in place first, since the editor
    // reads the item when it opens.
    EditCkllItem(VarArrayOf({2000, 6, QStringLiteral("2024-01-01"), 0, 0}), QStringLiteral("03"), true);

    driver.Expect<Tintroduction_ll>(
        [](Tintroduction_ll& dialog) { QTest::mouseClick(dialog.btnClose, Qt::LeftButton); });
    ShowRateIntroduction();
    EXPECT_EQ(driver.Shown(), QStringList({"TCklllistForm", "TCklllistForm", "TCkllSetForm", "TCkllSetForm",
                                           "TCkllSetForm", "Tintroduction_ll"}));
}

} // namespace
