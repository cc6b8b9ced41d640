/*
 * Prints a filled grid through the report action and reads the resulting PDF back to check text,
 * page count and orientation; one test checks the message shown for a closed data set.
 * ReportFixture supplies the form, grid and temporary folder. PreviewToPdf queues handlers for the
 * two modal dialogs, executes the action and returns the page count the preview reported, against
 * which the PDF is compared.
 */
#include "hostlib/reports/ReportFixture.h"
#include "reports/TPrintPreviewForm.h"
#include "reports/TRepPrintAction.h"
#include "reports/TSaveFileForm.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/TestModalDriver.h"
#include "support/host/PdfReader.h"
#include "support/host/SaveFileAnswer.h"
#include "vcl/Button.h"
#include "vcl/Label.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace {

class PrintActionTest : public ReportFixture {
protected:
    // Runs the print action with its preview; the preview's PDF button saves to `pdf`.
    int PreviewToPdf(const QString& pdf) {
        auto action = std::make_unique<TRepPrintAction>(form.get());
        action->SetSource(grid);
        action->SetTitle(QStringLiteral("银行存款计息"));
        action->SetPreview(true);
        // Stays -1 if the preview does not open, so the callers' page checks fail instead of
        // passing by accident.
        int pages = -1;
        TestModalDriver driver;
        // Both handlers must be queued before Execute, which opens the dialogs modally. The save
        // dialog appears on the click on the PDF button, while this handler is still running.
        driver.Expect<TPrintPreviewForm>([&](TPrintPreviewForm& preview) {
            pages = preview.PageCount();
            EXPECT_EQ(preview.lblPages->Caption(), QStringLiteral("共 %1 页").arg(pages));
            QTest::mouseClick(preview.btnPdf, Qt::LeftButton);
            QTest::mouseClick(preview.btnClose, Qt::LeftButton);
        });
        driver.Expect<TSaveFileForm>([pdf](TSaveFileForm& dialog) {
            EXPECT_EQ(AnswerSaveFile(dialog, pdf), QStringLiteral("银行存款计息.pdf"));
        });
        action->Execute();
        return pages;
    }
};

TEST_F(PrintActionTest, ThePreviewPrintsTitleColumnTitlesRowsAndPageNumbersToPdf) {
    Open(120);
    const QString pdf = InFolder(QStringLiteral("list.pdf"));
    const int pages = PreviewToPdf(pdf);
    ASSERT_GT(pages, 1) << "120 rows do not fit one page";
    EXPECT_EQ(PdfPages(pdf), pages);
    EXPECT_EQ(PdfPageSize(pdf), QStringLiteral("595 x 842")) << "narrow columns print portrait";

    const QString first = PdfText(pdf, 1);
    // Row 1 yields the samples: its amount text 1234.5 under the format ,0.00 prints as 1,234.50,
    // and its code 01 prints as the pick text 积数法. The name 账户<1>& checks that markup characters
    // come out as plain text.
    for (const QString& text :
         {QStringLiteral("银行存款计息"), QStringLiteral("存款账户名称"), QStringLiteral("计息类别"),
          QStringLiteral("账户<1>&"), QStringLiteral("1,234.50"), QStringLiteral("积数法"),
          QStringLiteral("第 1 页，共 %1 页").arg(pages)})
        EXPECT_TRUE(first.contains(text)) << text.toStdString() << " not in:\n" << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("隐藏"))) << "hidden columns are not printed";
    const QString last = PdfText(pdf, pages);
    EXPECT_TRUE(last.contains(QStringLiteral("存款账户名称"))) << "column titles repeat on every page";
    EXPECT_TRUE(last.contains(QStringLiteral("账户<120>&")));
    EXPECT_TRUE(last.contains(QStringLiteral("第 %1 页，共 %1 页").arg(pages)));
}

TEST_F(PrintActionTest, ColumnsWiderThanThePagePrintLandscape) {
    Open(5);
    // Widens the hidden column too; the seven visible ones alone come to 1400.
    for (int i = 0; i < grid->Columns()->Count(); ++i)
        grid->Columns()->Items(i)->SetWidth(200);
    const QString pdf = InFolder(QStringLiteral("wide.pdf"));
    EXPECT_EQ(PreviewToPdf(pdf), 1);
    EXPECT_EQ(PdfPageSize(pdf), QStringLiteral("842 x 595"));
    EXPECT_TRUE(PdfText(pdf, 1).contains(QStringLiteral("账户<5>&")));
}

TEST_F(PrintActionTest, ASourceWithoutDataIsAMessage) {
    Open(1);
    // The form still holds the grid, but its data set is closed. No dialog handler is queued,
    // because Execute must end at the message without a preview.
    dataSet->Close();
    TRepPrintAction action(form.get());
    action.SetSource(form.get());
    action.SetPreview(true);
    action.Execute();
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].text, QStringLiteral("没有可打印的数据。"));
}

} // namespace
