#pragma once

#include "recordset/Recordset.h"

#include <QByteArray>
#include <QString>
#include <memory>

// Turns the XML text of a business-method result (ADO persisted XML) into a record set; none
// (nullptr) when the text is not such a document. The reader's complaint goes to the log only:
// callers check that a record set came back.
std::unique_ptr<data::Recordset> XmlToRecordSet(const QByteArray& xml);
std::unique_ptr<data::Recordset> XmlToRecordSet(const QString& xml);
