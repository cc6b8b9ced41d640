/*
 * Turns a record set into a field list, an aligned table or tab-separated lines. Table and
 * tab-separated rows share one path: appendShown tests for null, appendCanonical picks the text
 * form by storage class, and appendEscaped keeps tabs and line breaks from splitting a cell. The
 * table walks the rows twice, to measure and then to print, while the tab-separated form needs one
 * pass. The printer holds only a reference, so the record set must outlive it and stay unchanged
 * between the two passes.
 */
#include "rowset/RowsetPrinter.h"

#include "rowsetxml/ValueText.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace rowset {

namespace {

using data::FieldType;
using data::StorageClass;

constexpr std::string_view nullText = "NULL";

// Decodes the code point starting at `i`, moving `i` past it; invalid bytes count as one each.
char32_t nextCodePoint(std::string_view utf8, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(utf8[i++]);
    // The lead byte tells how many continuation bytes follow, and the shifted mask strips its
    // length bits. For E4 B8 AD, extra is 2 and the mask 0x0F leaves 4; the loop then makes 0x138
    // and 0x4E2D. A stray continuation byte gets extra 0 and stands for itself.
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    // Stops at the end of the text or at the first byte that is not a continuation, so a cut-off
    // sequence reads nothing out of range and does not swallow the character after it.
    for (int k = 0; k < extra && i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80;
         ++k) {
        c = c << 6 | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
    }
    return c;
}

// Code points that take no column of their own: combining accents, zero-width characters and
// variation selectors. "e" followed by U+0301 therefore measures 1.
bool isCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F);
}

// East Asian wide and fullwidth ranges: CJK, Hangul, kana, fullwidth forms, emoji.
bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
           (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Decides which table columns are right-aligned. Dates, booleans, texts and bytes fall to the
// default and stay on the left.
bool isNumeric(FieldType type) {
    switch (data::storageOf(type)) {
    case StorageClass::Int64:
    case StorageClass::UInt64:
    case StorageClass::Double:
    case StorageClass::Decimal:
        return true;
    default:
        return false;
    }
}

std::string utf8(const QString& text) {
    std::string out;
    data::ValueText::appendUtf8(out, text);
    return out;
}

// Joins the flags that are set with single spaces, as in "nullable key"; a field with none gives
// an empty cell.
std::string flagsOf(const data::FieldDef& field) {
    std::string flags;
    const auto add = [&flags](bool set, std::string_view flag) {
        if (set) {
            flags += (flags.empty() ? "" : " ") + std::string(flag);
        }
    };
    add(field.nullable, "nullable");
    add(field.key, "key");
    add(field.hidden, "hidden");
    add(field.fixedLength, "fixed");
    add(field.isLong, "long");
    add(field.writeUnknown, "writeunknown");
    add(field.autoIncrement, "autoincrement");
    add(!field.xmlName.isEmpty(), "xml=" + utf8(field.xmlName));
    // One of the two names is enough, and the dot is written either way: a column without a table
    // shows as "base=.Column".
    add(!field.baseTable.isEmpty() || !field.baseColumn.isEmpty(),
        "base=" + utf8(field.baseTable) + '.' + utf8(field.baseColumn));
    return flags;
}

// Columns padded to their widest cell. The widths are measured in a first pass over the cells and
// the lines printed in a second, so that memory does not grow with the rows.
class AlignedColumns {
public:
    // The widths are sized from the member, as the parameter has been moved from by then. This
    // relies on m_rightAligned being declared before m_widths.
    explicit AlignedColumns(std::vector<bool> rightAligned)
        : m_rightAligned(std::move(rightAligned))
        , m_widths(m_rightAligned.size(), 0) {}

    // Widths only grow. A row may not have more cells than there are columns, since the index is
    // not checked, and each row to be printed must be measured first for the columns to line up.
    void measure(const std::vector<std::string>& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            m_widths[i] = std::max(m_widths[i], RowsetPrinter::displayWidth(cells[i]));
        }
    }

    void printRule(std::ostream& out, std::string_view indent) const {
        out << indent;
        for (std::size_t i = 0; i < m_widths.size(); ++i) {
            out << (i ? "  " : "") << std::string(std::size_t(m_widths[i]), '-');
        }
        out << '\n';
    }

    void printRow(std::ostream& out, std::string_view indent, const std::vector<std::string>& cells) const {
        out << indent;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Counted in terminal columns, not bytes: in a column 6 wide, a cell of two CJK
            // characters takes 4 columns and gets 2 spaces, although it is 6 bytes long.
            const int padding = m_widths[i] - RowsetPrinter::displayWidth(cells[i]);
            const bool last = i + 1 == cells.size();
            out << (i ? "  " : "");
            if (m_rightAligned[i]) {
                std::fill_n(std::ostreambuf_iterator<char>(out), padding, ' ');
            }
            out << cells[i];
            // A left-aligned last cell is not padded, which keeps trailing spaces off the line.
            if (!m_rightAligned[i] && !last) {
                std::fill_n(std::ostreambuf_iterator<char>(out), padding, ' ');
            }
        }
        out << '\n';
    }

