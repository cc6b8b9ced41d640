#pragma once

#include "support/host/TestRowset.h" // adoColumn, adoRowset

#include <QByteArray>
#include <string>

// The bytes of a text as the reader tests pass it.
inline QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Where a text stands, as the reader reports it: "line L, column C" (columns in characters).
// An empty answer when the marker is not in the text.
inline std::string positionOf(const std::string& text, const std::string& marker) {
    const std::size_t offset = text.find(marker);
    if (offset == std::string::npos)
        return {};
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line, column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
