#pragma once

#include <QChar>
#include <QStringView>

namespace data {

// Text comparison of filters, finds and sorts: case-insensitive by simple case folding, otherwise by
// UTF-16 code units (Chinese texts order by code point, not by pronunciation).
inline char16_t foldCase(char16_t c) {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (c >= 0x3000 && c < 0xFF00) // CJK, kana, hangul and surrogates have no case
        return c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

// < 0, 0, > 0 as a orders before, like, or after b.
inline int compareFolded(QStringView a, QStringView b) {
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.utf16());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.utf16());
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const char16_t fa = foldCase(pa[i]);
        const char16_t fb = foldCase(pb[i]);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// ADO's LIKE: '%' and '*' stand for any run of characters, everything else for itself, ignoring case.
bool likeMatch(QStringView text, QStringView pattern);

} // namespace data
