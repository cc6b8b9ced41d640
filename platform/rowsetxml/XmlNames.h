#pragma once

#include <pugixml.hpp>
#include <string_view>

namespace data {

// Namespace-aware names over pugixml, which knows only qualified names: prefixes are resolved
// through the xmlns declarations in scope, so documents are matched by namespace URI, not prefix.
namespace XmlNames {

struct QualifiedName {
    std::string_view prefix; // empty when unprefixed
    std::string_view local;
};

QualifiedName split(std::string_view name);
// The URI bound to the prefix at this element (the default namespace for an empty prefix); empty
// when none is bound.
std::string_view uriOf(pugi::xml_node element, std::string_view prefix);
bool sameUri(std::string_view a, std::string_view b);   // ASCII case does not matter
bool isNamespaceDeclaration(const char* attributeName); // xmlns or xmlns:prefix
bool isElement(pugi::xml_node node, std::string_view uri, std::string_view local);
// An attribute of the element in that namespace; an empty uri means an unprefixed attribute.
pugi::xml_attribute attribute(pugi::xml_node element, std::string_view uri, std::string_view local);
pugi::xml_node firstChild(pugi::xml_node parent, std::string_view uri, std::string_view local);

} // namespace XmlNames

} // namespace data
