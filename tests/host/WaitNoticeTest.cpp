// The wait notice of slow business calls: shown only when a call outlasts its delay, closed when
// the call returns, and the call's reply handed back unchanged either way.
#include "app/WaitNotice.h"

#include "controls/WaitForm.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <thread>

namespace host::test {
namespace {

using namespace std::chrono_literals;

// Records the wait notice's text each time a window is shown while one is up.
class NoticeWatcher : public QObject {
public:
    NoticeWatcher() { qApp->installEventFilter(this); }
    ~NoticeWatcher() override { qApp->removeEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() && !WaitFormText().isEmpty())
            shown.append(WaitFormText());
        return false;
    }
};

TEST(WaitNoticeTest, ShowsOnlyForACallThatOutlastsTheDelayAndClosesAfterIt) {
    const struct {
        const char* name;
        std::chrono::milliseconds callTakes;
        bool noticeShown;
    } cases[] = {
        {"quick call", 0ms, false},
        {"slow call", 200ms, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeWatcher watcher;
        const CallReply reply = callShowingWaitNotice(
            [&] {
                std::this_thread::sleep_for(c.callTakes); // the server answering slowly
                return CallReply{-3, QStringLiteral("拒绝"), QByteArray("<xml/>")};
            },
            20ms);
        EXPECT_EQ(reply.code, -3);
        EXPECT_EQ(reply.error, QStringLiteral("拒绝"));
        EXPECT_EQ(reply.xml, QByteArray("<xml/>"));
        EXPECT_EQ(watcher.shown.value(0), c.noticeShown ? kWaitNoticeText : QString());
        EXPECT_TRUE(WaitFormText().isEmpty());
    }
}

} // namespace
} // namespace host::test
