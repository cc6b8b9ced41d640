#include "rowsetxml/RowsetXmlReader.h"

#include "recordset/RowWriter.h"
#include "rowsetxml/AdoTypes.h"
#include "rowsetxml/NulStandIns.h"
#include "rowsetxml/RowScanner.h"
#include "rowsetxml/ValueText.h"
#include "rowsetxml/XmlNames.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace data {

namespace {

constexpr std::string_view schemaUri = "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";
constexpr std::string_view datatypeUri = "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";
constexpr std::string_view rowsetUri = "urn:schemas-microsoft-com:rowset";
constexpr std::string_view rowUri = "#RowsetSchema";

// Raw attribute text: no whitespace conversion or normalisation, no end-of-line conversion (ADO
// writes TAB, CR and LF raw inside values), only references decoded.
constexpr unsigned parseOptions = pugi::parse_escapes;

// Thrown inside the reader only; readRowsetXml turns it into the refusal.
struct Refusal {
    const char* at; // where in the parsed text; nullptr for the document as a whole
    QString what;
};

QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// A value as quoted in a message: short, on one line.
QString quoted(std::string_view utf8) {
    constexpr std::size_t longest = 40;
    QString text = toQString(utf8.substr(0, longest)).replace(u'\n', u' ').replace(u'\r', u' ');
    return u'\'' + text + (utf8.size() > longest ? QStringLiteral("...'") : QStringLiteral("'"));
}

// How the values of a column are read.
enum class Kind : std::uint8_t {
    Integer,
    Unsigned,
    Single,
    Double,
    Decimal,
    Currency,
    Timestamp,
    Text,
    Boolean,
    Bytes,
    Base64
};

struct Range {
    std::int64_t minimum;
    std::int64_t maximum;
};

struct Column {
    Kind kind = Kind::Text;
    Range range{0, 0};               // Integer: the values the column type can hold
    std::string rowName;             // the attribute name in rows
    const char* definedAt = nullptr; // its s:AttributeType, for messages
};

// The values an integer column type can hold (64-bit columns: all).
Range integerRange(FieldType type) {
    switch (type) {
    case FieldType::TinyInt:
        return {INT8_MIN, INT8_MAX};
    case FieldType::UnsignedTinyInt:
        return {0, UINT8_MAX};
    case FieldType::SmallInt:
        return {INT16_MIN, INT16_MAX};
    case FieldType::UnsignedSmallInt:
        return {0, UINT16_MAX};
    case FieldType::Integer:
        return {INT32_MIN, INT32_MAX};
    case FieldType::UnsignedInteger:
        return {0, UINT32_MAX};
    default:
        return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    }
}

Kind kindOf(FieldType type, AdoTypes::ValueForm form) {
    if (form == AdoTypes::ValueForm::Base64) {
        return Kind::Base64;
    }
    switch (type) {
    case FieldType::Single:
        return Kind::Single;
    case FieldType::Currency:
        return Kind::Currency;
    case FieldType::Boolean:
        return Kind::Boolean;
    default:
        break;
    }
    switch (storageOf(type)) {
    case StorageClass::Int64:
        return Kind::Integer;
    case StorageClass::UInt64:
        return Kind::Unsigned;
    case StorageClass::Double:
        return Kind::Double;
    case StorageClass::Decimal:
        return Kind::Decimal;
    case StorageClass::DateTime:
        return Kind::Timestamp;
    case StorageClass::Boolean:
        return Kind::Boolean;
    case StorageClass::Bytes:
        return Kind::Bytes;
    case StorageClass::Text:
        return Kind::Text;
    }
    return Kind::Text;
}

QString expectation(Kind kind) {
    switch (kind) {
    case Kind::Integer:
    case Kind::Unsigned:
        return QStringLiteral("an integer");
    case Kind::Single:
        return QStringLiteral("a single-precision number");
    case Kind::Double:
        return QStringLiteral("a number");
    case Kind::Decimal:
        return QStringLiteral("a decimal number");
    case Kind::Currency:
        return QStringLiteral("a currency amount (at most 4 decimals)");
    case Kind::Timestamp:
        return QStringLiteral("a date and time (yyyy-mm-ddThh:mm:ss)");
    case Kind::Boolean:
        return QStringLiteral("True or False");
    case Kind::Bytes:
        return QStringLiteral("hexadecimal binary");
    case Kind::Base64:
        return QStringLiteral("base64 binary");
    case Kind::Text:
        break;
    }
    return QStringLiteral("a text");
}

// An s:AttributeType and its s:datatype child: the type may stand on either.
struct ColumnSchema {
    pugi::xml_node definition;
    pugi::xml_node datatype;

