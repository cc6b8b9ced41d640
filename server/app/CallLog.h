#pragma once

#include <QString>
#include <chrono>
#include <cstdio>
#include <mutex>

namespace server {

// One line per call on a stream: time (UTC), client address, operator (0: none), method,
// return code and duration. Never a password or a parameter text; a method name is written
// only as printable ASCII, cut short, so that no request can forge a line.
class CallLog {
public:
    explicit CallLog(std::FILE* out)
        : m_out(out) {}

    void write(const QString& client, int operatorId, QStringView method, int code,
               std::chrono::steady_clock::duration took);
    void note(const QString& text);

private:
    std::FILE* m_out;
    std::mutex m_mutex;
};

} // namespace server
