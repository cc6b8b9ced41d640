#pragma once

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

    // Replaces the content; false (and errorText()) when the text is not well-formed XML.
    bool loadXml(const QString& text);
    QString errorText() const;

    XmlElement root() const; // invalid element when the document is empty
    QString xml() const;     // compact text without declaration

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

    void setAttribute(const QString& name, const QString& value); // replaces in place
    QString attribute(const QString& name, const QString& defaultValue = {}) const;
    bool hasAttribute(const QString& name) const;
    QStringList attributeNames() const; // in document order

    XmlElement appendChild(const QString& name);
    XmlElement firstChild(const QString& name = {}) const; // first child element (of that name)
    XmlElement nextSibling(const QString& name = {}) const;
    QList<XmlElement> children(const QString& name = {}) const;

private:
    friend class XmlDocument;
    explicit XmlElement(void* node) : m_node(node) {}
    void* m_node = nullptr; // pugi::xml_node_struct*
};

} // namespace xml
