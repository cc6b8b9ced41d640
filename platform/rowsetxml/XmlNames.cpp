/*
 * Matches elements and attributes by namespace URI and local name, whatever prefix a document
 * uses. A qualified name is split at its colon, and the prefix is looked up in the xmlns
 * attributes of the element and then of its ancestors. Nothing is cached, so each lookup walks the
 * tree again. The views returned point into the given text or the document and last no longer than
 * those do.
 */
#include "rowsetxml/XmlNames.h"

#include <cstring>

namespace data::XmlNames {

namespace {

constexpr std::string_view declarationPrefix = "xmlns";

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The prefix an xmlns attribute declares ("" for xmlns itself), or false when it declares none.
bool declaredPrefix(const char* attributeName, std::string_view& prefix) {
    // Most attributes are no declarations: tell them apart without measuring their names.
    if (attributeName[0] != 'x' ||
        std::strncmp(attributeName, declarationPrefix.data(), declarationPrefix.size()) != 0) {
        return false;
    }
    const std::string_view name(attributeName);
    // A bare "xmlns" declares the default namespace, reported as the empty prefix that split()
    // gives for unprefixed names, so the two compare equal.
    if (name.size() == declarationPrefix.size()) {
        prefix = {};
        return true;
    }
    // A name such as "xmlnsfoo" merely begins like a declaration and is an ordinary attribute.
    if (name[declarationPrefix.size()] != ':') {
        return false;
    }
    prefix = name.substr(declarationPrefix.size() + 1);
    return true;
}

} // namespace

QualifiedName split(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return {{}, text};
    }
    return {text.substr(0, colon), text.substr(colon + 1)};
}

std::string_view uriOf(pugi::xml_node element, std::string_view prefix) {
    // The namespace standard binds this prefix without a declaration, so the search below would
    // not find it.
    if (prefix == "xml") {
        return "http://www.w3.org/XML/1998/namespace";
    }
    // Goes from the element outwards, so the nearest declaration hides those further out. An
    // xmlns="" also ends the search and yields an empty URI, which takes the element out of an
    // outer default namespace. The document node above the root is no element and stops the loop.
    for (; element && element.type() == pugi::node_element; element = element.parent()) {
        for (const pugi::xml_attribute& attribute : element.attributes()) {
            std::string_view declared;
            if (declaredPrefix(attribute.name(), declared) && declared == prefix) {
                return attribute.value();
            }
        }
    }
    return {};
}

bool isNamespaceDeclaration(const char* attributeName) {
    std::string_view prefix;
    return declaredPrefix(attributeName, prefix);
}

bool sameUri(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool isElement(pugi::xml_node node, std::string_view uri, std::string_view local) {
    if (node.type() != pugi::node_element) {
        return false;
    }
    const QualifiedName name = split(node.name());
    // The local names are compared first because that is cheap; the walk up the ancestors is made
    // just for those that match.
    return name.local == local && sameUri(uriOf(node, name.prefix), uri);
}

pugi::xml_attribute attribute(pugi::xml_node element, std::string_view uri, std::string_view local) {
    for (const pugi::xml_attribute& candidate : element.attributes()) {
        const QualifiedName name = split(candidate.name());
        if (name.local != local) {
            continue;
        }
        // The default namespace does not apply to attributes. An unprefixed one therefore matches
        // an empty `uri` alone, even where xmlns is declared.
        if (uri.empty() ? name.prefix.empty()
                        : !name.prefix.empty() && sameUri(uriOf(element, name.prefix), uri)) {
            return candidate;
        }
    }
    return {};
}

// Looks at direct children in document order, not deeper; an empty node, which tests false, means
// there is none.
pugi::xml_node firstChild(pugi::xml_node parent, std::string_view uri, std::string_view local) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (isElement(child, uri, local)) {
            return child;
        }
    }
    return {};
}

} // namespace data::XmlNames
