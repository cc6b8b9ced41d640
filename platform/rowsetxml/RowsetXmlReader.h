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
//
// Column types (dt:type, with rs:dbtype where it matters; names ignore ASCII case), as AdoTypes holds them:
//   i1 ui1 i2 ui2 int/i4 ui4 i8 ui8          TinyInt ... UnsignedLargeInt
//   r4 | float/r8                             Single | Double
//   number + currency | numeric, decimal      Currency | Numeric
//   number (other or no dbtype)               VarNumeric
//   date | time | dateTime (any dbtype)       Date | Time | DateTime
//   string + str | string | no dt:type        String | WideString | String/WideString by dbtype
//   boolean | bin.hex | uuid                  Boolean | Binary | Guid
// and the other names of the format's schema, read as the nearest column type:
//   dateTime.tz | time.tz                     DateTime | Time: a value's zone offset brings it to UTC
//   fixed.14.4, currency                      Currency (at most 4 decimals)
//   numeric                                   Numeric (rs:precision, rs:scale)
//   char (+ str)                              WideString (String)
//   bin.base64                                Binary, the values in base64
//   uri                                       WideString
//   variant                                   WideString: a variant's kind does not travel, its text does
//   empty                                     WideString: a column of NULLs (a value there is kept as text)
//   error                                     Integer: an error code
// Any other name is refused: "column 'NAME': unknown column type 'TYPE'".
//
// ADO writes NUL and other control characters raw inside attribute values and reads them back: so
// does this reader (a reference to NUL, "&#0;" or "&#x0;", too), keeping each as the character.
RowsetXmlOutcome readRowsetXml(char* utf8, std::size_t size);

} // namespace data
