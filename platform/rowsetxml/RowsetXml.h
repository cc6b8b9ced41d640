#pragma once

#include "recordset/Recordset.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace data {

// Reads and writes ADO persisted XML (the wire form of every business-method result).
namespace RowsetXml {

struct ReadResult {
    std::unique_ptr<Recordset> recordset; // null when the text is refused
    QString error;                        // what is wrong and where, when refused
};

// Text as it travels: UTF-8, or UTF-16 when it starts with a UTF-16 byte-order mark.
ReadResult read(const QByteArray& xml);
ReadResult read(const QString& xml);

// The record set's rows in its current view order (filter and sort applied), as plain rows.
QByteArray write(const Recordset& recordset);

} // namespace RowsetXml

} // namespace data
