/*
 * Builds record sets in memory for tests from field definitions and rows of values.
 */
#pragma once

#include "recordset/Recordset.h"

#include <QList>
#include <QVariant>
#include <memory>
#include <stdexcept>

// A small record set written inline: fields, then rows of values (Null for NULL).
inline std::shared_ptr<data::Recordset> makeRecordset(const QList<data::FieldDef>& fields,
                                                      const QList<QVariantList>& rows) {
    auto recordset = std::make_shared<data::Recordset>(fields);
    for (const QVariantList& values : rows) {
        const data::Bookmark row = recordset->appendRow();
        // Columns are filled by position. A refused value throws, so a broken fixture fails at
        // once instead of testing wrong data.
        for (int field = 0; field < values.size(); ++field)
            if (!recordset->setValue(row, field, values[field]))
                throw std::invalid_argument("fixture value does not fit its column");
    }
    return recordset;
}

// Precision and scale matter for decimal columns, such as Numeric with 18 and 4; other columns can
// leave both at 0.
inline data::FieldDef fieldDef(const char* name, data::FieldType type, int precision = 0, int scale = 0) {
    data::FieldDef def;
    def.name = QString::fromUtf8(name);
    def.type = type;
    def.precision = precision;
    def.scale = scale;
    return def;
}
