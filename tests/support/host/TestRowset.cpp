#include "support/host/TestRowset.h"

#include <stdexcept>

namespace {

QString Escaped(const QString& text) {
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return escaped;
}

QString ColumnSchema(const TestRowset::Column& column, int number) {
    QString datatype = QStringLiteral("<s:datatype dt:type='%1'").arg(column.type);
    if (!column.dbtype.isEmpty())
        datatype += QStringLiteral(" rs:dbtype='%1' rs:precision='19' rs:scale='4'").arg(column.dbtype);
    datatype += QStringLiteral("/>");
    return QStringLiteral("<s:AttributeType name='%1' rs:number='%2' rs:nullable='true'>%3</s:AttributeType>")
        .arg(Escaped(column.name))
        .arg(number)
        .arg(datatype);
}

} // namespace

TestRowset::TestRowset(std::initializer_list<Column> columns)
    : m_columns(columns) {}

TestRowset& TestRowset::Row(std::initializer_list<Value> values) {
    if (values.size() != std::size_t(m_columns.size()))
        throw std::invalid_argument("TestRowset: a row needs one value per column");
    m_rows.append(QList<Value>(values));
    return *this;
}

QString TestRowset::Xml() const {
    QString xml = QStringLiteral("<xml xmlns:s='uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882' "
                                 "xmlns:dt='uuid:C2F41010-65B3-11d1-A29F-00AA00C14882' "
                                 "xmlns:rs='urn:schemas-microsoft-com:rowset' xmlns:z='#RowsetSchema'>"
                                 "<s:Schema id='RowsetSchema'><s:ElementType name='row' content='eltOnly'>");
    for (int i = 0; i < m_columns.size(); ++i)
        xml += ColumnSchema(m_columns[i], i + 1);
    xml += QStringLiteral("<s:extends type='rs:rowbase'/></s:ElementType></s:Schema><rs:data>");
    for (const QList<Value>& row : m_rows) {
        xml += QStringLiteral("<z:row");
        for (int i = 0; i < m_columns.size(); ++i)
            if (row[i])
                xml += QStringLiteral(" %1='%2'").arg(Escaped(m_columns[i].name), Escaped(*row[i]));
        xml += QStringLiteral("/>");
    }
    return xml + QStringLiteral("</rs:data></xml>");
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
        for (int field = 0; field < values.size(); ++field)
            if (!recordset->setValue(row, field, values[field]))
                throw std::invalid_argument("makeRecordset: a value does not fit its column");
    }
    return recordset;
}
