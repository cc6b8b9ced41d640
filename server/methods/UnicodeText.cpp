/*
 * Checks text in its two encodings, UTF-16 for storing and UTF-8 as raw bytes. Both functions make
 * one forward pass, stop at the first bad unit and accept empty text.
 */
#include "methods/UnicodeText.h"

#include <cstdint>
#include <cstring>

namespace server::UnicodeText {

bool isStorable(QStringView text) {
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c.isNull() || c.isLowSurrogate())
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 == size || !text[i + 1].isLowSurrogate())
                return false;
            // Skips the low half just checked, which the test above would otherwise refuse as a
            // lone one.
            ++i;
        }
    }
    return true;
}

bool isValidUtf8(QByteArrayView text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = p + text.size();
    const auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // ASCII bytes have their top bit clear, so one mask tests eight of them in any byte
            // order. A word with any other byte falls through to the single-character checks.
            if ((word & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
        } else if ((c & 0xF0) == 0xE0) { // three bytes, as Chinese characters are
            // The length test comes first so that p[1] and p[2] are never read past the end. E0 9F
            // BF would encode U+07FF, which fits in two bytes, and ED A0 80 would be the surrogate
            // U+D800.
            if (end - p < 3 || !continuation(p[1]) || !continuation(p[2]) || (c == 0xE0 && p[1] < 0xA0) ||
                (c == 0xED && p[1] > 0x9F)) // overlong; a surrogate
                return false;
            p += 3;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (end - p < 2 || !continuation(p[1]))
                return false;
            p += 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (end - p < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]) ||
                (c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F)) // overlong; beyond U+10FFFF
                return false;
            p += 4;
        } else {
            return false; // a continuation alone, an overlong two-byte lead, or no lead at all
        }
    }
    return true;
}

} // namespace server::UnicodeText
