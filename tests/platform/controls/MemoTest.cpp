/*
 * Tests multi-line edits: what Enter does in a dialog, how the lines are read and changed, and how
 * a length limit stops typing. The Enter test runs a real modal form, since the choice between a
 * line break and the default button shows only in the text and the modal result together. The line
 * test runs the same steps on both edit classes through their shared line type.
 */
#include "stdctrls/Memo.h"

#include "stdctrls/BitBtn.h"
#include "stdctrls/RichEdit.h"
#include "support/gui/QtPrinters.h"
#include "support/gui/TestModalDriver.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One row: the memo's setting and the modifiers held with Enter, then the expected modal result
// and text.
struct EnterCase {
    const char* what;
    bool wantReturns;
    Qt::KeyboardModifiers modifiers;
    TModalResult result;
    const char* text;
};

TEST(MemoTest, EnterBreaksTheLineOnlyWhenTheMemoWantsReturnsElseItPressesTheDefaultButton) {
    const EnterCase cases[] = {
        {"wants returns", true, Qt::NoModifier, mrNone, "ab\n"},
        {"does not want returns", false, Qt::NoModifier, mrOk, "ab"},
        {"Ctrl+Enter always breaks", false, Qt::ControlModifier, mrNone, "ab\n"},
    };
    // Each row gets its own form, so no text or modal result carries over. The form owns the memo
    // and the button.
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TForm> form(TForm::Create<TForm>());
        auto* memo = new TMemo(form.get());
        memo->SetBounds(10, 10, 200, 80);
        memo->SetWantReturns(c.wantReturns);
        auto* ok = new TBitBtn(form.get());
        ok->SetBounds(10, 100, 85, 25);
        ok->SetModalResult(mrOk);
        ok->SetDefault(true);
        TestModalDriver driver;
        // ShowModal returns only when the form closes, so the input is registered beforehand and
        // runs while the form is open.
        driver.Expect(QStringLiteral("TForm"), [&](TForm&) {
            memo->setFocus();
            QTest::keyClicks(memo, QStringLiteral("ab"));
            QTest::keyClick(memo, Qt::Key_Return, c.modifiers);
        });
        // With mrOk, Enter has reached the default button and the text stays ab. With mrNone, the
        // key has become a line break and the button was not pressed.
        EXPECT_EQ(form->ShowModal(), c.result);
        EXPECT_EQ(memo->Text(), QString::fromUtf8(c.text));
    }
}

TEST(MemoTest, LinesAreTheParagraphsOfBothMultiLineEdits) {
    TMemo memo;
    TRichEdit rich;
    for (TMemoLines* lines : {memo.Lines(), rich.Lines()}) {
        EXPECT_EQ(lines->Count(), 0);
        lines->Add(QStringLiteral("一"));
        lines->Add(QStringLiteral("三"));
        lines->Insert(1, QStringLiteral("二"));
        // An empty string still counts as a line, so the list has four entries.
        lines->Add(QString());
        EXPECT_EQ(lines->ToStringList(),
                  (QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QString()}));
        // The last index goes first, so the other positions stay put. That leaves 一, 二, 三, then 二,
        // 三, and Put(1) makes it 二, 末.
        lines->Delete(3);
        lines->Delete(0);
        lines->Put(1, QStringLiteral("末"));
        EXPECT_EQ(lines->Text(), QStringLiteral("二\n末"));
        // A carriage return with a line feed is one break, so two lines result, and index 2 is the
        // first one out of range.
        lines->SetText(QStringLiteral("a\r\nb"));
        EXPECT_EQ(lines->Count(), 2);
        EXPECT_THROW(lines->Strings(2), EStringListError);
        lines->Clear();
        EXPECT_EQ(lines->Count(), 0);
    }
}

TEST(MemoTest, MaxLengthStopsTyping) {
    std::unique_ptr<TForm> form(TForm::Create<TForm>());
    auto* memo = new TMemo(form.get());
    memo->SetMaxLength(3);
    form->Show();
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("abcd"));
    EXPECT_EQ(memo->Text(), QStringLiteral("abc"));
    // The memo is full at three characters, but the selected ones are about to go, so x must still
    // be accepted.
    memo->selectAll();
    QTest::keyClicks(memo, QStringLiteral("x"));
    EXPECT_EQ(memo->Text(), QStringLiteral("x")) << "typing over a selection replaces it";
}

} // namespace
