/*
 * Exports a report grid with TRepExportExcel and reads the workbook back to compare cells,
 * formats, widths and row counts. A test either calls ExportToFile, which returns an error text
 * that is empty on success, or Execute, which can ask through the save dialog and reports through
 * the host's messages. Answers to the dialog and to messages are set up before Execute, because it
 * does not return until they have been given.
 */
#include "hostlib/reports/ReportFixture.h"
#include "qvLib/qvMsgBox.h"
#include "reports/TRepExportExcel.h"
#include "reports/TSaveFileForm.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/TestModalDriver.h"
#include "support/host/SaveFileAnswer.h"
#include "support/host/XlsxReader.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

namespace {

class ExportExcelTest : public ReportFixture {
protected:
    // Three records: a sheet with its title has 5 rows (title, column titles, records), one
    // without has 4.
    void SetUp() override { Open(3); }

    // The action can be used as a temporary, since it lives to the end of the statement that runs
    // the export.
    std::unique_ptr<TRepExportExcel> Export(bool ask = false, bool title = true) {
        auto action = std::make_unique<TRepExportExcel>(form.get());
        action->SetSource(form.get()); // the grid is found inside
        action->SetTitle(QStringLiteral("银行存款计息"));
        action->SetFileName(QStringLiteral("银行存款计息[2024-01-01_2024-01-31]"));
        action->SetAskFileName(ask);
        action->SetShowTitle(title);
        return action;
    }

    // Call this before Execute. The answer runs later, inside the dialog, so the path is captured
    // by value, while the variable behind offered must still exist then. Leave it null when the
    // suggested name does not matter.
    void ExpectSaveAs(TestModalDriver& driver, const QString& path, QString* offered = nullptr) {
        driver.Expect<TSaveFileForm>([path, offered](TSaveFileForm& dialog) {
            const QString name = AnswerSaveFile(dialog, path);
            if (offered)
                *offered = name;
        });
    }
};

TEST_F(ExportExcelTest, WritesTheVisibleColumnsInGridOrderWithTheirKindsAndFormats) {
    // In descending order record 3 lands in sheet row 3 and record 1 in row 5, which is why B3
    // holds 3 and B5 holds 1.
    dataSet->SetSort(QStringLiteral("L_ID DESC")); // rows as the grid shows them
    const QString path = InFolder(QStringLiteral("out.xlsx"));
    ASSERT_EQ(Export()->ExportToFile(path), QString());

    const XlsxWorkbook book = XlsxWorkbook::Read(path);
    ASSERT_EQ(book.error, QString());
    ASSERT_EQ(book.sheets.size(), 1);
    const XlsxSheet& sheet = book.sheets[0];
    EXPECT_EQ(sheet.name, QStringLiteral("银行存款计息"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("A1")).value, QStringLiteral("银行存款计息"));
    EXPECT_TRUE(sheet.Cell(QStringLiteral("A1")).bold);
    // No check-box column of the screen, no hidden column.
    EXPECT_EQ(sheet.RowValues(2),
              (QStringList{QStringLiteral("存款账户名称"), QStringLiteral("序号"), QStringLiteral("金额"),
                           QStringLiteral("开始日期"), QStringLiteral("标志"), QStringLiteral("计息类别")}));
    EXPECT_TRUE(sheet.Cell(QStringLiteral("C2")).bold);
    EXPECT_EQ(sheet.frozenAt, QStringLiteral("A3")) << "title and column titles stay in view";
    EXPECT_EQ(sheet.rows, 5);

    EXPECT_EQ(sheet.Cell(QStringLiteral("A3")).type, QStringLiteral("s"));
    // The characters < > & have a meaning in XML, so they come back intact only if they were
    // escaped in the file.
    EXPECT_EQ(sheet.Cell(QStringLiteral("A3")).value, QStringLiteral("账户<3>&"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("B3")).type, QStringLiteral("n"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("B3")).value, QStringLiteral("3"));
    const XlsxCell amount = sheet.Cell(QStringLiteral("C3"));
    EXPECT_EQ(amount.type, QStringLiteral("n"));
    // Compared as a number, because the same amount can be written as text in more than one way;
    // 3234.5 is exact in binary.
    EXPECT_EQ(amount.value.toDouble(), 3234.5);
    EXPECT_EQ(amount.format, QStringLiteral("#,##0.00"));
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("C4"))) << "a NULL amount is an empty cell";
    const XlsxCell date = sheet.Cell(QStringLiteral("D3"));
    EXPECT_EQ(date.type, QStringLiteral("n"));
    // Serials count days: 2024-01-01 is 45292, so three days later is 45295.
    EXPECT_EQ(date.value, QStringLiteral("45295")) << "2024-01-04 as a date serial";
    EXPECT_EQ(date.format, QStringLiteral("yyyy-mm-dd hh:mm:ss"));
    // Booleans have a cell type of their own and are stored as 1 and 0.
    EXPECT_EQ(sheet.Cell(QStringLiteral("E3")).type, QStringLiteral("b"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("E3")).value, QStringLiteral("1"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("E4")).value, QStringLiteral("0"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("F3")).value, QStringLiteral("积数法")) << "the text of the code";
    EXPECT_EQ(sheet.Cell(QStringLiteral("F4")).value, QStringLiteral("余额法"));
    EXPECT_EQ(sheet.Cell(QStringLiteral("B5")).value, QStringLiteral("1"));

    ASSERT_GE(sheet.widths.size(), 2);
    // Excel measures widths in characters, taken here as 7 pixels each: 120 pixels are about 17.1
    // and 60 about 8.6.
    EXPECT_NEAR(sheet.widths[0], 120 / 7.0, 0.2) << "the grid's 120 pixels";
    EXPECT_NEAR(sheet.widths[1], 60 / 7.0, 0.2);
}

