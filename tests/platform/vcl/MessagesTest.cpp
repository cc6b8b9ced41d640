/*
 * Checks Windows-style messages delivered to forms, and text kept on the clipboard. The test form
 * registers a handler for one message number and also overrides WndProc to record what passes, so
 * that tests can tell delivery from handling. Sent messages arrive during the call; posted ones
 * wait until Application->ProcessMessages() runs.
 */
#include "vcl/Messages.h"

#include "support/gui/QtPrinters.h"
#include "vcl/Application.h"
#include "vcl/Clipboard.h"
#include "vcl/Edit.h"
#include "vcl/Form.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// WM_USER is 0x400, or 1024, so this is 1594, which is 0x63A.
constexpr UINT WM_SELECT_FUND = WM_USER + 570;

// A form that handles one message number of its own and sees every message pass.
class TMessageForm : public TForm {
public:
    TMessageForm() {
        SetMessageHandler(WM_SELECT_FUND, [this](TMessage& Message) {
            // Only a WParam of 9999 is recorded, yet the result is 1 either way, so the sender
            // cannot tell the two apart.
            if (Message.WParam == 9999)
                handled.push_back(Message.LParam);
            Message.Result = 1;
        });
    }
    void WndProc(TMessage& Message) override {
        seen.push_back(Message.Msg);
        // The base class must be called, or the registered handler would not be reached.
        TForm::WndProc(Message);
    }
    std::vector<LPARAM> handled;
    std::vector<UINT> seen;
};

class MessagesTest : public ::testing::Test {};

} // namespace

TEST_F(MessagesTest, SendDeliversNowAndPostWhenTheLoopRuns) {
    EXPECT_EQ(WM_SELECT_FUND, 0x63Au);
    TMessageForm form;
    EXPECT_EQ(SendMessage(form.Handle(), WM_SELECT_FUND, 9999, 12), 1);
    EXPECT_EQ(form.handled, std::vector<LPARAM>{12});

    EXPECT_TRUE(PostMessage(form.Handle(), WM_SELECT_FUND, 9999, 13));
    EXPECT_TRUE(PostMessage(form.Handle(), WM_SELECT_FUND, 1, 99));
    EXPECT_TRUE(PostMessage(form.Handle(), WM_SELECT_FUND, 9999, 14));
    EXPECT_EQ(form.handled.size(), 1u) << "posted messages wait for the event loop";
    Application->ProcessMessages();
    EXPECT_EQ(form.handled, (std::vector<LPARAM>{12, 13, 14})) << "in the order posted; WParam 1 ignored";
    // One sent and three posted messages make four, including the one whose WParam was ignored.
    EXPECT_EQ(form.seen.size(), 4u) << "WndProc sees every message, handled or not";
}

TEST_F(MessagesTest, MessagesForGoneOrForeignWindowsGoNowhere) {
    auto form = std::make_unique<TMessageForm>();
    EXPECT_TRUE(PostMessage(form->Handle(), WM_SELECT_FUND, 9999, 1));
    form.reset();
    Application->ProcessMessages(); // must not reach the freed form

    // A plain widget is no form: posting reports failure and sending yields 0.
    QWidget plain;
    EXPECT_FALSE(PostMessage(&plain, WM_SELECT_FUND, 9999, 1));
    EXPECT_EQ(SendMessage(&plain, WM_SELECT_FUND, 9999, 1), 0);
    EXPECT_FALSE(PostMessage(nullptr, WM_SELECT_FUND, 0, 0));
}

TEST_F(MessagesTest, CloseMessageClosesTheForm) {
    TForm form;
    form.Show();
    PostMessage(form.Handle(), WM_CLOSE, 0, 0);
    // The form is still visible because the close message is only queued.
    EXPECT_TRUE(form.isVisible());
    Application->ProcessMessages();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MessagesTest, ClipboardHoldsText) {
    Clipboard()->SetAsText(QStringLiteral("存款账号\t01"));
    EXPECT_EQ(Clipboard()->AsText(), QStringLiteral("存款账号\t01"));
    EXPECT_TRUE(Clipboard()->HasText());
    Clipboard()->Clear();
    EXPECT_EQ(Clipboard()->AsText(), QString());
}
