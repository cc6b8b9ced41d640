#pragma once

#include "app/ServiceConnection.h"

#include <chrono>
#include <functional>

namespace host {

// What the wait notice says while a business call is under way.
inline const QString kWaitNoticeText = QStringLiteral("正在与业务服务器通讯，请稍候…");

// Runs a call on a worker thread while the UI thread waits for it; when it takes longer than
// `delay`, the host's wait notice shows until it returns. The UI thread processes no events
// meanwhile (the notice paints itself when shown), so nothing re-enters the caller.
CallReply callShowingWaitNotice(const std::function<CallReply()>& call,
                                std::chrono::milliseconds delay = std::chrono::milliseconds(300));

} // namespace host
