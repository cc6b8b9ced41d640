#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace server {

// Texts that cannot be stored exactly as they are: a NUL character (it ends a text in the
// libraries below) or half of a surrogate pair (it has no UTF-8 form and would become U+FFFD).
namespace UnicodeText {

bool isStorable(QStringView text);
// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF. Runs of ASCII, the
// bulk of any parameter text, are checked eight bytes at a time.
bool isValidUtf8(QByteArrayView text);

} // namespace UnicodeText

} // namespace server
