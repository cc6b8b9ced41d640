/*
 * Wraps an XML document for parameter texts, turning parse failures and rejected attribute names
 * into EXMLOperatorError, while reading a missing attribute gives the caller's default.
 */
#include "qvacLib/TXMLOperator.h"

TXMLOperator::TXMLOperator(const QString& xml) {
    if (!m_document.loadXml(xml))
        throw EXMLOperatorError(QStringLiteral("TXMLOperator: %1").arg(m_document.errorText()).toStdString());
}

void TXMLOperator::SetAttribute(const QString& name, const QString& value) {
    if (!m_document.root().setAttribute(name, value))
        throw EXMLOperatorError(
            QStringLiteral("TXMLOperator: \"%1\" is no attribute name").arg(name).toStdString());
}

void TXMLOperator::SetAttribute(const QString& name, std::int64_t value) {
    // Goes through the text overload, so a bad name raises the same error; 42 is stored as "42".
    SetAttribute(name, QString::number(value));
}

QString TXMLOperator::GetAttribute(const QString& name, const QString& defaultValue) const {
    return m_document.root().attribute(name, defaultValue);
}

QString TXMLOperator::XML() const {
    return m_document.xml();
}
