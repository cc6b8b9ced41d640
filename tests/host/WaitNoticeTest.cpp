// The wait notice of slow business calls: shown only when a call outlasts its delay, closed when
// the call returns, and the call's reply handed back unchanged either way.
#include "app/WaitNotice.h"

#include "app/HttpConnection.h"
#include "controls/WaitForm.h"
#include "transport/HttpProtocol.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <httplib.h>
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

// The host's HTTP connection to a server on loopback that answers its sign-in late and not as a
// business server would: the notice covers the wait, and the failure comes back as the reason.
TEST(WaitNoticeTest, AnHttpCallToASlowServerShowsTheNoticeUntilItReturns) {
    httplib::Server slowServer;
    slowServer.set_keep_alive_max_count(1); // one answer a connection: stopping it waits for none
    slowServer.Post(server::protocol::kSessionPath, [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(500ms); // a server busy with other work
        response.status = 503;
    });
    const int port = slowServer.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0); // bound and listening: the sign-in waits in the queue until served
    std::thread serving([&] { slowServer.listen_after_bind(); });

    QString error;
    const std::unique_ptr<HttpConnection> connection =
        HttpConnection::open(QStringLiteral("http://127.0.0.1:%1").arg(port), &error);
    ASSERT_TRUE(connection) << error.toStdString();
    NoticeWatcher watcher;
    const CallReply reply = connection->signIn(1, QStringLiteral("secret"));
    slowServer.stop();
    serving.join();

    EXPECT_LT(reply.code, 0);
    EXPECT_TRUE(reply.error.contains(QStringLiteral("应答无法识别"))) << reply.error.toStdString();
    EXPECT_EQ(watcher.shown.value(0), kWaitNoticeText);
    EXPECT_TRUE(WaitFormText().isEmpty());
}

} // namespace
} // namespace host::test
