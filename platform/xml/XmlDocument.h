#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace xml {

// A small XML document over pugixml: the parameter texts and answers of business methods.
// Texts are compact (<Params bh="1" ztbh="2"/>), attributes stay in the order set, setting an
// attribute again replaces its value in place, values are escaped.
class XmlElement;

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // Replaces the content; false (and errorText(): what is wrong and where) when the text is not
    // well-formed XML, leaving the document empty.
    bool loadXml(const QString& text);
    QString errorText() const;

    XmlElement root() const; // null element when the document is empty
    QString xml() const;     // compact text without declaration; empty for an empty document

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A handle to one element of a document; valid while its document lives.
class XmlElement {
public:
    XmlElement() = default;
    bool isNull() const;
    QString name() const;

    // Replaces the value in place when the attribute exists, else appends it. False (nothing
    // changed) on a null element or a name that is not an XML name.
    bool setAttribute(const QString& name, const QString& value);
    QString attribute(const QString& name, const QString& defaultValue = {}) const;
    bool hasAttribute(const QString& name) const;
    QStringList attributeNames() const; // in document order

    // Null element on a null parent or a name that is not an XML name.
    XmlElement appendChild(const QString& name);
    XmlElement firstChild(const QString& name = {}) const; // first child element (of that name)
    XmlElement nextSibling(const QString& name = {}) const;
    QList<XmlElement> children(const QString& name = {}) const;

    bool operator==(const XmlElement& other) const { return m_node == other.m_node; }

private:
    friend class XmlDocument;
    explicit XmlElement(void* node)
        : m_node(node) {}
    void* m_node = nullptr; // pugi::xml_node_struct*
};

} // namespace xml
