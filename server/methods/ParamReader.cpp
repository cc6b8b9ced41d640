#include "methods/ParamReader.h"

#include "methods/MethodError.h"
#include "methods/Params.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace server {

namespace {

[[noreturn]] void refuse(const QString& message) {
    throw MethodError(ErrorCode::BadParameter, message);
}

QString textOf(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

const QString kNoRoot = QStringLiteral("参数格式错误，没有根元素");

// The parser's defaults: references decoded (requireStorableReferences has checked them), raw
// white space in attribute values normalised to spaces and line ends to LF, as XML says.
constexpr unsigned kParseOptions = pugi::parse_default;

// Whether the digits of a numeric reference ("65", "x41") name a character that can be
// stored: not NUL, not half a surrogate pair, not beyond U+10FFFF.
bool storableNumber(std::string_view digits) {
    const bool hex = !digits.empty() && digits[0] == 'x';
    if (hex)
        digits.remove_prefix(1);
    if (digits.empty())
        return false;
    char32_t value = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return false;
        value = value * (hex ? 16 : 10) + char32_t(digit);
        if (value > 0x10FFFF)
            return false;
    }
    return value != 0 && (value < 0xD800 || value > 0xDFFF);
}

// `reference` is what lies between '&' and ';'.
bool storableReference(std::string_view reference) {
    if (reference.size() > 1 && reference[0] == '#')
        return storableNumber(reference.substr(1));
    return reference == "amp" || reference == "lt" || reference == "gt" || reference == "quot" ||
           reference == "apos";
}

// What an unterminated reference has of one: its leading '#', letters and digits.
std::string_view referenceLike(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() &&
           (text[length] == '#' || std::isalnum(static_cast<unsigned char>(text[length]))))
        ++length;
    return text.substr(0, length);
}

// Every '&' of the text starts a reference that the parser decodes exactly: one of the five
// named ones or a character that can be stored. Anything else (NUL, half a surrogate pair, an
// unknown entity, a bare '&') is refused, never passed on changed. Comments and CDATA sections,
// which no caller sends, are held to the same rule.
void requireStorableReferences(QByteArrayView text) {
    const char* const end = text.data() + text.size();
    const char* amp = static_cast<const char*>(std::memchr(text.data(), '&', std::size_t(text.size())));
    while (amp) {
        // The longest reference that can be stored is "#x10FFFF" (or "#1114111"), with leading zeros.
        const std::size_t room = std::min<std::size_t>(std::size_t(end - amp - 1), 32);
        const char* semicolon = std::find(amp + 1, amp + 1 + room, ';');
        if (semicolon == amp + 1 + room)
            semicolon = nullptr;
        const std::string_view reference(amp + 1, semicolon ? std::size_t(semicolon - amp - 1) : room);
        if (!semicolon || !storableReference(reference))
            refuse(QStringLiteral("参数中的字符引用“&%1%2”无效或不能保存（如空字符、不成对的代理项）")
                       .arg(excerpt(textOf(semicolon ? reference : referenceLike(reference))),
                            semicolon ? QStringLiteral(";") : QString()));
        const char* const from = semicolon + 1;
        amp = static_cast<const char*>(std::memchr(from, '&', std::size_t(end - from)));
    }
}

std::string lowerAscii(const char* name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

// One element may not hold two attributes of one name: few are compared with each other, many
// go through a set of their folded names.
void refuseDuplicates(const ParamDocument::Attribute* first, std::size_t count) {
    constexpr std::size_t kCompared = 8;
    const auto refuseDuplicate = [](const char* name) {
        refuse(QStringLiteral("参数中的属性“%1”重复").arg(excerpt(QString::fromUtf8(name))));
    };
    if (count <= kCompared) {
        for (std::size_t i = 1; i < count; ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (Params::sameName(first[i].name, first[j].name))
                    refuseDuplicate(first[i].name);
        return;
    }
    std::unordered_set<std::string> seen;
    seen.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!seen.insert(lowerAscii(first[i].name)).second)
            refuseDuplicate(first[i].name);
}

// The element's attributes onto the document's, within the limit for the whole text.
void readAttributes(const pugi::xml_node& node, ParamDocument& document, ParamDocument::Element& element) {
    element.firstAttribute = int(document.attributes.size());
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (document.attributes.size() == std::size_t(ParamReader::kMaxAttributes))
            refuse(QStringLiteral("参数中的属性过多：超过%1个").arg(ParamReader::kMaxAttributes));
        document.attributes.push_back({attribute.name(), attribute.value()});
    }
    element.attributeCount = int(document.attributes.size()) - element.firstAttribute;
    refuseDuplicates(document.attributes.data() + element.firstAttribute,
                     std::size_t(element.attributeCount));
}

pugi::xml_node rootOf(const pugi::xml_document& document) {
    pugi::xml_node root;
    for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (root)
            refuse(QStringLiteral("参数格式错误，只能有一个根元素"));
        root = child;
    }
    if (!root)
        refuse(kNoRoot);
    return root;
}

} // namespace

Params ParamReader::read(QByteArray utf8) {
    requireStorableReferences(utf8);
    auto document = std::make_shared<ParamDocument>();
    pugi::xml_document parsed;
    const pugi::xml_parse_result result =
        parsed.load_buffer_inplace(utf8.data(), std::size_t(utf8.size()), kParseOptions, pugi::encoding_utf8);
    if (result.status == pugi::status_no_document_element)
        refuse(kNoRoot);
    if (!result)
        refuse(QStringLiteral("参数格式错误，不是有效的XML（第%1字节处）").arg(result.offset + 1));

    // Breadth first, the element list itself the queue: how deep the text nests never reaches
    // the call stack, and the children of each element are appended together.
    // Every element takes at least four bytes ("<a/>"), every attribute at least five (" a=''").
    const std::size_t size = std::size_t(utf8.size());
    document->elements.reserve(std::min<std::size_t>(kMaxElements, size / 4 + 1));
    document->attributes.reserve(std::min<std::size_t>(kMaxAttributes, size / 5 + 1));
    std::vector<pugi::xml_node> nodes{rootOf(parsed)};
    nodes.reserve(document->elements.capacity());
    document->elements.push_back({nodes.front().name()});
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        readAttributes(nodes[i], *document, document->elements[i]);
        const int depth = document->elements[i].depth;
        const int firstChild = int(nodes.size());
        for (pugi::xml_node child = nodes[i].first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            if (depth == kMaxDepth)
                refuse(QStringLiteral("参数嵌套过深：超过%1层").arg(kMaxDepth));
            if (nodes.size() == std::size_t(kMaxElements))
                refuse(QStringLiteral("参数中的元素过多：超过%1个").arg(kMaxElements));
            nodes.push_back(child);
            document->elements.push_back({child.name(), depth + 1});
        }
        document->elements[i].firstChild = firstChild;
        document->elements[i].childCount = int(nodes.size()) - firstChild;
    }
    document->text = std::move(utf8);
    return Params(std::move(document), 0);
}

} // namespace server
