/*
 * Reads the input, writes the result out, reads that text again and compares the two record sets.
 * The comparison runs from the outside in: field count, field definitions, row count, then cells
 * by position. Each stage relies on the one before, because the cell comparison takes its types
 * and limits from the first record set alone. A failed check never returns, so later steps need no
 * guards of their own. Last, the floating-point cells of the first record set go through the
 * shortest-form check.
 */
#include "harness/Finding.h"
#include "harness/Harnesses.h"
#include "recordset/Table.h"
#include "rowsetxml/RowsetXml.h"
#include "rowsetxml/ValueText.h"

#include <QByteArray>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

// Bytes -> the record-set reader. A refusal must say why; a record set read must survive the round
// trip through the writer: written back and read again, it holds the same fields and cells. The
// shortest forms in which tools print its numbers must read back as the same numbers.

namespace fuzz {

namespace {

using data::Bookmark;
using data::FieldDef;
using data::Recordset;
using data::StorageClass;

std::string text(const QString& value) {
    return value.toStdString();
}

// What the XML carries of a field. The attribute name of rows is not compared: the writer gives a
// name that is no XML name an alias.
bool sameField(const FieldDef& a, const FieldDef& b) {
    return a.name == b.name && a.type == b.type && a.size == b.size && a.precision == b.precision &&
           a.scale == b.scale && a.hidden == b.hidden && a.key == b.key && a.nullable == b.nullable &&
           a.fixedLength == b.fixedLength && a.isLong == b.isLong && a.writeUnknown == b.writeUnknown &&
           a.autoIncrement == b.autoIncrement && a.baseTable == b.baseTable && a.baseColumn == b.baseColumn;
}

// Stricter and looser than ==: 0 and -0 count as different, so a lost sign is noticed, while two
// NaNs count as the same whatever their bits.
bool sameDouble(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// Takes the field type from the first record set only, which holds because checkSame has compared
// the definitions before any cell. If one cell is NULL the other must be too, and no value is read
// from either.
bool sameCell(const Recordset& a, Bookmark rowA, const Recordset& b, Bookmark rowB, int field) {
    if (a.isNull(rowA, field) || b.isNull(rowB, field))
        return a.isNull(rowA, field) == b.isNull(rowB, field);
    switch (data::storageOf(a.field(field).type)) {
    case StorageClass::Int64:
        return a.intAt(rowA, field) == b.intAt(rowB, field);
    case StorageClass::UInt64:
        return a.uintAt(rowA, field) == b.uintAt(rowB, field);
    case StorageClass::Double:
        return sameDouble(a.doubleAt(rowA, field), b.doubleAt(rowB, field));
    case StorageClass::Decimal:
        return a.decimalAt(rowA, field) == b.decimalAt(rowB, field);
    case StorageClass::DateTime:
        return a.timestampAt(rowA, field) == b.timestampAt(rowB, field);
    case StorageClass::Text:
        // Compared exactly, without folding: a round trip has to preserve the text itself.
        return a.textAt(rowA, field) == b.textAt(rowB, field);
    case StorageClass::Boolean:
        return a.boolAt(rowA, field) == b.boolAt(rowB, field);
    case StorageClass::Bytes:
        return a.bytesAt(rowA, field) == b.bytesAt(rowB, field);
    }
    // A storage class outside the list counts as a difference, so it cannot pass unnoticed.
    return false;
}

// The shortest texts tools print a number with read back as the same number.
void checkShortestForms(const Recordset& recordset) {
    for (int field = 0; field < recordset.fieldCount(); ++field) {
        if (data::storageOf(recordset.field(field).type) != StorageClass::Double)
            continue;
        // Singles are held as doubles but must be printed as singles. The single nearest 0.1 is
        // held as about 0.100000001490116, yet "0.1" is enough to name it among singles, and it
        // has to be read back as a single to compare equal.
        const bool single = recordset.field(field).type == data::FieldType::Single;
        for (std::int64_t position = 0; position < recordset.RecordCount(); ++position) {
            const Bookmark row = recordset.rowAt(position);
            if (recordset.isNull(row, field))
                continue;
            const double value = recordset.doubleAt(row, field);
            // Starts empty for each cell, because the functions below append to it.
            std::string text;
            if (single) {
                data::ValueText::appendShortestFloat(text, float(value));
                const std::optional<float> back = data::ValueText::toFloat(text);
                // A text that cannot be read at all gives an empty optional and fails here as
                // well.
                check(back && sameDouble(*back, float(value)),
                      "the shortest form " + text + " of a single reads back otherwise");
            } else {
                data::ValueText::appendShortestDouble(text, value);
                const std::optional<double> back = data::ValueText::toDouble(text);
                check(back && sameDouble(*back, value),
                      "the shortest form " + text + " of a double reads back otherwise");
            }
        }
    }
}

// The field count is settled first, since the loops index both record sets by the count of the
// first.
void checkSame(const Recordset& read, const Recordset& again) {
    check(read.fieldCount() == again.fieldCount(), "the round trip changed the number of fields");
    for (int field = 0; field < read.fieldCount(); ++field)
        check(sameField(read.field(field), again.field(field)), "the round trip changed field " +
                                                                    std::to_string(field) + " '" +
                                                                    text(read.field(field).name) + "'");
    // Needed before the cell loop for the same reason: a shorter second set would be read past its
    // end.
    check(read.RecordCount() == again.RecordCount(), "the round trip changed the number of rows");
    for (std::int64_t position = 0; position < read.RecordCount(); ++position)
        for (int field = 0; field < read.fieldCount(); ++field)
            check(sameCell(read, read.rowAt(position), again, again.rowAt(position), field),
                  "the round trip changed row " + std::to_string(position) + ", field '" +
                      text(read.field(field).name) + "'");
}

} // namespace

void fuzzRowsetXml(const std::uint8_t* data, std::size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    const data::RowsetXml::ReadResult read = data::RowsetXml::read(xml);
    // A refusal is a valid outcome for arbitrary bytes, and with nothing to write back the run
    // ends here.
    if (!read.recordset) {
        check(!read.error.isEmpty(), "a refusal without a message");
        return;
    }
    check(read.error.isEmpty(), "a record set read with an error: " + text(read.error));
    const QByteArray written = data::RowsetXml::write(*read.recordset);
    const data::RowsetXml::ReadResult again = data::RowsetXml::read(written);
    // Guards the dereference below. The written text goes into the message because the fault may
    // lie in the writer, and the fuzz input alone would not show what it produced.
    check(again.recordset != nullptr,
          "what the writer wrote does not read back: " + text(again.error) + "\n" + written.toStdString());
    checkSame(*read.recordset, *again.recordset);
    // The first record set is enough, since its cells have just been found equal to those of the
    // second.
    checkShortestForms(*read.recordset);
}

} // namespace fuzz
