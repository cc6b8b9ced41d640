#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace data {

// Reads the rows of record-set XML straight from the text, without building a tree: a run of
// self-closing row elements separated by whitespace, then end tags. It accepts only what the XML
// parser accepts and reads it as the parser does (references decoded, attribute text otherwise raw);
// anything else (comments, CDATA, text, open elements, unusual references, malformed text) it reports
// as unsupported, so that the caller can read the document the long way. The text is never changed.
class RowScanner {
public:
    // Where the schema ends: the start tag of the data element, the first child of the root whose
    // local name is "data". Found by a light scan only; the caller confirms it with the parser.
    struct DataStart {
        std::string_view rootName; // qualified names, as written
        std::string_view dataName;
        std::size_t content; // the offset just after the data element's start tag
    };
    static std::optional<DataStart> locateData(std::string_view text);

    struct Attribute {
        std::string_view name;
        std::string_view value; // decoded; valid until the next call
    };
    enum class Step : std::uint8_t { Attribute, ElementEnd, Unsupported };

    RowScanner(std::string_view text, std::size_t position);

    // Skips whitespace; true when a start tag begins there, its qualified name in `name`.
    bool elementStart(std::string_view& name);
    // The next attribute of the start tag being read, or the end of the element ("/>").
    Step nextAttribute(Attribute& attribute);
    // Skips whitespace; true when the end tag "</name>" stands there (blanks allowed before ">").
    bool endTag(std::string_view name);
    bool atEnd(); // only whitespace is left
    // About how many rows follow, from the length of the first ones.
    std::int64_t rowsForeseen() const;

private:
    char at(const char* position) const { return position < m_end ? *position : '\0'; }
    const char* skipSpace(const char* position) const;
    const char* nameEnd(const char* position) const; // position itself when no name starts there
    bool readValue(const char* position, std::string_view& value);
    bool decodeValue(const char* start, char quote, std::string_view& value);
    const char* decodeReference(const char* position); // appends to m_decoded; nullptr: unsupported

    const char* m_at;
    const char* m_end;
    std::string m_decoded; // values holding references, decoded
};

} // namespace data
