/*
 * Builds record sets for tests in two forms. TestRowset collects columns and rows and has Xml()
 * turn them into ADO persisted XML by way of adoColumn and adoRowset, which do the layout and take
 * their texts unescaped. makeRecordset skips the XML and fills a data::Recordset directly from
 * field definitions and variants.
 */
#include "support/host/TestRowset.h"

#include <stdexcept>
#include <string>

namespace {

// toHtmlEscaped leaves the apostrophe alone, but the attributes here are quoted with apostrophes,
// so one inside a value would end it early.
QString Escaped(const QString& text) {
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return escaped;
}

std::string ColumnSchema(const TestRowset::Column& column, int number) {
    QString datatype = QStringLiteral("dt:type='%1'").arg(column.type);
    if (!column.dbtype.isEmpty())
        datatype += QStringLiteral(" rs:dbtype='%1' rs:precision='19' rs:scale='4'").arg(column.dbtype);
    return adoColumn(Escaped(column.name).toStdString(), datatype.toStdString(),
                     " rs:number='" + std::to_string(number) + "'");
}

} // namespace

TestRowset::TestRowset(std::initializer_list<Column> columns)
    : m_columns(columns) {}

TestRowset& TestRowset::Row(std::initializer_list<Value> values) {
    // Checked before anything is stored: a refused row leaves the set as it was, and Xml() can
    // index every row by column number.
    if (values.size() != std::size_t(m_columns.size()))
        throw std::invalid_argument("TestRowset: a row needs one value per column");
    m_rows.append(QList<Value>(values));
    return *this;
}

QString TestRowset::Xml() const {
    std::string columns;
    // rs:number counts from 1, so the column at index 0 gets number 1.
    for (int i = 0; i < m_columns.size(); ++i)
        columns += ColumnSchema(m_columns[i], i + 1);
    QString rows;
    for (const QList<Value>& row : m_rows) {
        rows += QStringLiteral("\t<z:row");
        // A NULL is written by leaving its attribute out, while an empty string still gets one.
        // Name and value go through a single arg call, so a "%2" inside a name is not replaced by
        // the value.
        for (int i = 0; i < m_columns.size(); ++i)
            if (row[i])
                rows += QStringLiteral(" %1='%2'").arg(Escaped(m_columns[i].name), Escaped(*row[i]));
        rows += QStringLiteral("/>\n");
    }
    return QString::fromStdString(adoRowset(columns, rows.toStdString()));
}

std::string adoColumn(const std::string& name, const std::string& datatype, const std::string& extra) {
    return "\t\t<s:AttributeType name='" + name + "' rs:nullable='true'" + extra + ">\n\t\t\t<s:datatype " +
           datatype + "/>\n\t\t</s:AttributeType>\n";
}

std::string adoRowset(const std::string& columns, const std::string& data) {
    return "<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882'\n"
           "\txmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882'\n"
           "\txmlns:rs='urn:schemas-microsoft-com:rowset'\n"
           "\txmlns:z='#RowsetSchema'>\n"
           "<s:Schema id='RowsetSchema'>\n"
           "\t<s:ElementType name='row' content='eltOnly'>\n" +
           columns +
           "\t\t<s:extends type='rs:rowbase'/>\n"
           "\t</s:ElementType>\n"
           "</s:Schema>\n"
           "<rs:data>\n" +
           data + "</rs:data>\n</xml>";
}

data::FieldDef fieldDef(const QString& name, data::FieldType type, int precision, int scale) {
    data::FieldDef def;
    def.name = name;
    def.type = type;
    def.precision = precision;
    def.scale = scale;
    return def;
}

std::shared_ptr<data::Recordset> makeRecordset(const QList<data::FieldDef>& fields,
                                               const QList<QVariantList>& rows) {
    auto recordset = std::make_shared<data::Recordset>(fields);
    recordset->reserve(rows.size());
    for (const QVariantList& values : rows) {
        const data::Bookmark row = recordset->appendRow();
        // A row shorter than the field list leaves its remaining columns as appendRow made them.
        for (int field = 0; field < values.size(); ++field)
            if (!recordset->setValue(row, field, values[field]))
                throw std::invalid_argument("makeRecordset: a value does not fit its column");
    }
    return recordset;
}
