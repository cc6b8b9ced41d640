// The host's message box: buttons, default button, icon and the answers of the flags.
#include "app/MessageDialog.h"

#include "host/HostTestSupport.h"
#include "qvLib/qvMsgBox.h"
#include "vcl/Button.h"

#include <QLabel>
#include <QTest>

namespace host::test {
namespace {

QStringList captions(const MessageDialog& box) {
    QStringList result;
    for (const TButton* button : box.buttons())
        result.append(button->Caption());
    return result;
}

TEST(MessageDialogTest, FlagsGiveButtonsDefaultAndEscape) {
    struct Case {
        int flags;
        QStringList buttons;
        QString defaultButton;
        int escape; // the answer to Esc; 0 when Esc does nothing
    };
    // The flags add up: 289 is 1 for OK/Cancel, 0x20 for the question icon and 0x100 for the
    // second button as default. In the same way 0x200 makes the third button the default, which is
    // Cancel in the row with 3.
    const QList<Case> cases{
        {MB_ICONWARNING, {"确定"}, "确定", IDOK},
        {MB_ICONERROR, {"确定"}, "确定", IDOK},
        {289, {"确定", "取消"}, "取消", IDCANCEL}, // OK/Cancel, question, Cancel default
        {MB_OKCANCEL, {"确定", "取消"}, "确定", IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {"是", "否"}, "是", 0},
        {3 | 0x200, {"是", "否", "取消"}, "取消", IDCANCEL},
        {5, {"重试", "取消"}, "重试", IDCANCEL},
    };
    for (const Case& c : cases) {
        MessageDialog box(QStringLiteral("正文"), QStringLiteral("标题"), c.flags);
        EXPECT_EQ(captions(box), c.buttons) << c.flags;
        EXPECT_EQ(box.defaultButton()->Caption(), c.defaultButton) << c.flags;
        EXPECT_EQ(box.Caption(), "标题");
        TestModalDriver driver;
        driver.Expect<MessageDialog>([](MessageDialog& shown) { QTest::keyClick(&shown, Qt::Key_Escape); });
        // The Esc handler is queued first because ShowModal blocks. An expected 0 is no button's
        // answer, as IDOK is already 1, so it shows that Esc chose neither Yes nor No.
        const int escaped = box.ShowModal();
        EXPECT_EQ(escaped, c.escape) << c.flags;
    }
}

TEST(MessageDialogTest, AskAnswersTheButtonPressed) {
    TestModalDriver driver;
    QString text;
    expectMessage(driver, &text, QStringLiteral("否"));
    // ask returns only after the queued click, so the text has been filled in by the next line.
    EXPECT_EQ(MessageDialog::ask(QStringLiteral("确定要删除吗？"), QString(), MB_YESNO), IDNO);
    EXPECT_EQ(text, "确定要删除吗？");
    driver.Expect<MessageDialog>([](MessageDialog& box) {
        EXPECT_EQ(box.Caption(), "提示"); // a box without a caption
        QTest::keyClick(&box, Qt::Key_Return);
    });
    // Return presses the default button, which is the second one under 289, so the answer is
    // Cancel and not OK.
    EXPECT_EQ(MessageDialog::ask(QStringLiteral("是否继续？"), QString(), 289), IDCANCEL);
}

} // namespace
} // namespace host::test
