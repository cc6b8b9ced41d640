#pragma once

#include "RowsetXml.h"

#include <QByteArray>

namespace data {

// Reads one record-set XML text in UTF-8 (no byte-order mark).
RowsetXml::ReadResult readRowsetXml(const QByteArray& utf8);

} // namespace data