TEST_F(ExportExcelTest, WithoutTheTitleTheColumnTitlesComeFirst) {
    const QString path = InFolder(QStringLiteral("plain.xlsx"));
    ASSERT_EQ(Export(false, false)->ExportToFile(path), QString());
    // If the file could not be read, value(0) gives an empty sheet, so the checks fail without an
    // access out of range.
    const XlsxSheet sheet = XlsxWorkbook::Read(path).sheets.value(0);
    EXPECT_EQ(sheet.Cell(QStringLiteral("A1")).value, QStringLiteral("存款账户名称"));
    EXPECT_EQ(sheet.frozenAt, QStringLiteral("A2"));
    EXPECT_EQ(sheet.rows, 4);
}

TEST_F(ExportExcelTest, AsksForTheFileOfferingItsNameAndReportsWhereItWrote) {
    TestModalDriver driver;
    QString offered;
    const QString path = InFolder(QStringLiteral("chosen")); // the extension is added
    ExpectSaveAs(driver, path, &offered);
    Export(true)->Execute();

    // The suggested name is the action's file name with the extension added.
    EXPECT_EQ(offered, QStringLiteral("银行存款计息[2024-01-01_2024-01-31].xlsx"));
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("chosen.xlsx")});
    EXPECT_EQ(XlsxWorkbook::Read(path + QStringLiteral(".xlsx")).sheets.value(0).rows, 5);
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].caption, QStringLiteral("导出到Excel文件"));
    EXPECT_EQ(host.Messages()[0].flags, 64);
    EXPECT_TRUE(host.Messages()[0].text.contains(QStringLiteral("chosen.xlsx")));
}

TEST_F(ExportExcelTest, ACancelledDialogWritesNothing) {
    TestModalDriver driver;
    driver.Expect<TSaveFileForm>([](TSaveFileForm& dialog) { dialog.FileDialog->reject(); });
    Export(true)->Execute();
    EXPECT_TRUE(FolderEntries().isEmpty());
    EXPECT_TRUE(host.Messages().isEmpty());
}