    pugi::xml_attribute find(std::string_view uri, std::string_view local) const {
        if (const pugi::xml_attribute attribute = XmlNames::attribute(datatype, uri, local)) {
            return attribute;
        }
        return XmlNames::attribute(definition, uri, local);
    }
};

bool flag(const ColumnSchema& schema, std::string_view local) {
    const pugi::xml_attribute attribute = schema.find(rowsetUri, local);
    if (!attribute) {
        return false;
    }
    const std::optional<bool> value = ValueText::toBool(attribute.value());
    if (!value) {
        throw Refusal{attribute.value(), QStringLiteral("rs:%1 is %2, not true or false")
                                             .arg(toQString(local), quoted(attribute.value()))};
    }
    return *value;
}

int count(const ColumnSchema& schema, std::string_view uri, std::string_view local) {
    const pugi::xml_attribute attribute = schema.find(uri, local);
    if (!attribute) {
        return 0;
    }
    const std::optional<std::int64_t> value = ValueText::toInt(attribute.value());
    if (!value || *value < 0) {
        throw Refusal{
            attribute.value(),
            QStringLiteral("%1 is %2, not a count").arg(toQString(local), quoted(attribute.value()))};
    }
    return int(std::min<std::int64_t>(*value, INT_MAX));
}

QString textOf(const ColumnSchema& schema, std::string_view local, const NulStandIns& standIns) {
    return standIns.toQString(schema.find(rowsetUri, local).value());
}

// No type: a string column.
AdoTypes::AdoType typeOf(const ColumnSchema& schema) {
    const pugi::xml_attribute type = schema.find(datatypeUri, "type");
    const std::string_view dbtype = schema.find(rowsetUri, "dbtype").value();
    const bool typed = type && *type.value() != '\0';
    const std::optional<AdoTypes::AdoType> named = AdoTypes::named(typed ? type.value() : "string", dbtype);
    if (!named) {
        throw Refusal{type.value(), QStringLiteral("unknown column type %1").arg(quoted(type.value()))};
    }
    return *named;
}

FieldDef fieldOf(const ColumnSchema& schema, const NulStandIns& standIns, AdoTypes::ValueForm& form) {
    const pugi::xml_attribute name = XmlNames::attribute(schema.definition, {}, "name");
    if (!name || *name.value() == '\0') {
        throw Refusal{schema.definition.name(), QStringLiteral("s:AttributeType without a name")};
    }
    FieldDef field;
    const pugi::xml_attribute alias = XmlNames::attribute(schema.definition, rowsetUri, "name");
    field.name = standIns.toQString(alias ? alias.value() : name.value());
    if (alias) {
        field.xmlName = standIns.toQString(name.value());
    }
    try {
        const AdoTypes::AdoType type = typeOf(schema);
        field.type = type.field;
        form = type.form;
        field.size = count(schema, datatypeUri, "maxLength");
        field.precision = count(schema, rowsetUri, "precision");
        field.scale = field.type == FieldType::Currency ? 4 : count(schema, rowsetUri, "scale");
        field.nullable = flag(schema, "nullable") || flag(schema, "maybenull");
        field.key = flag(schema, "keycolumn");
        field.hidden = flag(schema, "hidden");
        field.fixedLength = flag(schema, "fixedlength");
        field.isLong = flag(schema, "long");
        field.writeUnknown = flag(schema, "writeunknown");
        field.autoIncrement = flag(schema, "autoincrement");
        field.baseTable = textOf(schema, "basetable", standIns);
        field.baseColumn = textOf(schema, "basecolumn", standIns);
    } catch (Refusal& refusal) {
        refusal.what = QStringLiteral("column '%1': %2").arg(field.name, refusal.what);
        throw;
    }
    return field;
}

// Inline: most attributes are told apart from a column at their first character.
bool sameName(const char* expected, const char* name) {
    while (*expected != '\0' && *expected == *name) {
        ++expected;
        ++name;
    }
    return *expected == *name;
}

class Reader {
public:
    Reader(char* text, std::size_t size, NulStandIns standIns)
        : m_text(text)
        , m_size(size)
        , m_standIns(standIns) {}

