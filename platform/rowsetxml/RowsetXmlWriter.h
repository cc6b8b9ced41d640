#pragma once

#include "recordset/Recordset.h"

#include <QByteArray>

namespace data {

// ADO persisted XML of the record set's view (filter and sort applied), UTF-8, no declaration.
QByteArray writeRowsetXml(const Recordset& recordset);

} // namespace data
