/*
 * Parses, checks, edits and writes small XML documents on top of pugixml. loadXml parses
 * leniently, runs checks of its own that pugixml does not make, and turns the first problem found
 * into an error text with line and column. XmlElement is a bare node pointer that nodeOf wraps
 * again when it is used; the nodes belong to the document's Impl, so a handle dies with the
 * content it came from. Strings cross between QString and UTF-8 at this border.
 */
#include "xml/XmlDocument.h"

#include "xml/TextPosition.h"

#include <algorithm>
#include <pugixml.hpp>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

namespace xml {

namespace {

pugi::xml_node nodeOf(void* handle) {
    // A null handle gives a null pugixml node, whose name, attributes and children are all empty;
    // the read methods rely on that instead of testing isNull().
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(handle));
}

bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u':' || c.unicode() >= 0x80;
}

bool isNameChar(QChar c) {
    return isNameStart(c) || c.isDigit() || c == u'-' || c == u'.';
}

// XML names as the documents here use them; non-ASCII characters are all allowed.
bool isXmlName(const QString& name) {
    // pugixml stores names unchecked, so a bad one would only show as broken XML in the output.
    // "a1" passes; "1a" and "a b" do not.
    if (name.isEmpty() || !isNameStart(name.front())) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), isNameChar);
}

// The next element sibling (or first element child) whose name matches, any name when empty.
pugi::xml_node nextElement(pugi::xml_node node, const QByteArray& name) {
    // Starts with the node given, so callers pass first_child() or next_sibling(), not the element
    // they come from.
    for (; node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element && (name.isEmpty() || name == node.name())) {
            return node;
        }
    }
    return {};
}

// offset_debug() of an element points at its name; its text starts one byte before, at '<'.
std::ptrdiff_t startOf(pugi::xml_node element) {
    return element.offset_debug() - 1;
}

struct Problem {
    std::ptrdiff_t offset = -1; // -1: none
    // Points to static text (a literal or pugixml's own message), so it outlives a reset of the
    // document.
    const char* description = "";
};

bool hasDuplicateAttribute(pugi::xml_node element) {
    std::vector<std::string_view> names;
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        names.emplace_back(attribute.name());
    }
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// The element after this one in document order (iterative: deep documents need no stack).
pugi::xml_node nextInDocumentOrder(pugi::xml_node node, pugi::xml_node top) {
    if (pugi::xml_node child =
            node.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })) {
        return child;
    }
    // With b holding c, and d following b: c has no child or sibling, so the walk climbs to b and
    // finds d. Stopping at top keeps it inside the subtree.
    for (; node && node != top; node = node.parent()) {
        if (pugi::xml_node sibling = nextElement(node.next_sibling(), {})) {
            return sibling;
        }
    }
    return {};
}

// Duplicate attributes: pugixml accepts them, a conforming parser refuses them.
Problem duplicateAttribute(pugi::xml_node top) {
    for (pugi::xml_node element = top; element; element = nextInDocumentOrder(element, top)) {
        if (hasDuplicateAttribute(element)) {
            return {startOf(element), "Duplicate attribute"};
        }
    }
    return {};
}

// What pugixml lets pass but well-formed XML forbids: no root or several root elements, text
// beside the root (kept by the fragment mode so that it can be found), an attribute given twice.
Problem wellFormednessProblem(const pugi::xml_document& document, std::ptrdiff_t textSize) {
    int roots = 0;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        // Whitespace around the root does not get here, as parse_default drops text nodes of
        // whitespace only.
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            return {node.offset_debug(), "Text outside the root element"};
        }
        if (node.type() == pugi::node_element && ++roots > 1) {
            return {startOf(node), "More than one root element"};
        }
    }
    if (roots == 0) {
        return {textSize, "No document element found"};
    }
    return duplicateAttribute(document.document_element());
}

} // namespace

struct XmlDocument::Impl {
    pugi::xml_document document;
    QString error;
};

