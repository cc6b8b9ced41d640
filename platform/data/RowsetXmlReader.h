#pragma once

#include "RowsetXml.h"

#include <QByteArray>

namespace data {

// Reads one record-set XML text in UTF-8. The text is parsed in place: the buffer is consumed.
RowsetXml::ReadResult readRowsetXml(QByteArray utf8);

} // namespace data
