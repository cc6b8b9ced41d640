#pragma once

#include <QString>
#include <optional>

namespace server {

// A new password for a command-line tool: on a terminal asked twice without echo, otherwise
// the first line of standard input; never from the command line, where other users of the
// machine could read it. None, with the reason in Chinese, when none was given, the two
// entries differ or the bytes are not UTF-8.
std::optional<QString> promptNewPassword(QString* error);

} // namespace server