XmlDocument::XmlDocument()
    : d(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;
// A moved-from document is an empty one, still usable.
XmlDocument::XmlDocument(XmlDocument&& other) noexcept
    : d(std::exchange(other.d, std::make_unique<Impl>())) {}

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept {
    // The Impl moves whole, so handles taken from other now belong to this document; the old
    // content goes to other and is dropped, ending its handles.
    std::swap(d, other.d);
    other.d->document.reset();
    other.d->error.clear();
    return *this;
}

bool XmlDocument::loadXml(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // load_buffer copies the bytes, so the document does not depend on utf8 afterwards. The
    // encoding is fixed: a declaration in the text is not consulted.
    const pugi::xml_parse_result result =
        d->document.load_buffer(utf8.constData(), std::size_t(utf8.size()),
                                pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    Problem problem{result.offset, result.description()};
    // After a successful parse the parser's own offset means nothing, and the second check's
    // answer replaces it.
    if (result) {
        problem = wellFormednessProblem(d->document, utf8.size());
    }
    if (problem.offset < 0) {
        d->error.clear();
        return true;
    }
    // Reset only now, as the check above read the document; the position comes from utf8, which is
    // untouched.
    d->document.reset();
    const TextPosition position =
        TextPosition::at(std::string_view(utf8.constData(), utf8.size()), problem.offset);
    d->error = QStringLiteral("not well-formed XML at %1: %2")
                   .arg(position.toString(), QString::fromUtf8(problem.description));
    return false;
}

QString XmlDocument::errorText() const {
    return d->error;
}

XmlElement XmlDocument::root() const {
    return XmlElement(d->document.document_element().internal_object());
}

QString XmlDocument::xml() const {
    if (!d->document.document_element()) {
        return {};
    }
    std::ostringstream out;
    d->document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

bool XmlElement::isNull() const {
    return m_node == nullptr;
}

QString XmlElement::name() const {
    return QString::fromUtf8(nodeOf(m_node).name());
}

bool XmlElement::setAttribute(const QString& name, const QString& value) {
    if (isNull() || !isXmlName(name)) {
        return false;
    }
    pugi::xml_node node = nodeOf(m_node);
    const QByteArray key = name.toUtf8();
    // Looking first keeps the order: with a=1 b=2, setting a to 3 gives a=3 b=2.
    pugi::xml_attribute attribute = node.attribute(key.constData());
    if (!attribute) {
        attribute = node.append_attribute(key.constData());
    }
    return attribute.set_value(value.toUtf8().constData());
}

QString XmlElement::attribute(const QString& name, const QString& defaultValue) const {
    const pugi::xml_attribute attribute = nodeOf(m_node).attribute(name.toUtf8().constData());
    // The default stands for a missing attribute only; one with an empty value gives an empty
    // string.
    return attribute ? QString::fromUtf8(attribute.value()) : defaultValue;
}

bool XmlElement::hasAttribute(const QString& name) const {
    return bool(nodeOf(m_node).attribute(name.toUtf8().constData()));
}

QStringList XmlElement::attributeNames() const {
    QStringList names;
    for (const pugi::xml_attribute& attribute : nodeOf(m_node).attributes()) {
        names.append(QString::fromUtf8(attribute.name()));
    }
    return names;
}

XmlElement XmlElement::appendChild(const QString& name) {
    if (isNull() || !isXmlName(name)) {
        return {};
    }
    return XmlElement(nodeOf(m_node).append_child(name.toUtf8().constData()).internal_object());
}

XmlElement XmlElement::firstChild(const QString& name) const {
    return XmlElement(nextElement(nodeOf(m_node).first_child(), name.toUtf8()).internal_object());
}

XmlElement XmlElement::nextSibling(const QString& name) const {
    return XmlElement(nextElement(nodeOf(m_node).next_sibling(), name.toUtf8()).internal_object());
}

QList<XmlElement> XmlElement::children(const QString& name) const {
    QList<XmlElement> result;
    const QByteArray key = name.toUtf8();
    // The list is a snapshot: children appended later are not in it.
    for (pugi::xml_node child = nextElement(nodeOf(m_node).first_child(), key); child;
         child = nextElement(child.next_sibling(), key)) {
        result.append(XmlElement(child.internal_object()));
    }
    return result;
}

} // namespace xml
