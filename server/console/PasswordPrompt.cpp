/*
 * Reads a new password as bytes, compares the two entries on a terminal, and decodes the result as
 * UTF-8 last. Piped input is read once, without a prompt.
 */
#include "console/PasswordPrompt.h"

#include <QStringDecoder>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace server {

namespace {

// One line of standard input, without its line end; the terminal does not echo it.
std::optional<std::string> readLine(const char* prompt) {
    const bool terminal = isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal) {
        // Prompts go to standard error, which keeps standard output free for results.
        std::cerr << prompt << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH also discards input typed before the prompt and not yet read.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The Enter key was not echoed either, so the cursor is still on the prompt's line.
        std::cerr << '\n';
    }
    // Fails only when nothing could be read; an empty line is returned as an empty text.
    if (!read)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

std::optional<QString> promptNewPassword(QString* error) {
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const std::optional<std::string> first = readLine("新密码：");
    if (!first)
        return fail(QStringLiteral("标准输入中没有密码，密码未修改"));
    // Input that ends before the second entry gives none, which also differs from the first.
    if (isatty(STDIN_FILENO) == 1 && readLine("再次输入新密码：") != first)
        return fail(QStringLiteral("两次输入的密码不一致，密码未修改"));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString password = decoder(QByteArrayView(first->data(), qsizetype(first->size())));
    if (decoder.hasError())
        return fail(QStringLiteral("密码不是有效的UTF-8文本，密码未修改"));
    return password;
}

} // namespace server
