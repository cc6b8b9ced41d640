#pragma once

#include "recordset/Recordset.h"

#include <QString>
#include <cstddef>
#include <memory>

namespace data {

struct RowsetXmlOutcome {
    std::unique_ptr<Recordset> recordset; // null when the text is refused
    QString what;                         // why it is refused
    std::ptrdiff_t offset = -1;           // where, as a byte offset into the text; -1: the whole text
    bool notWellFormed = false;           // the XML itself is broken (what is the parser's description)
};

// Reads one record-set XML text in UTF-8 (no byte-order mark), parsing it in place: the text is
// changed, though every token keeps its offset.
RowsetXmlOutcome readRowsetXml(char* utf8, std::size_t size);

} // namespace data