    RowsetXmlOutcome read() {
        try {
            parse();
            const pugi::xml_node root = m_document.document_element();
            readSchema(requiredChild(root, schemaUri, "Schema", "s:Schema"));
            readData(requiredChild(root, rowsetUri, "data", "rs:data"));
            m_recordset->MoveFirst();
            return {std::move(m_recordset), {}, -1, false};
        } catch (const Refusal& refusal) {
            return {nullptr, refusal.what, offsetOf(refusal.at), false};
        } catch (const SyntaxError& error) {
            return {nullptr, error.description, error.offset, true};
        }
    }

    // The usual document, nothing but rows in rs:data, read without a tree of its rows: the schema part
    // is parsed alone and the rows are scanned from the text. Nothing when the document holds more or
    // anything in it is wrong: it is then read the long way, which also says what is wrong and where.
    std::optional<RowsetXmlOutcome> readScanned() {
        const std::string_view text(m_text, m_size);
        const std::optional<RowScanner::DataStart> start = RowScanner::locateData(text);
        if (!start) {
            return std::nullopt;
        }
        try {
            const pugi::xml_node data = readSchemaPart(*start);
            RowScanner scanner(text, start->content);
            if (!data || !scanRows(scanner, data) || !scanner.endTag(start->dataName) ||
                !scanner.endTag(start->rootName) || !scanner.atEnd()) {
                return std::nullopt;
            }
        } catch (const Refusal&) {
            return std::nullopt;
        }
        m_recordset->MoveFirst();
        return RowsetXmlOutcome{std::move(m_recordset), {}, -1, false};
    }

private:
    struct SyntaxError {
        QString description;
        std::ptrdiff_t offset;
    };

    // The attributes of the element last looked at (rows: their values).
    struct RowAttribute {
        const char* name;
        const char* value;
    };

    // A value to store, with its attribute's name for messages.
    struct CellText {
        std::string_view value;
        const char* name;
    };

    // In place: names and values point into the text, which keeps every token at its offset.
    void parse() {
        const pugi::xml_parse_result result =
            m_document.load_buffer_inplace(m_text, m_size, parseOptions, pugi::encoding_utf8);
        if (!result) {
            throw SyntaxError{QString::fromLatin1(result.description()), result.offset};
        }
    }

    // The text up to the start tag of rs:data, closed there, is parsed and its schema read; the rs:data
    // element is returned, or a null node when the parse does not confirm it where the scan found it.
    pugi::xml_node readSchemaPart(const RowScanner::DataStart& start) {
        m_schemaText.assign(m_text, start.content);
        m_schemaText.append("</").append(start.dataName).append("></").append(start.rootName).append(">");
        if (!m_document.load_buffer_inplace(m_schemaText.data(), m_schemaText.size(), parseOptions,
                                            pugi::encoding_utf8)) {
            return {};
        }
        const pugi::xml_node root = m_document.document_element();
        const pugi::xml_node schema = XmlNames::firstChild(root, schemaUri, "Schema");
        const pugi::xml_node data = XmlNames::firstChild(root, rowsetUri, "data");
        const char* const dataNameAt = m_schemaText.data() + (start.dataName.data() - m_text);
        if (!schema || !data || data.name() != dataNameAt) {
            return {};
        }
        readSchema(schema);
        return data;
    }

    bool scanRows(RowScanner& scanner, pugi::xml_node data) {
        m_writer->reserve(scanner.rowsForeseen());
        std::string_view name;
        while (scanner.elementStart(name)) {
            if (!isScannedRow(name, data)) {
                return false;
            }
            m_writer->appendRow();
            if (!scanValues(scanner)) {
                return false;
            }
        }
        return true;
    }

