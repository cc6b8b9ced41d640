#pragma once

#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>

// A small record set written as ADO persisted XML, for the answers tests script:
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
