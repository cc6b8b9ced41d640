#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace server {

// The rules of signing in over the network: how long an unused session lives, how failed
// sign-ins are slowed and when an operator number is locked for a while.
struct SessionPolicy {
    std::chrono::seconds idleTimeout{30 * 60};
    // A session's last use is written at most this often (calls in between read only).
    std::chrono::seconds touchInterval{60};
    // Failed sign-ins in a row (each within lockDuration of the one before) that lock the number.
    int failuresBeforeLock = 5;
    std::chrono::seconds lockDuration{15 * 60};
    // How much later a failed sign-in answers than it could.
    std::chrono::milliseconds failureDelay{1000};

    // Seconds since 1970 (UTC), and a pause of the calling thread; the system's unless a test
    // sets its own.
    std::function<std::int64_t()> clock;
    std::function<void(std::chrono::milliseconds)> wait;
};

} // namespace server
