#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

namespace xml {

// A place in a text, 1-based, the column counted in characters (not bytes) of UTF-8 text.
struct TextPosition {
    int line = 1;
    int column = 1;

    static TextPosition at(std::string_view utf8, std::ptrdiff_t offset);
    QString toString() const; // "line 3, column 14"
};

} // namespace xml
