/*
 * Turns a Recordset into UTF-8 XML: a schema with one attribute type per column, then one z:row
 * element per record. writeRowsetXml first fixes the column names with rowNamesOf and uses that
 * same list for the schema and the rows, so the two halves agree. The schema entries come from
 * appendColumn and the cells from appendValue, which picks the Recordset accessor by the column's
 * storage class. The append functions add to the end of one output string, so the order of the
 * calls is the order of the text.
 */
#include "RowsetXmlWriter.h"

#include "ValueText.h"

#include <QSet>
#include <algorithm>
#include <string>
#include <vector>

namespace data {

namespace {

// Leaves s:Schema and s:ElementType open for the column entries. The id 'RowsetSchema' must match
// the '#RowsetSchema' of the z namespace, and the element type 'row' must match the "<z:row"
// written for each record.
constexpr const char* header = "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
                               "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
                               "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
                               "\txmlns:z='#RowsetSchema'>\n"
                               "<s:Schema id='RowsetSchema'>\n"
                               "\t<s:ElementType name='row' content='eltOnly'>\n";

// Closes the two elements the header left open and opens rs:data, so it has to follow the last
// column and precede the first row.
constexpr const char* schemaEnd = "\t\t<s:extends type='rs:rowbase'/>\n"
                                  "\t</s:ElementType>\n"
                                  "</s:Schema>\n"
                                  "<rs:data>\n";

constexpr const char* footer = "</rs:data>\n</xml>\n";

// The cast matters where char is signed: bytes of a multi-byte UTF-8 character are 0x80 or more
// and would otherwise be negative, pass the < 0x20 test and be torn into separate references.
bool needsReference(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '&' || c == '<' || c == '>' || c == '\'' || c == '"';
}

// Attribute values are written in single quotes; markup characters and every control character are
// written as references, so that any XML parser reads the value back unchanged.
void appendEscaped(std::string& out, std::string_view utf8) {
    static constexpr char digits[] = "0123456789abcdef";
    while (!utf8.empty()) {
        // Copies the longest run without special characters in one go, then writes a single
        // reference and continues behind it. "a&b" becomes "a&#x26;b".
        const auto plain = std::size_t(std::find_if(utf8.begin(), utf8.end(), needsReference) - utf8.begin());
        out.append(utf8.data(), plain);
        if (plain == utf8.size()) {
            return;
        }
        const auto byte = static_cast<unsigned char>(utf8[plain]);
        out += "&#x";
        // Leaves out a leading zero digit: a line feed (0x0A) becomes "&#xa;". Written raw, a tab
        // or line break in an attribute would be read back as a space.
        if (byte >= 16) {
            out += digits[byte >> 4];
        }
        out += digits[byte & 15];
        out += ';';
        utf8.remove_prefix(plain + 1);
    }
}

// The name goes out unescaped, so it must already be a valid XML name. Callers wrap literals in
// std::string_view to choose this overload rather than the QString one.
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

// False writes nothing, so a reader has to take a missing flag as false.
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
    // "unit price" and "2nd" fail and will need an alias; "price-2" passes, since digits, marks,
    // '-' and '.' are allowed after the first character.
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
    // Collects the usable names of all columns beforehand, so that an alias given to an early
    // column cannot take the name of a later one.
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
            // The index is zero-based, unlike rs:number. Two columns "ID" and "ID" become "ID" and
            // "c1"; columns "A B" and "c0" become "c0_" and "c0", because the second column's own
            // name is reserved.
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

struct TypeText {
    const char* type;
    const char* dbtype; // nullptr: none
};

// Several field types share a dt:type and differ only in rs:dbtype: Currency, Numeric and
// VarNumeric are "number", String and WideString are "string". Dropping the second value would
// merge them in the output.
TypeText typeTextOf(FieldType type) {
    switch (type) {
    case FieldType::TinyInt:
        return {"i1", nullptr};
    case FieldType::UnsignedTinyInt:
        return {"ui1", nullptr};
    case FieldType::SmallInt:
        return {"i2", nullptr};
    case FieldType::UnsignedSmallInt:
        return {"ui2", nullptr};
    case FieldType::Integer:
        return {"int", nullptr};
    case FieldType::UnsignedInteger:
        return {"ui4", nullptr};
    case FieldType::LargeInt:
        return {"i8", nullptr};
    case FieldType::UnsignedLargeInt:
        return {"ui8", nullptr};
    case FieldType::Single:
        return {"r4", nullptr};
    case FieldType::Double:
        return {"float", nullptr};
    case FieldType::Currency:
        return {"number", "currency"};
    case FieldType::Numeric:
        return {"number", "numeric"};
    case FieldType::VarNumeric:
        return {"number", nullptr};
    case FieldType::Date:
        return {"date", nullptr};
    case FieldType::Time:
        return {"time", nullptr};
    case FieldType::DateTime:
        return {"dateTime", "timestamp"};
    case FieldType::String:
        return {"string", "str"};
    case FieldType::WideString:
        return {"string", nullptr};
    case FieldType::Boolean:
        return {"boolean", nullptr};
    case FieldType::Binary:
        return {"bin.hex", nullptr};
    case FieldType::Guid:
        return {"uuid", nullptr};
    }
    // Reached only by a value that no case handles; such a column is described as plain text.
    return {"string", nullptr};
}

void appendColumn(std::string& out, const FieldDef& field, const QString& rowName, int number) {
    out += "\t\t<s:AttributeType";
    appendAttribute(out, "name", rowName);
    // Without rs:name a reader would know an aliased column only by its alias, such as "c1".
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
    const TypeText type = typeTextOf(field.type);
    appendAttribute(out, "dt:type", std::string_view(type.type));
    if (type.dbtype) {
        appendAttribute(out, "rs:dbtype", std::string_view(type.dbtype));
    }
    if (field.size > 0) {
        appendNumber(out, "dt:maxLength", field.size);
    }
    // For Numeric, scale and precision are written even when zero, so a scale of 0 is stated
    // outright; for other types zero means the attribute is left out.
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

// `scratch` holds a text's UTF-8 before escaping, reused from cell to cell.
void appendValue(std::string& out, std::string& scratch, const Recordset& recordset, Bookmark row, int field,
                 FieldType type) {
    // The caller must have ruled out null, as nothing here can express it. Only the Text branch
    // escapes its output; the other branches append straight into the quoted attribute, so their
    // formatters must not produce quotes or markup characters.
    switch (storageOf(type)) {
    case StorageClass::Int64:
        return ValueText::appendInt(out, recordset.intAt(row, field));
    case StorageClass::UInt64:
        return ValueText::appendUInt(out, recordset.uintAt(row, field));
    case StorageClass::Double:
        // 9 and 17 significant digits are what a single and a double need to be read back as
        // exactly the same value.
        return ValueText::appendDouble(out, recordset.doubleAt(row, field),
                                       type == FieldType::Single ? 9 : 17);
    case StorageClass::Decimal:
        return ValueText::appendDecimal(out, recordset.decimalAt(row, field));
    case StorageClass::DateTime:
        return ValueText::appendTimestampOf(out, recordset.timestampAt(row, field), type);
    case StorageClass::Text:
        // Must be emptied first, because appendUtf8 adds to the end and the previous cell's text
        // is still there.
        scratch.clear();
        ValueText::appendUtf8(scratch, recordset.textAt(row, field));
        return appendEscaped(out, scratch);
    case StorageClass::Boolean:
        return ValueText::appendBool(out, recordset.boolAt(row, field));
    case StorageClass::Bytes:
        return ValueText::appendHex(out, recordset.bytesAt(row, field));
    }
}

} // namespace

QByteArray writeRowsetXml(const Recordset& recordset) {
    const QList<FieldDef>& fields = recordset.fields();
    const QStringList rowNames = rowNamesOf(fields);
    std::string out = header;
    // Allows 12 bytes per cell plus 4096 for the schema: 1000 rows of 10 columns reserve 124096
    // bytes. It only saves reallocations; the string still grows when the text is longer.
    out.reserve(std::size_t(recordset.RecordCount()) * std::size_t(fields.size()) * 12 + 4096); // a guess
    for (int i = 0; i < fields.size(); ++i) {
        appendColumn(out, fields[i], rowNames[i], i + 1);
    }
    out += schemaEnd;

    // Built once per column rather than once per cell. The names need no escaping, since
    // rowNamesOf returns only names made of letters, digits, marks, '_', '-' and '.'.
    std::vector<std::string> attributeStarts; // " NAME='"
    for (const QString& name : rowNames) {
        attributeStarts.push_back(' ' + name.toStdString() + "='");
    }
    std::string scratch;
    for (std::int64_t position = 0; position < recordset.RecordCount(); ++position) {
        const Bookmark row = recordset.rowAt(position);
        out += "\t<z:row";
        for (int field = 0; field < fields.size(); ++field) {
            // A null is shown by the missing attribute, which keeps it distinct from an empty
            // text, written as NAME=''. A record with nothing but nulls still gives an empty
            // z:row, so the number of rows is preserved.
            if (recordset.isNull(row, field)) {
                continue;
            }
            out += attributeStarts[std::size_t(field)];
            appendValue(out, scratch, recordset, row, field, fields[field].type);
            out += '\'';
        }
        out += "/>\n";
    }
    out += footer;
    return QByteArray(out.data(), qsizetype(out.size()));
}

} // namespace data
