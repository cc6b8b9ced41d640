#pragma once

#include <QByteArray>
#include <vector>

namespace server {

class Params;

// A parameter text as read: its elements in breadth-first order, so that the children of each
// element stand together, and their attributes: NUL-terminated UTF-8 in the text (references
// decoded), measured only when asked for. Shared by every Params of the text.
struct ParamDocument {
    struct Attribute {
        const char* name;
        const char* value;
    };
    struct Element {
        const char* name;
        int depth = 1; // the root is 1
        int firstAttribute = 0;
        int attributeCount = 0;
        int firstChild = 0;
        int childCount = 0;
    };
    QByteArray text; // what the names and values point into
    std::vector<Element> elements;
    std::vector<Attribute> attributes;
};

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
};

} // namespace server
