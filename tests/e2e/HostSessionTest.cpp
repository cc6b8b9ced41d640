// The host as an operator meets it: sign-in, the main window, switching operator, a module that
// does not load. Against the real service on a fresh demo database.
#include "app/HostApplication.h"
#include "app/MainWindow.h"
#include "app/MessageDialog.h"
#include "app/PendingTaskPanel.h"
#include "app/ServiceConnection.h"
#include "app/SignInDialog.h"
#include "host/HostTestSupport.h"
#include "support/gui/WaitFor.h"
#include "vcl/Button.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace host::test {
namespace {

// The first column of each row in list order, so comparing with a list checks the order too.
QStringList pendingNumbers(const MainWindow& window) {
    QStringList numbers;
    const QTreeWidget* list = window.pendingTasks()->list();
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        numbers.append(list->topLevelItem(row)->text(0));
    return numbers;
}

class HostSessionTest : public HostFixture {};

TEST_F(HostSessionTest, AWrongPasswordIsAMessageAndTheRightOneOpensTheMainWindow) {
    startHost();
    QString refusal;
    // Only registers the handler; the dialog opens in host().signIn() below. The refusal is
    // captured by reference and can be checked only after that call.
    driver().Expect<SignInDialog>([&](SignInDialog& dialog) {
        ASSERT_TRUE(dialog.demoHint());
        EXPECT_TRUE(dialog.demoHint()->text().contains(QStringLiteral("1 张敏，密码 demo-op1")));
        QTest::keyClicks(dialog.operatorBox()->lineEdit(), QStringLiteral("1"));
        QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("wrong-password"));
        // Registered before the Return key is sent, because that key brings the message up.
        expectMessage(driver(), &refusal);
        QTest::keyClick(dialog.passwordEdit(), Qt::Key_Return);
        // The same dialog stays open with the password emptied and the operator kept, so the
        // second attempt types only a password.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.passwordEdit()->text(), "");
        QTest::keyClicks(dialog.passwordEdit(), demoPassword(kMaker));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    });
    // One signIn() spans both attempts: the refused one does not make it return false.
    ASSERT_TRUE(host().signIn());
    EXPECT_EQ(refusal, "操作员或密码错误，请重新输入");

    MainWindow& window = host().mainWindow();
    window.showSignedIn();
    window.show();
    EXPECT_EQ(window.operatorLabel()->text(), "操作员：1 张敏");
    EXPECT_EQ(window.dateLabel()->text(), "数据库日期：2024-04-01");
    EXPECT_TRUE(window.databaseLabel()->text().endsWith(QStringLiteral("demo.db")));
    EXPECT_EQ(window.pendingTasks()->summary()->text(), "没有待复核的设置"); // operator 1 verifies nothing
    saveShot(&window, QStringLiteral("host-main-window"));
}

TEST_F(HostSessionTest, CancellingTheSignInEndsTheRun) {
    startHost();
    driver().Expect<SignInDialog>([](SignInDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_FALSE(host().signIn());
    // Operator 0 means that nobody is signed in.
    EXPECT_EQ(host().connection().operatorId(), 0);
}

TEST_F(HostSessionTest, SwitchingOperatorShowsTheNewOperatorsPendingTasks) {
    signIn(kAllRights);
    MainWindow& window = host().mainWindow();
    EXPECT_EQ(pendingNumbers(window), (QStringList{"2", "3", "4"})); // not 6 and 8, their own
    // Has to come before the trigger, which opens the sign-in dialog.
    expectSignIn(kChecker);
    window.switchOperatorAction()->trigger();
    EXPECT_EQ(window.operatorLabel()->text(), "操作员：2 李强");
    // The test does not refresh the list itself, so the switch must have read it again: three rows
    // before, five now.
    EXPECT_EQ(pendingNumbers(window).size(), 5);
    EXPECT_EQ(window.pendingTasks()->summary()->text(), "共 5 项待复核");
    saveShot(&window, QStringLiteral("host-pending-tasks"));

    // A cancelled switch keeps the operator.
    driver().Expect<SignInDialog>([](SignInDialog& dialog) {
        // The dialog opens with the current operator already filled in.
        EXPECT_EQ(dialog.operatorBox()->currentText(), "2");
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    });
    window.switchOperatorAction()->trigger();
    // Asks the connection, not the label: the session itself must survive the cancelled dialog.
    EXPECT_EQ(host().connection().operatorId(), kChecker);
}

TEST_F(HostSessionTest, DialogsAreCentredOnTheMainWindowWhereverItIs) {
    signIn(kMaker);
    MainWindow& window = host().mainWindow();
    window.setGeometry(260, 140, 900, 600);
    // A window system may apply a move later, and the centre computed below would then come from
    // the old position.
    ASSERT_TRUE(WaitFor([&] { return window.geometry().topLeft() == QPoint(260, 140); }));
    const QWidget* workspace = window.workspace();
    // The centre of the workspace, not of the whole window, in global coordinates like the
    // dialog's frame geometry.
    const QPoint centre = QRect(workspace->mapToGlobal(QPoint(0, 0)), workspace->size()).center();
    driver().Expect<MessageDialog>([&](MessageDialog& box) {
        EXPECT_EQ(box.Caption(), "关于");
        // Leaves room for rounding to whole pixels. The distance adds both axes: 1 across and 1
        // down pass, 2 across and 1 down do not.
        EXPECT_LE((box.frameGeometry().center() - centre).manhattanLength(), 2);
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    window.aboutAction()->trigger();
}

TEST_F(HostSessionTest, AModuleThatDoesNotLoadIsAMessageAndTheHostGoesOnWithoutIt) {
    QTemporaryDir folder;
    struct Case {
        QByteArray content; // empty: no module file at all
        QString reason;
    };
    // The text in brackets is the system loader's own, so these expectations hold for a Linux
    // loader with English messages.
    const QList<Case> cases{
        {{},
         QStringLiteral("找不到文件（系统错误：cannot open shared object file: No such file or directory）")},
        {QByteArray(4096, 'x'), QStringLiteral("不是有效的共享库（系统错误：invalid ELF header）")}};
    for (const Case& c : cases) {
        const QString module = folder.filePath(QStringLiteral("libqvYhckjx.so"));
        // Both cases use the same path, so each starts without a file; in the first there is
        // nothing to remove and the result is ignored.
        QFile::remove(module);
        if (!c.content.isEmpty()) {
            // Closed at the end of this block, so the bytes are on file before startHost() tries
            // to load them.
            QFile file(module);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        QString message;
        // Registered before startHost(), because the module is loaded, and its failure reported,
        // during the start and before any sign-in.
        driver().Expect<MessageDialog>([&](MessageDialog& box) {
            EXPECT_EQ(box.Caption(), "加载模块");
            message = box.textLabel()->text();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        startHost(folder.path());
        // Only the prefix goes through arg(); the reason is appended afterwards. Text following
        // the reason is allowed.
        EXPECT_TRUE(message.startsWith(QStringLiteral("无法加载模块“%1”：").arg(module) + c.reason))
            << message.toStdString();
        EXPECT_FALSE(host().module());
        // Without a module these actions are null, not merely disabled.
        EXPECT_FALSE(host().mainWindow().settingsAction());
        EXPECT_FALSE(host().mainWindow().listAction());
        expectSignIn(kChecker);
        ASSERT_TRUE(host().signIn());
        host().mainWindow().showSignedIn();
        EXPECT_EQ(pendingNumbers(host().mainWindow()).size(), 5); // the host itself still works
    }
}

} // namespace
} // namespace host::test
