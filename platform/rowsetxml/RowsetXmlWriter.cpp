#include "rowsetxml/RowsetXmlWriter.h"

#include "recordset/Table.h"
#include "rowsetxml/AdoTypes.h"
#include "rowsetxml/ValueText.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace data {

namespace {

constexpr const char* header = "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
                               "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
                               "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
                               "\txmlns:z='#RowsetSchema'>\n"
                               "<s:Schema id='RowsetSchema'>\n"
                               "\t<s:ElementType name='row' content='eltOnly'>\n";

constexpr const char* schemaEnd = "\t\t<s:extends type='rs:rowbase'/>\n"
                                  "\t</s:ElementType>\n"
                                  "</s:Schema>\n"
                                  "<rs:data>\n";

constexpr const char* footer = "</rs:data>\n</xml>\n";

bool needsReference(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '&' || c == '<' || c == '>' || c == '\'' || c == '"';
}

// Attribute values are written in single quotes; markup characters and every control character are
// written as references, so that any XML parser reads the value back unchanged.
void appendEscaped(std::string& out, std::string_view utf8) {
    static constexpr char digits[] = "0123456789abcdef";
    while (!utf8.empty()) {
        const auto plain = std::size_t(std::find_if(utf8.begin(), utf8.end(), needsReference) - utf8.begin());
        out.append(utf8.data(), plain);
        if (plain == utf8.size()) {
            return;
        }
        const auto byte = static_cast<unsigned char>(utf8[plain]);
        out += "&#x";
        if (byte >= 16) {
            out += digits[byte >> 4];
        }
        out += digits[byte & 15];
        out += ';';
        utf8.remove_prefix(plain + 1);
    }
}

void appendAttribute(std::string& out, const char* name, std::string_view value) {
    out += ' ';
    out += name;
    out += "='";
    appendEscaped(out, value);
    out += '\'';
}

void appendAttribute(std::string& out, const char* name, const QString& value) {
    std::string utf8;
    ValueText::appendUtf8(utf8, value);
    appendAttribute(out, name, std::string_view(utf8));
}

void appendNumber(std::string& out, const char* name, int value) {
    std::string text;
    ValueText::appendInt(text, value);
    appendAttribute(out, name, text);
}

void appendFlag(std::string& out, const char* name, bool value) {
    if (value) {
        appendAttribute(out, name, std::string_view("true"));
    }
}

bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}

// A name rows can use as an attribute name (an XML name without a colon).
bool isRowName(const QString& name) {
    if (name.isEmpty() || !isNameStart(name.front())) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return isNameStart(c) || c.isDigit() || c.isMark() || c == u'-' || c == u'.';
    });
}

// The attribute name of every column in rows: its own when it is an XML name, else (or when taken)
// an alias c<index> as ADO makes them, the field name then travelling as rs:name.
QStringList rowNamesOf(const QList<FieldDef>& fields) {
    QSet<QString> ownNames;
    for (const FieldDef& field : fields) {
        if (isRowName(field.rowName())) {
            ownNames.insert(field.rowName());
        }
    }
    QStringList names;
    QSet<QString> taken;
    for (int i = 0; i < fields.size(); ++i) {
        QString name = fields[i].rowName();
        if (!isRowName(name) || taken.contains(name)) {
            name = QStringLiteral("c%1").arg(i);
            while (ownNames.contains(name) || taken.contains(name)) {
                name += u'_';
            }
        }
        taken.insert(name);
        names.append(name);
    }
    return names;
}

