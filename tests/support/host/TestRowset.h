#pragma once

#include "recordset/Recordset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

// The one way tests write small record sets inline. As ADO persisted XML, for the answers tests
// script and for whatever reads record sets from XML:
//
//   TestRowset({{"nextid", "i4"}}).Row({"5"}).Xml()
//   TestRowset({{"d_create", "dateTime"}, {"vc_name"}}).Row({std::nullopt, "甲"}).Xml()
//
// Types are ADO's dt:type names (string when none), with rs:dbtype where one matters
// ({"en_ll", "number", "numeric"}); a missing value (std::nullopt) is NULL.
class TestRowset {
public:
    struct Column {
        QString name;
        QString type = QStringLiteral("string");
        QString dbtype = {};
    };
    using Value = std::optional<QString>;

    explicit TestRowset(std::initializer_list<Column> columns);
    TestRowset& Row(std::initializer_list<Value> values);
    QString Xml() const;

private:
    QList<Column> m_columns;
    QList<QList<Value>> m_rows;
};

// ADO's own layout from raw texts (one column a line, one row a line; TestRowset writes the same),
// for reader tests that must write the schema or the rows exactly, broken ones included:
//
//   adoRowset(adoColumn("ID", "dt:type='int'") + adoColumn("K", "dt:type='int'", " rs:keycolumn='true'"),
//             "\t<z:row ID='1' K='2'/>\n")
std::string adoColumn(const std::string& name, const std::string& datatype, const std::string& extra = {});
std::string adoRowset(const std::string& columns, const std::string& data);

// As a record set in memory, for tests below the XML layer: fields, then rows of values
// (a Null variant for NULL). A value that does not fit its column throws std::invalid_argument.
//
//   using data::FieldType;
//   makeRecordset({fieldDef("L_BH", FieldType::Integer), fieldDef("VC_NAME", FieldType::WideString)},
//                 {{1, "甲"}, {2, QVariant::fromValue(nullptr)}})
data::FieldDef fieldDef(const QString& name, data::FieldType type, int precision = 0, int scale = 0);
std::shared_ptr<data::Recordset> makeRecordset(const QList<data::FieldDef>& fields,
                                               const QList<QVariantList>& rows);
