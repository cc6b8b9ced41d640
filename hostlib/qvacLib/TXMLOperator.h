#pragma once

#include "xml/XmlDocument.h"

#include <QString>
#include <cstdint>
#include <stdexcept>

// Raised by TXMLOperator for a text that is no XML document or an attribute name that is no XML
// name; the message says which.
class EXMLOperatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The host's XML document for parameter texts: built from a root text ("<Params/>"), root
// attributes set by name (setting one again replaces its value in place, so a batch sends one
// record after another from the same document), read back, and the compact XML text.
class TXMLOperator {
public:
    explicit TXMLOperator(const QString& xml);

    void SetAttribute(const QString& name, const QString& value);
    void SetAttribute(const QString& name, std::int64_t value); // decimal text
    QString GetAttribute(const QString& name, const QString& defaultValue = {}) const;
    QString XML() const;

private:
    xml::XmlDocument m_document;
};