void appendColumn(std::string& out, const FieldDef& field, const QString& rowName, int number) {
    out += "\t\t<s:AttributeType";
    appendAttribute(out, "name", rowName);
    if (rowName != field.name) {
        appendAttribute(out, "rs:name", field.name);
    }
    appendNumber(out, "rs:number", number);
    appendFlag(out, "rs:nullable", field.nullable);
    appendFlag(out, "rs:writeunknown", field.writeUnknown);
    appendFlag(out, "rs:keycolumn", field.key);
    appendFlag(out, "rs:hidden", field.hidden);
    appendFlag(out, "rs:autoincrement", field.autoIncrement);
    if (!field.baseTable.isEmpty()) {
        appendAttribute(out, "rs:basetable", field.baseTable);
    }
    if (!field.baseColumn.isEmpty()) {
        appendAttribute(out, "rs:basecolumn", field.baseColumn);
    }
    out += ">\n\t\t\t<s:datatype";
    const AdoTypes::AdoType type = AdoTypes::of(field.type);
    appendAttribute(out, "dt:type", type.type);
    if (!type.dbtype.empty()) {
        appendAttribute(out, "rs:dbtype", type.dbtype);
    }
    if (field.size > 0) {
        appendNumber(out, "dt:maxLength", field.size);
    }
    if (field.scale != 0 || field.type == FieldType::Numeric) {
        appendNumber(out, "rs:scale", field.scale);
    }
    if (field.precision != 0 || field.type == FieldType::Numeric) {
        appendNumber(out, "rs:precision", field.precision);
    }
    appendFlag(out, "rs:fixedlength", field.fixedLength);
    appendFlag(out, "rs:long", field.isLong);
    out += "/>\n\t\t</s:AttributeType>\n";
}

// The text of a record set written through a raw pointer into the QByteArray that is returned: a cell
// costs no call into the container, and the finished text needs no copy.
class Output {
public:
    Output() { grow(4096); }

    // Room for at least `size` bytes after the text so far: write there, then advance() past it.
    char* room(std::size_t size) {
        if (std::size_t(m_limit - m_end) < size) {
            grow(size);
        }
        return m_end;
    }
    void advance(char* to) { m_end = to; }
    void append(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        m_end += text.size();
    }
    void append(char c) {
        *room(1) = c;
        ++m_end;
    }
    std::size_t size() const { return std::size_t(m_end - m_bytes.data()); }
    // Room for about this many bytes in all, taken at once instead of by doublings.
    void expect(std::size_t total) {
        if (total > size()) {
            room(total - size());
        }
    }
    QByteArray finish() {
        m_bytes.resize(qsizetype(size()));
        return std::move(m_bytes);
    }

private:
    void grow(std::size_t size) {
        const std::size_t used = m_end ? this->size() : 0;
        const std::size_t capacity = std::max(used + size, 2 * std::size_t(m_bytes.size()));
        m_bytes.resize(qsizetype(capacity)); // the new bytes are not initialised
        m_end = m_bytes.data() + used;
        m_limit = m_bytes.data() + m_bytes.size();
    }

    QByteArray m_bytes;
    char* m_end = nullptr;
    char* m_limit = nullptr;
};