TEST_F(ExportExcelTest, AnExistingFileIsReplacedOnlyAfterTheOperatorConfirms) {
    const QString path = InFolder(QStringLiteral("old.xlsx"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    TestModalDriver driver;
    driver.Expect<TSaveFileForm>([path](TSaveFileForm& dialog) {
        // The confirmation is answered with Cancel while this call runs. The save dialog then
        // stays open without a result, so it has to be rejected here or Execute would never
        // return.
        AnswerSaveFile(dialog, path); // refused: the dialog stays
        EXPECT_EQ(dialog.ModalResult(), mrNone);
        dialog.FileDialog->reject();
    });
    // Queued before Execute, as the question comes up while the save dialog is still open.
    host.AnswerMessages({IDCANCEL});
    Export(true)->Execute();
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].flags, 289);
    EXPECT_TRUE(host.Messages()[0].text.contains(QStringLiteral("已存在")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    old.close();

    ExpectSaveAs(driver, path);
    host.AnswerMessages({IDOK});
    Export(true)->Execute();
    EXPECT_EQ(XlsxWorkbook::Read(path).sheets.value(0).rows, 5);
}

// A file-size limit stands in for a disk that fills up half way.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error the export can report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        // Only the soft limit is lowered. With the hard limit kept, the process may raise the soft
        // one again without special rights.
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    // The limits in force before, put back by the destructor.
    rlimit saved{};
};

TEST_F(ExportExcelTest, AFailedWriteIsAMessageAndLeavesNoFileUnderTheName) {
    // Replaces the three records of SetUp with enough rows to take the file past the 4096 bytes
    // allowed further down.
    Open(3000);
    // A folder that already has the name of an export target.
    QDir(folder.path()).mkdir(QStringLiteral("taken.xlsx"));
    const QString existing = InFolder(QStringLiteral("full.xlsx"));
    QFile old(existing);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    struct Case {
        QString path;
        QString reason;
    };
    // Three ways to fail before any data is written: the parent folder is absent, the name belongs
    // to a folder, and /proc accepts no new files, even from root.
    const Case cases[] = {
        {InFolder(QStringLiteral("missing/out.xlsx")), QStringLiteral("不存在")},
        {InFolder(QStringLiteral("taken.xlsx")), QStringLiteral("已有同名的文件夹")},
        {QStringLiteral("/proc/out.xlsx"), QStringLiteral("无法写入文件“/proc/out.xlsx”：")},
    };
    for (const Case& c : cases) {
        const QString error = Export()->ExportToFile(c.path);
        EXPECT_TRUE(error.contains(c.reason)) << c.path.toStdString() << ": " << error.toStdString();
    }

    // A disk that fills up half way, through the dialog: the operator is told, the old file stays.
    TestModalDriver driver;
    ExpectSaveAs(driver, existing);
    host.AnswerMessages({IDOK}); // replace it
    {
        // The limit covers each file the process writes, so it must end with this block, before
        // the checks.
        FileSizeLimit limit(4096);
        Export(true)->Execute();
    }
    // The first message is the question about replacing the file, the second the failure.
    ASSERT_EQ(host.Messages().size(), 2);
    EXPECT_EQ(host.Messages()[1].flags, 48);
    EXPECT_TRUE(host.Messages()[1].text.contains(QStringLiteral("磁盘空间可能不足")))
        << host.Messages()[1].text.toStdString();
    EXPECT_EQ(FolderEntries(), (QStringList{QStringLiteral("full.xlsx"), QStringLiteral("taken.xlsx")}))
        << "no scratch file is left";
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old")) << "the file under the name is untouched";
}

TEST_F(ExportExcelTest, ASourceWithoutDataIsAMessage) {
    dataSet->Close();
    // The action does not ask for a name here, so no dialog answer is prepared; the message must
    // come from the export itself.
    Export()->Execute();
    ASSERT_EQ(host.Messages().size(), 1);
    EXPECT_EQ(host.Messages()[0].text, QStringLiteral("没有可导出的数据。"));
}

} // namespace