    // Rows are told by their name as written; a name not seen before is resolved through the
    // declarations in scope at rs:data (rows that declare namespaces are left to the long way).
    bool isScannedRow(std::string_view name, pugi::xml_node data) {
        if (name == m_scannedRowName) {
            return true;
        }
        const XmlNames::QualifiedName qualified = XmlNames::split(name);
        if (qualified.local != m_rowElement ||
            !XmlNames::sameUri(XmlNames::uriOf(data, qualified.prefix), rowUri)) {
            return false;
        }
        m_scannedRowName = name;
        return true;
    }

    // Into the row just appended. Declarations and rs:forcenull are left to the long way.
    bool scanValues(RowScanner& scanner) {
        RowScanner::Attribute attribute;
        std::size_t next = 0;
        for (;;) {
            switch (scanner.nextAttribute(attribute)) {
            case RowScanner::Step::ElementEnd:
                return true;
            case RowScanner::Step::Unsupported:
                return false;
            case RowScanner::Step::Attribute:
                break;
            }
            if (attribute.name.starts_with("xmlns") || m_standIns.occurIn(attribute.name)) {
                return false;
            }
            if (const int field = fieldNamed(attribute.name, next); field >= 0) {
                readCell(field, {attribute.value, attribute.name.data()});
                next = std::size_t(field) + 1;
            } else if (attribute.name.find("forcenull") != std::string_view::npos) {
                return false;
            } // other attributes are not columns of the schema: ignored
        }
    }

    std::ptrdiff_t offsetOf(const char* at) const { return inText(at) ? at - m_text : -1; }

    pugi::xml_node requiredChild(pugi::xml_node parent, std::string_view uri, std::string_view local,
                                 const char* usualName) const {
        const pugi::xml_node child = XmlNames::firstChild(parent, uri, local);
        if (!child) {
            throw Refusal{nullptr, QStringLiteral("not a record set: <%1> has no %2 element (namespace %3)")
                                       .arg(QString::fromUtf8(parent.name()), QLatin1String(usualName),
                                            toQString(uri))};
        }
        return child;
    }

    void readSchema(pugi::xml_node schema) {
        pugi::xml_node rowType;
        std::unordered_map<std::string_view, pugi::xml_node> sharedTypes;
        for (const pugi::xml_node child : schema.children()) {
            if (XmlNames::isElement(child, schemaUri, "AttributeType")) {
                sharedTypes.emplace(XmlNames::attribute(child, {}, "name").value(), child);
            } else if (XmlNames::isElement(child, schemaUri, "ElementType") && !rowType) {
                rowType = child;
            }
        }
        if (!rowType) {
            throw Refusal{schema.name(), QStringLiteral("not a record set: s:Schema has no s:ElementType")};
        }
        if (const pugi::xml_attribute name = XmlNames::attribute(rowType, {}, "name"); *name.value()) {
            m_rowElement = name.value();
        }
        QList<FieldDef> fields;
        for (const pugi::xml_node child : rowType.children()) {
            if (XmlNames::isElement(child, schemaUri, "AttributeType")) {
                addColumn(child, fields);
            } else if (XmlNames::isElement(child, schemaUri, "attribute")) {
                addColumn(sharedType(child, sharedTypes), fields);
            }
        }
        for (int i = 0; i < int(m_columns.size()); ++i) { // the names no longer move
            const Column& column = m_columns[std::size_t(i)];
            if (!m_fieldByRowName.emplace(column.rowName, i).second) {
                throw Refusal{
                    column.definedAt,
                    QStringLiteral("column name '%1' is defined twice").arg(toQString(column.rowName))};
            }
        }
        m_recordset = std::make_unique<Recordset>(std::move(fields));
        m_writer.emplace(*m_recordset);
    }

    static pugi::xml_node
    sharedType(pugi::xml_node reference,
               const std::unordered_map<std::string_view, pugi::xml_node>& sharedTypes) {
        const char* type = XmlNames::attribute(reference, {}, "type").value();
        const auto found = sharedTypes.find(type);
        if (found == sharedTypes.end()) {
            throw Refusal{reference.name(),
                          QStringLiteral("s:attribute refers to %1, which no s:AttributeType defines")
                              .arg(quoted(type))};
        }
        return found->second;
    }

