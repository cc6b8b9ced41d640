#pragma once

#include <QStringView>

namespace server {

// Texts that cannot be stored exactly as they are: a NUL character (it ends a text in the
// libraries below) or half of a surrogate pair (it has no UTF-8 form and would become U+FFFD).
namespace UnicodeText {

bool isStorable(QStringView text);

} // namespace UnicodeText

} // namespace server