private:
    std::vector<bool> m_rightAligned;
    std::vector<int> m_widths;
};

// Appends to `out` without clearing it. The caller must have ruled out null, because the typed
// accessors are called without a test.
void appendCanonical(std::string& out, const data::Recordset& recordset, data::Bookmark row, int field) {
    namespace text = data::ValueText;
    const FieldType type = recordset.field(field).type;
    switch (data::storageOf(type)) {
    case StorageClass::Int64:
        return text::appendInt(out, recordset.intAt(row, field));
    case StorageClass::UInt64:
        return text::appendUInt(out, recordset.uintAt(row, field));
    case StorageClass::Double:
        // Both floating types arrive as double. Narrowing a Single first gives the shortest text
        // for a float, so 0.1 prints as 0.1 and not as 0.10000000149011612.
        if (type == FieldType::Single) {
            return text::appendShortestFloat(out, float(recordset.doubleAt(row, field)));
        }
        return text::appendShortestDouble(out, recordset.doubleAt(row, field));
    case StorageClass::Decimal:
        return text::appendDecimal(out, recordset.decimalAt(row, field));
    case StorageClass::DateTime:
        return text::appendTimestamp(out, recordset.timestampAt(row, field));
    case StorageClass::Text:
        return text::appendUtf8(out, recordset.textAt(row, field));
    case StorageClass::Boolean:
        return text::appendBool(out, recordset.boolAt(row, field));
    case StorageClass::Bytes:
        return text::appendHex(out, recordset.bytesAt(row, field));
    }
}

// Working byte by byte suits UTF-8, where bytes of multi-byte characters are never ASCII. The
// backslash must be escaped too, or a text holding a backslash and an n would look like a line
// feed.
void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
            break;
        }
    }
}

// A cell as it is printed: NULL as `null`, else its canonical text escaped. `scratch` is reused.
void appendShown(std::string& out, std::string& scratch, const data::Recordset& recordset, data::Bookmark row,
                 int field, std::string_view null) {
    if (recordset.isNull(row, field)) {
        // The marker goes in unescaped, so \N keeps its single backslash, while a text reading \N
        // comes out as \\N and stays distinct.
        out += null;
        return;
    }
    scratch.clear();
    appendCanonical(scratch, recordset, row, field);
    appendEscaped(out, scratch);
}

} // namespace

// The text is not escaped here: tabs and line breaks in the value come out as they are.
std::string RowsetPrinter::canonicalText(const data::Recordset& recordset, data::Bookmark row, int field) {
    std::string out;
    appendCanonical(out, recordset, row, field);
    return out;
}

std::string RowsetPrinter::escaped(std::string_view text) {
    std::string out;
    appendEscaped(out, text);
    return out;
}

