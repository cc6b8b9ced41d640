/*
 * Runs a service call on its own thread and shows the wait form only when the call outlasts the
 * delay.
 */
#include "app/WaitNotice.h"

#include "controls/WaitForm.h"

#include <future>

namespace host {

CallReply callShowingWaitNotice(const std::function<CallReply()>& call, std::chrono::milliseconds delay) {
    std::future<CallReply> reply = std::async(std::launch::async, call);
    if (reply.wait_for(delay) == std::future_status::ready)
        return reply.get();
    ShowWaitForm(kWaitNoticeText);
    // wait() does not rethrow an exception from the call, so the form is closed before get() does.
    reply.wait();
    CloseWaitForm();
    return reply.get();
}

} // namespace host
