/*
 * Lets text that holds NULs pass through code that stops at them. standInForNuls rewrites the
 * buffer in place and returns the two bytes it chose; that result must be kept, since decode and
 * toQString need the same pair to turn values back. When the text has no NUL the pair stays zero
 * and decoding is plain UTF-8 decoding.
 */
#include "rowsetxml/NulStandIns.h"

#include "rowsetxml/ValueText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace data {

namespace {

// The length of a reference to NUL at `at` ("&#0;", "&#x000;"), 0 when none stands there.
std::size_t nulReferenceAt(const char* at, const char* end) {
    const char* position = at + 2; // after "&#"
    if (position < end && *position == 'x') {
        ++position;
    }
    const char* const digits = position;
    while (position < end && *position == '0') {
        ++position;
    }
    // At least one zero and then the semicolon are required, so "&#x0A;" and "&#;" do not count.
    if (position == digits || position >= end || *position != ';') {
        return 0;
    }
    return std::size_t(position + 1 - at);
}

struct Reference {
    std::size_t offset;
    std::size_t length;
};

std::vector<Reference> nulReferencesIn(const char* text, std::size_t size) {
    std::vector<Reference> references;
    const char* const end = text + size;
    for (const char* at = text; (at = static_cast<const char*>(std::memchr(at, '&', std::size_t(end - at))));
         ++at) {
        // The shortest reference, "&#0;", has four bytes. An escaped "&amp;#0;" is passed over, as
        // no # follows its ampersand.
        if (end - at > 3 && at[1] == '#') {
            if (const std::size_t length = nulReferenceAt(at, end)) {
                references.push_back({std::size_t(at - text), length});
            }
        }
    }
    return references;
}

} // namespace

bool NulStandIns::occurIn(std::string_view text) const {
    const char standIns[] = {nul, nothing};
    return any() && text.find_first_of(std::string_view(standIns, 2)) != std::string_view::npos;
}

char16_t* NulStandIns::decode(std::string_view utf8, char16_t* out) const {
    if (!any()) {
        return ValueText::decodeUtf8(utf8, out);
    }
    const char standIns[] = {nul, nothing};
    for (;;) {
        const std::size_t stop = utf8.find_first_of(std::string_view(standIns, 2));
        out = ValueText::decodeUtf8(utf8.substr(0, stop), out);
        if (stop == std::string_view::npos) {
            return out;
        }
        if (utf8[stop] == nul) {
            *out++ = u'\0';
        }
        utf8.remove_prefix(stop + 1);
    }
}

QString NulStandIns::toQString(std::string_view utf8) const {
    if (!occurIn(utf8)) {
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    }
    // UTF-16 never needs more units than UTF-8 has bytes, so this size suffices; truncate then
    // removes the surplus.
    QString text(qsizetype(utf8.size()), Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(text.data());
    text.truncate(qsizetype(decode(utf8, start) - start));
    return text;
}

std::optional<NulStandIns> standInForNuls(char* text, std::size_t size) {
    const bool rawNul = std::memchr(text, '\0', size) != nullptr;
    const std::vector<Reference> references = nulReferencesIn(text, size);
    if (!rawNul && references.empty()) {
        return NulStandIns{};
    }
    std::array<bool, 256> present{};
    for (std::size_t i = 0; i < size; ++i) {
        present[static_cast<unsigned char>(text[i])] = true;
    }
    // Bytes that never occur in UTF-8.
    constexpr unsigned char neverUtf8[] = {0xFF, 0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9,
                                           0xF8, 0xF7, 0xF6, 0xF5, 0xC1, 0xC0};
    NulStandIns standIns;
    // The first free byte becomes nul, the second nothing: if the text already holds 0xFF, they
    // are 0xFE and 0xFD.
    for (const unsigned char byte : neverUtf8) {
        if (present[byte]) {
            continue;
        }
        (standIns.nul == '\0' ? standIns.nul : standIns.nothing) = char(byte);
        if (standIns.nothing != '\0') {
            break;
        }
    }
    if (standIns.nothing == '\0') {
        return std::nullopt;
    }
    // The references were located before any byte changed, and this replacement keeps the length,
    // so their offsets still hold.
    std::replace(text, text + size, '\0', standIns.nul);
    for (const Reference& reference : references) {
        text[reference.offset] = standIns.nul;
        std::memset(text + reference.offset + 1, standIns.nothing, reference.length - 1);
    }
    return standIns;
}

} // namespace data