    void addColumn(pugi::xml_node definition, QList<FieldDef>& fields) {
        const ColumnSchema schema{definition, XmlNames::firstChild(definition, schemaUri, "datatype")};
        AdoTypes::ValueForm form = AdoTypes::ValueForm::Plain;
        FieldDef field = fieldOf(schema, m_standIns, form);
        Column column;
        column.rowName = field.rowName().toStdString();
        column.definedAt = definition.name();
        column.kind = kindOf(field.type, form);
        column.range = integerRange(field.type);
        m_columns.push_back(std::move(column));
        fields.append(std::move(field));
    }

    // A child that declares no namespace itself resolves its prefix as its container does: once a
    // qualified name is known to be the row element's among a container's children, the others are
    // told by their name alone.
    bool isRow(pugi::xml_node node) {
        const char* name = node.name();
        const bool declares = takeAttributes(node);
        if (!declares && node.parent() == m_rowScope && sameName(m_rowQualifiedName.c_str(), name)) {
            return true;
        }
        const bool row = XmlNames::isElement(node, rowUri, m_rowElement);
        if (row && !declares) {
            m_rowScope = node.parent();
            m_rowQualifiedName = name;
        }
        return row;
    }

    // Reads the element's attributes once (the same element asks again when its values are read);
    // true when one declares a namespace.
    bool takeAttributes(pugi::xml_node element) {
        if (element == m_attributesOf) {
            return m_attributesDeclare;
        }
        m_attributesOf = element;
        m_attributesDeclare = false;
        m_attributes.clear();
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            const char* name = attribute.name();
            if (m_standIns.occurIn(name)) {
                throw Refusal{name, QStringLiteral("a NUL character in the name of an attribute")};
            }
            // Columns are rarely named x...: most attributes are told apart without a call.
            m_attributesDeclare =
                m_attributesDeclare || (*name == 'x' && XmlNames::isNamespaceDeclaration(name));
            m_attributes.push_back({name, attribute.value()});
        }
        return m_attributesDeclare;
    }

    void readData(pugi::xml_node data) {
        m_writer->reserve(rowsForeseen(data));
        for (const pugi::xml_node child : data.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (isRow(child)) {
                readNewRow(child);
            } else if (XmlNames::isElement(child, rowsetUri, "insert")) {
                readInserted(child);
            } else if (XmlNames::isElement(child, rowsetUri, "update")) {
                readUpdated(child);
            } else if (!XmlNames::isElement(child, rowsetUri, "delete")) { // deleted rows are not shown
                throw unexpected(child, "rs:data");
            }
        }
    }

    // About as many rows as rs:data holds, from the text rather than the tree: counting them in the tree
    // would be one more pass over every row's node, each a cache miss in a tree this large. The parse is
    // in place, so element names point into the text: the span of rs:data over the length of its first
    // rows, with a margin. A short guess lets the columns grow; a long one costs address space only.
    std::int64_t rowsForeseen(pugi::xml_node data) const {
        constexpr int sample = 16;
        const pugi::xml_node first = data.first_child();
        pugi::xml_node sampleEnd = first;
        int sampled = 0;
        for (; sampled < sample && sampleEnd.next_sibling(); ++sampled) {
            sampleEnd = sampleEnd.next_sibling();
        }
        const pugi::xml_node last = data.last_child();
        if (sampled == 0 || !inText(first.name()) || !inText(sampleEnd.name()) || !inText(last.name())) {
            return sampled + 1;
        }
        const std::ptrdiff_t perRow =
            std::max<std::ptrdiff_t>(1, (sampleEnd.name() - first.name()) / sampled);
        const std::int64_t rows = (last.name() - first.name()) / perRow + 1;
        return rows + rows / 8;
    }

    bool inText(const char* at) const { return at >= m_text && at < m_text + m_size; }

    static Refusal unexpected(pugi::xml_node element, const char* container) {
        return Refusal{element.name(), QStringLiteral("unexpected element <%1> in %2")
                                           .arg(QString::fromUtf8(element.name()), QLatin1String(container))};
    }

    void readInserted(pugi::xml_node insert) {
        for (const pugi::xml_node child : insert.children()) {
            if (child.type() == pugi::node_element) {
                if (!isRow(child)) {
                    throw unexpected(child, "rs:insert");
                }
                readNewRow(child);
            }
        }
    }

