/*
 * Turns a byte offset in UTF-8 text into a line and column by counting from the start.
 */
#include "xml/TextPosition.h"

#include <algorithm>

namespace xml {

TextPosition TextPosition::at(std::string_view utf8, std::ptrdiff_t offset) {
    const auto end =
        static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(offset, 0, std::ptrdiff_t(utf8.size())));
    TextPosition position;
    for (std::size_t i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte == '\n') {
            ++position.line;
            position.column = 1;
        } else if ((byte & 0xC0) != 0x80) { // continuation bytes belong to the previous character
            ++position.column;
        }
    }
    return position;
}

QString TextPosition::toString() const {
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace xml
