#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <string_view>

namespace data {

// ADO writes NUL raw inside attribute values, but the XML parser, like every API of C strings, ends a
// name or value at a NUL. Before the text is parsed, each raw NUL and each reference to NUL ("&#0;",
// "&#x00;") is replaced, byte for byte, by bytes that UTF-8 never uses and that the text does not hold:
// `nul` stands for the NUL, `nothing` for the rest of a reference's bytes. Every token keeps its offset;
// values are decoded with the stand-ins turned back into NUL.
struct NulStandIns {
    char nul = '\0'; // '\0': the text holds no NUL and no stand-in
    char nothing = '\0';

    bool any() const { return nul != '\0'; }
    bool occurIn(std::string_view text) const;
    // UTF-8 into `out`, which has room for text.size() units, as ValueText::decodeUtf8 decodes it, the
    // stand-ins turned back; returns the end of what it wrote.
    char16_t* decode(std::string_view utf8, char16_t* out) const;
    QString toQString(std::string_view utf8) const;
};

// The stand-ins put into the text (none when it holds no NUL); nullopt when the text holds NULs and
// every byte UTF-8 never uses, so that no stand-in is left.
std::optional<NulStandIns> standInForNuls(char* text, std::size_t size);

} // namespace data
