#include "methods/ParamReader.h"

#include "methods/MethodError.h"
#include "methods/Params.h"

#include <cstring>
#include <pugixml.hpp>
#include <vector>

namespace server {

namespace {

[[noreturn]] void refuse(const QString& message) {
    throw MethodError(ErrorCode::BadParameter, message);
}

// Attribute values are parsed without decoding references, so that their decoding is ours:
// only the five named ones and character references to characters that can be stored.
const QString kNoRoot = QStringLiteral("参数格式错误，没有根元素");

constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_wconv_attribute | pugi::parse_eol;

void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6))).append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)))
            .append(char(0x80 | ((c >> 6) & 0x3F)))
            .append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)))
            .append(char(0x80 | ((c >> 12) & 0x3F)))
            .append(char(0x80 | ((c >> 6) & 0x3F)))
            .append(char(0x80 | (c & 0x3F)));
    }
}

// The character of a numeric reference's digits ("65", "x41"); 0 when it names none that can
// be stored.
char32_t numericReference(std::string_view digits) {
    const bool hex = !digits.empty() && digits[0] == 'x';
    if (hex)
        digits.remove_prefix(1);
    if (digits.empty())
        return 0;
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
            return 0;
        value = value * (hex ? 16 : 10) + char32_t(digit);
        if (value > 0x10FFFF)
            return 0;
    }
    if (value >= 0xD800 && value <= 0xDFFF)
        return 0;
    return value;
}

// Appends the character one reference stands for; `reference` is what lies between '&' and ';'.
bool appendReference(QByteArray& out, std::string_view reference) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [name, c] : kNamed)
        if (reference == name) {
            out.append(c);
            return true;
        }
    if (reference.empty() || reference[0] != '#')
        return false;
    const char32_t c = numericReference(reference.substr(1));
    if (c == 0)
        return false;
    appendUtf8(out, c);
    return true;
}

QString decodeValue(const char* raw) {
    const std::size_t size = std::strlen(raw);
    const char* amp = static_cast<const char*>(std::memchr(raw, '&', size));
    if (!amp)
        return QString::fromUtf8(raw, qsizetype(size));
    QByteArray out;
    out.reserve(qsizetype(size));
    const char* end = raw + size;
    const char* from = raw;
    while (amp) {
        out.append(from, amp - from);
        // The longest reference that can be stored is "#x10FFFF" (or "#1114111"), with leading zeros.
        const std::size_t room = std::min<std::size_t>(std::size_t(end - amp - 1), 32);
        const char* semicolon = static_cast<const char*>(std::memchr(amp + 1, ';', room));
        const std::string_view reference(amp + 1, semicolon ? std::size_t(semicolon - amp - 1) : room);
        if (!semicolon || !appendReference(out, reference))
            refuse(QStringLiteral("参数中的字符引用“&%1%2”无效或不能保存（如空字符、不成对的代理项）")
                       .arg(excerpt(QString::fromUtf8(reference.data(), qsizetype(reference.size()))),
                            semicolon ? QStringLiteral(";") : QString()));
        from = semicolon + 1;
        amp = static_cast<const char*>(std::memchr(from, '&', std::size_t(end - from)));
    }
    out.append(from, end - from);
    return QString::fromUtf8(out);
}

// The element children of a node, counted against the budget.
int elementChildren(const pugi::xml_node& node, int& elements) {
    int count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        if (++elements > ParamReader::kMaxElements)
            refuse(QStringLiteral("参数中的元素过多：超过%1个").arg(ParamReader::kMaxElements));
        ++count;
    }
    return count;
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

void ParamReader::readElement(const pugi::xml_node& node, Params& target, int& attributes) {
    target.m_name = QString::fromUtf8(node.name());
    for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        if (++attributes > kMaxAttributes)
            refuse(QStringLiteral("参数中的属性过多：超过%1个").arg(kMaxAttributes));
        target.addAttribute(QString::fromUtf8(attribute.name()), decodeValue(attribute.value()));
    }
}

Params ParamReader::read(QByteArray utf8) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(utf8.data(), std::size_t(utf8.size()),
                                                                       kParseOptions, pugi::encoding_utf8);
    if (parsed.status == pugi::status_no_document_element)
        refuse(kNoRoot);
    if (!parsed)
        refuse(QStringLiteral("参数格式错误，不是有效的XML（第%1字节处）").arg(parsed.offset + 1));

    // Depth first with a stack of our own: how deep the text nests never reaches the call stack.
    struct Pending {
        pugi::xml_node node;
        Params* target;
        int depth;
    };
    Params root;
    int elements = 1;
    int attributes = 0;
    std::vector<Pending> pending{{rootOf(document), &root, 1}};
    while (!pending.empty()) {
        const Pending current = pending.back();
        pending.pop_back();
        readElement(current.node, *current.target, attributes);
        const int count = elementChildren(current.node, elements);
        if (count == 0)
            continue;
        if (current.depth >= kMaxDepth)
            refuse(QStringLiteral("参数嵌套过深：超过%1层").arg(kMaxDepth));
        // The children are made at once: their places do not move while they are filled.
        QList<Params>& children = current.target->m_children;
        children.resize(count);
        qsizetype index = 0;
        for (pugi::xml_node child = current.node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                pending.push_back({child, &children[index++], current.depth + 1});
    }
    return root;
}

} // namespace server
