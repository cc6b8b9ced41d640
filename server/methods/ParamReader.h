#pragma once

#include <QByteArray>

namespace pugi {
class xml_node;
}

namespace server {

class Params;

// Reads a parameter text into Params, within limits checked before and while it is read: the
// text's size, the nesting depth, the number of elements and of attributes. It walks the
// elements without recursion and costs time linear in the text. Every value is exactly the text
// the caller wrote: a character reference that has no exact stored form (NUL, half a surrogate
// pair, beyond U+10FFFF) or is no XML reference at all refuses the text instead.
class ParamReader {
public:
    static constexpr qsizetype kMaxBytes = 1 << 20; // UTF-8 bytes of the whole text
    static constexpr int kMaxDepth = 16;            // element levels, the root being the first
    static constexpr int kMaxElements = 10'000;
    static constexpr int kMaxAttributes = 20'000; // in the whole text

    // Valid UTF-8 without NUL bytes, at most kMaxBytes long; throws MethodError (BadParameter).
    static Params read(QByteArray utf8);

private:
    // The element's name and attributes into target, counting the attributes read so far.
    static void readElement(const pugi::xml_node& node, Params& target, int& attributes);
};

} // namespace server
