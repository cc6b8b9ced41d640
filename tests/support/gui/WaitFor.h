#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <chrono>

// Handles events until `condition` holds; false when it still does not after `timeout`. The one
// wait of the tests: they wait for what they expect, never for a fixed time.
template <class Condition>
[[nodiscard]] bool WaitFor(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
