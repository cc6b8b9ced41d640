/*
 * Parses result XML into a record set; both overloads pass the reader's outcome through Accepted,
 * which logs a failure and gives the caller ownership or nullptr.
 */
#include "qvacLib/XmlToRecordSet.h"

#include "rowsetxml/RowsetXml.h"

namespace {

std::unique_ptr<data::Recordset> Accepted(data::RowsetXml::ReadResult read) {
    if (!read.recordset)
        qWarning("XmlToRecordSet: %s", qUtf8Printable(read.error));
    return std::move(read.recordset);
}

} // namespace

std::unique_ptr<data::Recordset> XmlToRecordSet(const QByteArray& xml) {
    return Accepted(data::RowsetXml::read(xml));
}

std::unique_ptr<data::Recordset> XmlToRecordSet(const QString& xml) {
    return Accepted(data::RowsetXml::read(xml));
}
