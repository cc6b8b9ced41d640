/*
 * Finds the data element in a record-set text, then steps through its rows with a cursor, m_at,
 * that only moves forward. locateData yields the offset at which a scanner is built. The caller
 * then loops over elementStart and, for each row, nextAttribute until ElementEnd, and finishes
 * with endTag for the data element and the root, then atEnd. Names and plain values are views into
 * the text, so it must outlive them; values with references are views into m_decoded.
 */
#include "rowsetxml/RowScanner.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace data {

namespace {

// Each class is one bit, so a byte can be in several: a letter carries nameStart and nameChar, 2 |
// 4 = 6.
enum CharClass : std::uint8_t {
    space = 1,     // separates attributes and elements
    nameStart = 2, // may begin a name
    nameChar = 4,  // may continue a name
    valueStop = 8, // ends the plain run of an attribute value: quotes, '&', '<', NUL
};

// The XML parser's own character classes (a name is any byte from 0x80 on, letters, '_' and ':',
// then digits, '-' and '.' as well), so that names end where the parser ends them.
constexpr std::array<std::uint8_t, 256> charClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (const char c : {' ', '\t', '\n', '\r'}) {
        classes[std::uint8_t(c)] |= space;
    }
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
        if (letter || c == '_' || c == ':') {
            classes[std::size_t(c)] |= nameStart | nameChar;
        }
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            classes[std::size_t(c)] |= nameChar;
        }
    }
    // '>' is left out because it may stand raw inside a value.
    for (const char c : {'\0', '&', '<', '\'', '"'}) {
        classes[std::uint8_t(c)] |= valueStop;
    }
    return classes;
}();

bool is(char c, CharClass charClass) {
    // The cast matters where char is signed: a byte from 0x80 on would otherwise give a negative
    // index.
    return (charClasses[std::uint8_t(c)] & charClass) != 0;
}

// Returning `position` unchanged is the sign that no name starts there; callers test for it.
const char* nameEndIn(const char* position, const char* end) {
    if (position >= end || !is(*position, nameStart)) {
        return position;
    }
    ++position;
    while (position < end && is(*position, nameChar)) {
        ++position;
    }
    return position;
}

