/*
 * Tests the modal driver with real forms: handlers are queued on a driver, ShowModal hands the
 * form to it, and the modal result shows what the handler did. The failure cases run the driver
 * inside GoogleTest's failure-catching macro, so the failures it reports are expected rather than
 * counted against the test.
 */
#include "support/gui/TestModalDriver.h"

#include "vcl/Button.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>

// Two small dialogs: each has an OK button that ends it with mrOk.
class TOuterTestForm : public TForm {
    Q_OBJECT
public:
    // The button is a child of the form, which therefore deletes it.
    explicit TOuterTestForm(QObject* AOwner = nullptr)
        : TForm(AOwner)
        , BtnOK(new TButton(this)) {
        SetCaption(QStringLiteral("外层"));
        BtnOK->SetCaption(QStringLiteral("确定"));
        // The click alone ends the dialog, since the button carries the result that ShowModal
        // returns.
        BtnOK->SetModalResult(mrOk);
        resize(200, 120);
    }
    TButton* BtnOK;
};

// Q_OBJECT gives the subclass a class name of its own; without it the form would report
// TOuterTestForm and draw on that queue.
class TInnerTestForm : public TOuterTestForm {
    Q_OBJECT
public:
    using TOuterTestForm::TOuterTestForm;
};

namespace {

TEST(ModalDriver, RunsTheQueuedHandlerOnTheShownFormAndReturnsItsResult) {
    TestModalDriver driver;
    bool visibleWhileHandled = false;
    driver.Expect<TOuterTestForm>([&](TOuterTestForm& form) {
        visibleWhileHandled = form.isVisible();
        QTest::mouseClick(form.BtnOK, Qt::LeftButton);
    });
    // The second handler serves the second ShowModal of the same form; closing without a button
    // yields mrCancel.
    driver.Expect<TOuterTestForm>([](TOuterTestForm& form) { form.Close(); });
    std::unique_ptr<TOuterTestForm> form(TForm::Create<TOuterTestForm>());
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_TRUE(visibleWhileHandled);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(driver.Pending(), 0);
}

TEST(ModalDriver, ADialogOpenedByAHandlerComesBackNested) {
    TestModalDriver driver;
    TModalResult inner = mrNone;
    driver.Expect<TOuterTestForm>([&](TOuterTestForm& form) {
        std::unique_ptr<TInnerTestForm> dialog(TForm::Create<TInnerTestForm>());
        // Runs while the outer handler is still active, so the driver is entered a second time
        // before the first call returns.
        inner = dialog->ShowModal();
        QTest::mouseClick(form.BtnOK, Qt::LeftButton);
    });
    driver.Expect<TInnerTestForm>(
        [](TInnerTestForm& form) { QTest::mouseClick(form.BtnOK, Qt::LeftButton); });
    std::unique_ptr<TOuterTestForm> form(TForm::Create<TOuterTestForm>());
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(inner, mrOk);
    // The outer form comes first because a form is logged before its handler runs.
    EXPECT_EQ(driver.Shown(), (QStringList{"TOuterTestForm", "TInnerTestForm"}));
}

TEST(ModalDriver, AnUnexpectedDialogOrAnUnusedHandlerFailsTheTest) {
    // Lives outside the macro's block so that its driver can go first and the result can be
    // checked afterwards.
    std::unique_ptr<TInnerTestForm> form(TForm::Create<TInnerTestForm>());
    TModalResult result = mrNone;
    // The macro wants exactly one failure. Looking up an unknown class adds no queue, so the
    // driver's destructor adds no second one.
    EXPECT_NONFATAL_FAILURE(
        {
            TestModalDriver driver;
            result = form->ShowModal();
        },
        "unexpected dialog TInnerTestForm");
    EXPECT_EQ(result, mrCancel);
    // The driver must be destroyed inside the block, as its destructor is what reports the unused
    // handler.
    EXPECT_NONFATAL_FAILURE(
        {
            TestModalDriver driver;
            driver.Expect<TOuterTestForm>([](TOuterTestForm&) {});
        },
        "TOuterTestForm dialog(s) never shown");
}

TEST(ModalDriver, SavesEveryHandledFormAsAPictureNamedAfterItsClass) {
    QTemporaryDir shots;
    ASSERT_TRUE(shots.isValid());
    // The driver reads the variable each time it has handled a form, so it must stay set until
    // both dialogs have run.
    qputenv("YHCKJX_SHOT_DIR", shots.path().toLocal8Bit());
    {
        TestModalDriver driver;
        for (int i = 0; i < 2; ++i)
            driver.Expect<TOuterTestForm>(
                [](TOuterTestForm& form) { QTest::mouseClick(form.BtnOK, Qt::LeftButton); });
        std::unique_ptr<TOuterTestForm> form(TForm::Create<TOuterTestForm>());
        form->ShowModal();
        form->ShowModal();
    }
    qunsetenv("YHCKJX_SHOT_DIR");
    const QImage first(shots.filePath(QStringLiteral("TOuterTestForm.png")));
    // The size the form's constructor sets, which shows that the picture holds the whole form.
    EXPECT_EQ(first.size(), QSize(200, 120));
    EXPECT_TRUE(QFileInfo::exists(shots.filePath(QStringLiteral("TOuterTestForm-2.png"))));
}

} // namespace

#include "TestModalDriverTest.moc"