int RowsetPrinter::displayWidth(std::string_view utf8) {
    int width = 0;
    // No increment here: nextCodePoint moves `i` by at least one byte, which also ends the loop on
    // malformed input.
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = nextCodePoint(utf8, i);
        width += isCombining(c) ? 0 : isWide(c) ? 2 : 1;
    }
    return width;
}

void RowsetPrinter::printShow(std::ostream& out) const {
    printFields(out);
    out << '\n';
    printRows(out);
}

void RowsetPrinter::printFields(std::ostream& out) const {
    out << "Fields (" << m_recordset.fieldCount() << "):\n";
    // The headings are the first line, so they are measured and printed like the fields. A new
    // column has to be added here, in the loop below and in the alignment list.
    std::vector<std::vector<std::string>> lines = {
        {"#", "Name", "Type", "Size", "Precision", "Scale", "Flags"}};
    for (int i = 0; i < m_recordset.fieldCount(); ++i) {
        const data::FieldDef& field = m_recordset.field(i);
        lines.push_back({std::to_string(i + 1), escaped(utf8(field.name)),
                         utf8(data::fieldTypeName(field.type)), std::to_string(field.size),
                         std::to_string(field.precision), std::to_string(field.scale), flagsOf(field)});
    }
    AlignedColumns columns({true, false, false, true, true, true, false});
    for (const auto& line : lines) {
        columns.measure(line);
    }
    for (const auto& line : lines) {
        columns.printRow(out, "  ", line);
    }
}

// Fills the caller's vector so that its strings are reused from row to row. Each cell is cleared
// first because appendShown only appends.
void RowsetPrinter::shownCells(data::Bookmark row, std::vector<std::string>& cells) const {
    cells.resize(std::size_t(m_recordset.fieldCount()));
    std::string scratch;
    for (int field = 0; field < m_recordset.fieldCount(); ++field) {
        std::string& cell = cells[std::size_t(field)];
        cell.clear();
        appendShown(cell, scratch, m_recordset, row, field, nullText);
    }
}

void RowsetPrinter::printRows(std::ostream& out) const {
    std::vector<bool> rightAligned;
    std::vector<std::string> header;
    for (int i = 0; i < m_recordset.fieldCount(); ++i) {
        rightAligned.push_back(isNumeric(m_recordset.field(i).type));
        header.push_back(escaped(utf8(m_recordset.field(i).name)));
    }
    AlignedColumns columns(std::move(rightAligned));
    columns.measure(header);
    std::vector<std::string> cells;
    // Read once, so that both passes and the closing count agree. With no rows, the heading and
    // rule are still printed, followed by "(0 rows)".
    const std::int64_t count = m_recordset.RecordCount();
    for (std::int64_t position = 0; position < count; ++position) {
        shownCells(m_recordset.rowAt(position), cells);
        columns.measure(cells);
    }
    columns.printRow(out, "", header);
    columns.printRule(out, "");
    for (std::int64_t position = 0; position < count; ++position) {
        // Formats the row again by the same call as in the measuring pass; any other text could be
        // wider than its column.
        shownCells(m_recordset.rowAt(position), cells);
        columns.printRow(out, "", cells);
    }
    out << '(' << count << (count == 1 ? " row)\n" : " rows)\n");
}

// Nothing is aligned, so each row is written as soon as it is built, and one line buffer serves
// them all.
void RowsetPrinter::printTsv(std::ostream& out) const {
    std::string line;
    for (int field = 0; field < m_recordset.fieldCount(); ++field) {
        line += field ? "\t" : "";
        appendEscaped(line, utf8(m_recordset.field(field).name));
    }
    out << line << '\n';
    std::string scratch;
    for (std::int64_t position = 0; position < m_recordset.RecordCount(); ++position) {
        const data::Bookmark row = m_recordset.rowAt(position);
        line.clear();
        for (int field = 0; field < m_recordset.fieldCount(); ++field) {
            line += field ? "\t" : "";
            appendShown(line, scratch, m_recordset, row, field, "\\N");
        }
        line += '\n';
        out.write(line.data(), std::streamsize(line.size()));
    }
}

} // namespace rowset