std::string_view localOf(std::string_view qualifiedName) {
    // Splits at the first colon: "rs:data" gives "data", but "a:b:data" gives "b:data".
    const std::size_t colon = qualifiedName.find(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

// The '>' that ends a start tag whose name ends at `position`; quoted values may hold '>'.
const char* tagEndIn(const char* position, const char* end) {
    while (position < end && *position != '>') {
        if (*position == '"' || *position == '\'') {
            // Jumps to the matching quote, so the other kind of quote and any '>' in between are
            // passed over. An unclosed value gives `end`, as a tag without '>' does.
            position = static_cast<const char*>(
                std::memchr(position + 1, *position, std::size_t(end - position - 1)));
            if (!position) {
                return end;
            }
        }
        ++position;
    }
    return position;
}

// Expects a code of at most 0x10FFFF. For example, 0x20AC takes the three-byte branch and becomes
// E2 82 AC.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(char(code));
    } else if (code < 0x800) {
        out.push_back(char(0xC0 | (code >> 6)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(char(0xE0 | (code >> 12)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (code >> 18)));
        out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(char(0x80 | (code & 0x3F)));
    }
}

int digitValue(char c, int base) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (base == 16 && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (base == 16 && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

struct NamedEntity {
    // The ';' is part of the text to match, so "&ampx" is not taken for "&amp;".
    std::string_view text; // after '&'
    char value;
};

constexpr NamedEntity namedEntities[] = {
    {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''},
};

} // namespace

std::optional<RowScanner::DataStart> RowScanner::locateData(std::string_view text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    std::string_view rootName;
    for (const char* position = begin; position < end; ++position) {
        position = static_cast<const char*>(std::memchr(position, '<', std::size_t(end - position)));
        if (!position) {
            return std::nullopt;
        }
        const char* const nameEnd = nameEndIn(position + 1, end);
        const std::string_view name(position + 1, std::size_t(nameEnd - position - 1));
        if (name.empty()) {
            continue; // an end tag, comment, declaration...
        }
        // The first name found is the root's, even if its local name is "data" too; only later
        // names are candidates.
        if (rootName.empty()) {
            rootName = name;
        } else if (localOf(name) == "data") {
            const char* const tagEnd = tagEndIn(nameEnd, end);
            // A start tag that never closes gives `end`; a '/' just before the '>' marks an empty
            // data element.
            if (tagEnd == end || tagEnd[-1] == '/') {
                return std::nullopt; // no rows to scan for
            }
            return DataStart{rootName, name, std::size_t(tagEnd + 1 - begin)};
        }
        // The loop's own increment then lands on nameEnd, the first byte not yet looked at.
        position = nameEnd - 1;
    }
    return std::nullopt;
}

RowScanner::RowScanner(std::string_view text, std::size_t position)
    : m_at(text.data() + position)
    , m_end(text.data() + text.size()) {}

const char* RowScanner::skipSpace(const char* position) const {
    while (position < m_end && is(*position, space)) {
        ++position;
    }
    return position;
}

const char* RowScanner::nameEnd(const char* position) const {
    return nameEndIn(position, m_end);
}

bool RowScanner::elementStart(std::string_view& name) {
    // The blanks stay skipped even on false. At an end tag the cursor then rests on its '<', where
    // endTag takes over.
    m_at = skipSpace(m_at);
    if (at(m_at) != '<') {
        return false;
    }
    const char* const end = nameEnd(m_at + 1);
    if (end == m_at + 1) {
        return false;
    }
    name = std::string_view(m_at + 1, std::size_t(end - m_at - 1));
    // Stopping right behind the name lets nextAttribute see whether a blank follows it.
    m_at = end;
    return true;
}

RowScanner::Step RowScanner::nextAttribute(Attribute& attribute) {
    const char* position = skipSpace(m_at);
    // Tested before the blank rule below, so "<row/>" is accepted. A bare '>' starts no name and
    // ends up as Unsupported.
    if (at(position) == '/') {
        if (at(position + 1) != '>') {
            return Step::Unsupported;
        }
        m_at = position + 2;
        return Step::ElementEnd;
    }
    const char* const end = nameEnd(position);
    if (position == m_at || end == position) { // the parser wants blanks between attributes
        return Step::Unsupported;
    }
    attribute.name = std::string_view(position, std::size_t(end - position));
    position = skipSpace(end);
    if (at(position) != '=') {
        return Step::Unsupported;
    }
    return readValue(skipSpace(position + 1), attribute.value) ? Step::Attribute : Step::Unsupported;
}

// Most values hold no reference: they are read in place.
bool RowScanner::readValue(const char* position, std::string_view& value) {
    const char quote = at(position);
    if (quote != '"' && quote != '\'') {
        return false;
    }
    const char* const start = position + 1;
    // The run stops at both kinds of quote; the one that did not open the value is ordinary text,
    // and the loop steps over it.
    for (position = start;; ++position) {
        while (position < m_end && !is(*position, valueStop)) {
            ++position;
        }
        const char c = at(position);
        if (c == quote) {
            value = std::string_view(start, std::size_t(position - start));
            m_at = position + 1;
            return true;
        }
        if (c == '&') {
            // Decoding starts again from the value's first byte, so the plain part already passed
            // is copied too.
            return decodeValue(start, quote, value);
        }
        if (c != '"' && c != '\'') { // '<', NUL or the end of the text
            return false;
        }
    }
}

bool RowScanner::decodeValue(const char* start, char quote, std::string_view& value) {
    // The buffer is shared by all values: clearing it invalidates the view handed out for the
    // previous decoded one.
    m_decoded.clear();
    const char* position = start;
    while (at(position) != quote) {
        const char c = at(position);
        if (c == '&') {
            // Continues behind the whole reference, so its result is not decoded again: "&amp;lt;"
            // gives "&lt;".
            position = decodeReference(position);
            if (!position) {
                return false;
            }
        } else if (c == '<' || c == '\0') {
            return false;
        } else {
            m_decoded.push_back(c);
            ++position;
        }
    }
    value = m_decoded;
    m_at = position + 1;
    return true;
}

// The five named entities and character references to a character other than the surrogates; the
// parser treats the others in ways of its own, which the long way keeps. (References to NUL are
// stood in for before the text is read, see NulStandIns.)
const char* RowScanner::decodeReference(const char* position) {
    const std::string_view rest(position + 1, std::size_t(m_end - position - 1));
    for (const NamedEntity& entity : namedEntities) {
        if (rest.starts_with(entity.text)) {
            m_decoded.push_back(entity.value);
            return position + 1 + entity.text.size();
        }
    }
    if (at(position + 1) != '#') {
        return nullptr;
    }
    // Only a small 'x' means hexadecimal. "&#x41;" gives 4 * 16 + 1 = 65, as "&#65;" does;
    // "&#X41;" finds no decimal digit and is refused.
    const int base = at(position + 2) == 'x' ? 16 : 10;
    position += base == 16 ? 3 : 2;
    char32_t code = 0;
    const char* const digits = position;
    for (int digit = digitValue(at(position), base); digit >= 0; digit = digitValue(at(++position), base)) {
        code = code * char32_t(base) + char32_t(digit);
        // Checked after each digit, so the next multiplication by at most 16 cannot overflow 32
        // bits, however many digits follow.
        if (code > 0x10FFFF) {
            return nullptr;
        }
    }
    if (position == digits || at(position) != ';' || (code >= 0xD800 && code <= 0xDFFF)) {
        return nullptr;
    }
    appendUtf8(m_decoded, code);
    return position + 1;
}

bool RowScanner::endTag(std::string_view name) {
    const char* position = skipSpace(m_at);
    if (at(position) != '<' || at(position + 1) != '/') {
        return false;
    }
    position += 2;
    // The length is compared first, so that memcmp stays within the text.
    if (std::size_t(m_end - position) < name.size() || std::memcmp(position, name.data(), name.size()) != 0) {
        return false;
    }
    position = skipSpace(position + name.size());
    // Also refuses a longer name that merely begins with `name`, such as "</rows>" for "row".
    if (at(position) != '>') {
        return false;
    }
    m_at = position + 1;
    return true;
}

bool RowScanner::atEnd() {
    m_at = skipSpace(m_at);
    // Compares pointers because at() gives NUL both at the end and for a NUL in the text.
    return m_at == m_end;
}

// As many rows as the rest of the text holds at the length of the first ones, with a margin: a short
// guess lets the columns grow, a long one costs address space only.
std::int64_t RowScanner::rowsForeseen() const {
    constexpr int sample = 16;
    const char* const first = static_cast<const char*>(std::memchr(m_at, '<', std::size_t(m_end - m_at)));
    const char* sampleEnd = first;
    int sampled = 0;
    for (; first && sampled < sample; ++sampled) {
        // Counts '<' as element starts, since scannable rows hold none inside their values.
        const char* const next =
            static_cast<const char*>(std::memchr(sampleEnd + 1, '<', std::size_t(m_end - sampleEnd - 1)));
        if (!next) {
            break;
        }
        sampleEnd = next;
    }
    // No '<' at all, or just one, gives no length to measure.
    if (sampled == 0) {
        return 1;
    }
    const std::ptrdiff_t perRow = std::max<std::ptrdiff_t>(1, (sampleEnd - first) / sampled);
    const std::int64_t rows = (m_end - first) / perRow + 1;
    // With rows 200 bytes apart and 20000 bytes left, 20000 / 200 + 1 = 101 rows, plus 101 / 8 =
    // 12, makes 113.
    return rows + rows / 8;
}

} // namespace data