    // rs:original holds the row as it was; the row after it holds the changed values to show.
    void readUpdated(pugi::xml_node update) {
        std::optional<Bookmark> original;
        for (const pugi::xml_node child : update.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (XmlNames::isElement(child, rowsetUri, "original")) {
                original = readNewRow(onlyRowOf(child));
            } else if (!isRow(child)) {
                throw unexpected(child, "rs:update");
            } else if (!original) {
                throw Refusal{child.name(),
                              QStringLiteral("changed row in rs:update without rs:original before it")};
            } else {
                m_writer->selectRow(*original);
                readValues(child);
            }
        }
    }

    pugi::xml_node onlyRowOf(pugi::xml_node original) {
        pugi::xml_node row;
        for (const pugi::xml_node child : original.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (!isRow(child) || row) {
                throw Refusal{child.name(), QStringLiteral("rs:original must hold exactly one row")};
            }
            row = child;
        }
        if (!row) {
            throw Refusal{original.name(), QStringLiteral("rs:original must hold exactly one row")};
        }
        return row;
    }

    Bookmark readNewRow(pugi::xml_node row) {
        const Bookmark target = m_writer->appendRow();
        readValues(row);
        return target;
    }

    // Into the row the writer stands on.
    void readValues(pugi::xml_node row) {
        takeAttributes(row);
        const char* forceNull = nullptr;
        std::size_t next = 0;
        for (const RowAttribute& attribute : m_attributes) {
            if (const int field = fieldNamed(attribute.name, next); field >= 0) {
                readCell(field, {attribute.value, attribute.name});
                next = std::size_t(field) + 1;
            } else if (isForceNull(row, attribute.name)) {
                forceNull = attribute.value;
            } // other attributes are not columns of the schema: ignored
        }
        if (forceNull) {
            applyForceNull(forceNull);
        }
    }

    // ADO writes a row's attributes in column order, leaving out NULLs: the columns after the last one
    // found are tried first, the map only for attributes out of order.
    int fieldNamed(std::string_view name, std::size_t next) const {
        for (std::size_t i = next; i < m_columns.size(); ++i) {
            if (m_columns[i].rowName == name) {
                return int(i);
            }
        }
        const auto found = m_fieldByRowName.find(name);
        return found == m_fieldByRowName.end() ? -1 : found->second;
    }

    static bool isForceNull(pugi::xml_node row, const char* name) {
        const XmlNames::QualifiedName qualified = XmlNames::split(name);
        return qualified.local == "forcenull" && !qualified.prefix.empty() &&
               XmlNames::sameUri(XmlNames::uriOf(row, qualified.prefix), rowsetUri);
    }

    // rs:forcenull='A B': the named columns are NULL in this row, whatever else it says.
    void applyForceNull(std::string_view names) {
        while (!names.empty()) {
            const std::size_t start = names.find_first_not_of(" \t\r\n");
            if (start == std::string_view::npos) {
                break;
            }
            names.remove_prefix(start);
            const std::size_t end = std::min(names.find_first_of(" \t\r\n"), names.size());
            if (const auto found = m_fieldByRowName.find(names.substr(0, end));
                found != m_fieldByRowName.end()) {
                m_writer->putNull(found->second);
            }
            names.remove_prefix(end);
        }
    }

    void readCell(int field, const CellText& cell) {
        if (!storeCell(field, cell)) { // values are read as the column stores them
            throw valueRefusal(field, cell, QStringLiteral("cannot be stored in the column"));
        }
    }