// UTF-16 straight to UTF-8 with references, as appendEscaped writes them, in one pass; `out` has room
// for six bytes per UTF-16 unit (the longest reference). A lone surrogate becomes U+FFFD.
char* writeEscaped(char* out, QStringView text) {
    static constexpr char digits[] = "0123456789abcdef";
    const char16_t* in = text.utf16();
    const char16_t* const end = in + text.size();
    while (in < end) {
        char32_t c = *in++;
        if (c < 0x80) {
            if (!needsReference(char(c))) {
                *out++ = char(c);
                continue;
            }
            out = std::copy_n("&#x", 3, out);
            if (c >= 16) {
                *out++ = digits[c >> 4];
            }
            *out++ = digits[c & 15];
            *out++ = ';';
            continue;
        }
        if (QChar::isHighSurrogate(c) && in < end && QChar::isLowSurrogate(*in)) {
            c = QChar::surrogateToUcs4(char16_t(c), *in++);
        } else if (QChar::isSurrogate(c)) {
            c = 0xFFFD;
        }
        if (c < 0x800) {
            *out++ = char(0xC0 | c >> 6);
        } else if (c < 0x10000) {
            *out++ = char(0xE0 | c >> 12);
            *out++ = char(0x80 | (c >> 6 & 0x3F));
        } else {
            *out++ = char(0xF0 | c >> 18);
            *out++ = char(0x80 | (c >> 12 & 0x3F));
            *out++ = char(0x80 | (c >> 6 & 0x3F));
        }
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// What the rows need of a column, looked up once.
struct ColumnOut {
    const Column* column;
    FieldType type;
    std::string attributeStart; // " NAME='"
};

// `scratch` holds a number's text, reused from cell to cell. The column is read straight from the
// storage (the cell is known not to be NULL), as the record set's checked accessors would read it.
void appendValue(Output& out, std::string& scratch, const Table& table, std::uint32_t row,
                 const ColumnOut& target) {
    const Column& column = *target.column;
    scratch.clear();
    switch (column.storage) {
    case StorageClass::Int64:
        ValueText::appendInt(scratch, column.ints[row]);
        break;
    case StorageClass::UInt64:
        ValueText::appendUInt(scratch, column.uints[row]);
        break;
    case StorageClass::Double:
        ValueText::appendDouble(scratch, column.doubles[row], target.type == FieldType::Single ? 9 : 17);
        break;
    case StorageClass::Decimal:
        ValueText::appendDecimal(scratch, table.storedDecimal(row, column));
        break;
    case StorageClass::DateTime:
        ValueText::appendTimestampOf(scratch, Timestamp{column.days[row], column.ints[row]}, target.type);
        break;
    case StorageClass::Text: {
        const QStringView text = table.storedText(row, column);
        out.advance(writeEscaped(out.room(6 * std::size_t(text.size())), text));
        return;
    }
    case StorageClass::Boolean:
        ValueText::appendBool(scratch, testBit(column.bits, row));
        break;
    case StorageClass::Bytes:
        ValueText::appendHex(scratch, table.storedBytes(row, column).toByteArray());
        break;
    }
    out.append(scratch);
}

std::string schemaOf(const QList<FieldDef>& fields, const QStringList& rowNames) {
    std::string schema = header;
    for (int i = 0; i < fields.size(); ++i) {
        appendColumn(schema, fields[i], rowNames[i], i + 1);
    }
    schema += schemaEnd;
    return schema;
}

void appendRow(Output& out, std::string& scratch, const Table& table, std::uint32_t row,
               const std::vector<ColumnOut>& columns) {
    out.append("\t<z:row");
    for (const ColumnOut& column : columns) {
        if (testBit(column.column->nulls, row)) {
            continue;
        }
        out.append(column.attributeStart);
        appendValue(out, scratch, table, row, column);
        out.append('\'');
    }
    out.append("/>\n");
}

} // namespace

QByteArray writeRowsetXml(const Recordset& recordset) {
    const QList<FieldDef>& fields = recordset.fields();
    const QStringList rowNames = rowNamesOf(fields);
    const Table& table = recordset.storage();
    std::vector<ColumnOut> columns;
    for (int i = 0; i < fields.size(); ++i) {
        columns.push_back({&table.column(i), fields[i].type, ' ' + rowNames[i].toStdString() + "='"});
    }
    Output out;
    out.append(schemaOf(fields, rowNames));
    const std::int64_t rows = recordset.RecordCount();
    const std::size_t rowsStart = out.size();
    constexpr std::int64_t sampleRows = 64; // their size foretells the size of the rest, with a margin
    std::string scratch;
    for (std::int64_t position = 0; position < rows; ++position) {
        if (position == sampleRows) {
            const std::size_t perRow = (out.size() - rowsStart) / std::size_t(sampleRows);
            out.expect(rowsStart + perRow * std::size_t(rows + rows / 8) + std::strlen(footer));
        }
        appendRow(out, scratch, table, std::uint32_t(recordset.rowAt(position)), columns);
    }
    out.append(footer);
    return out.finish();
}

} // namespace data