    // Each kind of value is converted into its column's storage class, so the writer stores it as it is.
    bool storeCell(int field, const CellText& cell) {
        const std::string_view text = cell.value;
        RowWriter& writer = *m_writer;
        switch (m_columns[std::size_t(field)].kind) {
        case Kind::Text:
            writer.putTextFilled(field, text.size(), [this, text](char16_t* out) { // a byte: at most a unit
                return m_standIns.any() ? m_standIns.decode(text, out) : ValueText::decodeUtf8(text, out);
            });
            return true;
        case Kind::Integer:
            writer.putInt(field, integer(text, field, cell));
            return true;
        case Kind::Unsigned:
            writer.putUInt(field, valueOf(ValueText::toUInt(text), field, cell));
            return true;
        case Kind::Single: // kept at single precision, so that writing it back gives the same value
            writer.putDouble(field, valueOf(ValueText::toFloat(text), field, cell));
            return true;
        case Kind::Double:
            writer.putDouble(field, valueOf(ValueText::toDouble(text), field, cell));
            return true;
        case Kind::Decimal:
            writer.putDecimal(field, valueOf(ValueText::toDecimal(text), field, cell));
            return true;
        case Kind::Currency:
            writer.putDecimal(field, currency(text, field, cell));
            return true;
        case Kind::Timestamp:
            return writer.putTimestamp(field, valueOf(ValueText::toTimestamp(text), field, cell));
        case Kind::Boolean:
            writer.putBool(field, valueOf(ValueText::toBool(text), field, cell));
            return true;
        case Kind::Bytes:
            writer.putBytes(field, valueOf(ValueText::fromHex(text), field, cell));
            return true;
        case Kind::Base64:
            writer.putBytes(field, valueOf(ValueText::fromBase64(text), field, cell));
            return true;
        }
        return false;
    }

    template <class Value>
    Value valueOf(const std::optional<Value>& value, int field, const CellText& cell) const {
        if (!value) {
            throw valueRefusal(
                field, cell,
                QStringLiteral("is not %1").arg(expectation(m_columns[std::size_t(field)].kind)));
        }
        return *value;
    }

    std::int64_t integer(std::string_view text, int field, const CellText& cell) const {
        const std::int64_t value = valueOf(ValueText::toInt(text), field, cell);
        const Column& column = m_columns[std::size_t(field)];
        if (value < column.range.minimum || value > column.range.maximum) {
            throw valueRefusal(field, cell,
                               QStringLiteral("is out of the range of the column type (%1 to %2)")
                                   .arg(column.range.minimum)
                                   .arg(column.range.maximum));
        }
        return value;
    }

    Decimal currency(std::string_view text, int field, const CellText& cell) const {
        static const Decimal lowest(std::numeric_limits<std::int64_t>::min(), 4);
        static const Decimal highest(std::numeric_limits<std::int64_t>::max(), 4);
        const Decimal value = valueOf(ValueText::toDecimal(text), field, cell);
        if (value.rescaled(4) != value || value < lowest || value > highest) {
            throw valueRefusal(field, cell, QStringLiteral("is not %1").arg(expectation(Kind::Currency)));
        }
        return value;
    }

    Refusal valueRefusal(int field, const CellText& cell, const QString& problem) const {
        const char* value = cell.value.data();
        return Refusal{offsetOf(value) >= 0 ? value : cell.name,
                       QStringLiteral("value %1 of column '%2' %3")
                           .arg(quoted(cell.value), m_recordset->field(field).name, problem)};
    }

    char* m_text;
    std::size_t m_size;
    NulStandIns m_standIns;
    pugi::xml_document m_document;
    std::string m_rowElement = "row";
    std::vector<Column> m_columns;
    std::unordered_map<std::string_view, int> m_fieldByRowName;
    std::unique_ptr<Recordset> m_recordset;
    std::optional<RowWriter> m_writer;      // builds m_recordset
    std::vector<RowAttribute> m_attributes; // read from the tree once
    pugi::xml_node m_attributesOf;
    bool m_attributesDeclare = false;
    pugi::xml_node m_rowScope;      // the container whose children were last found to be rows
    std::string m_rowQualifiedName; // their name
    std::string m_schemaText;       // the scanned path's schema part, closed
    std::string_view m_scannedRowName;
};

} // namespace

RowsetXmlOutcome readRowsetXml(char* utf8, std::size_t size) {
    const std::optional<NulStandIns> standIns = standInForNuls(utf8, size);
    if (!standIns) {
        return {nullptr, QStringLiteral("NUL characters in a text that holds every byte UTF-8 never uses"),
                -1, false};
    }
    if (std::optional<RowsetXmlOutcome> scanned = Reader(utf8, size, *standIns).readScanned()) {
        return std::move(*scanned);
    }
    return Reader(utf8, size, *standIns).read();
}

} // namespace data
