/*
 * Finds rows of a record set by key. SetIndexFields resolves names to columns; Locate makes one
 * key per column, gets the first matching position from a cached hash index or a scan, and moves
 * the cursor there. GetFieldValue then reads from that row.
 */
#include "qvacLib/TpsADOData.h"

#include <QRegularExpression>

TpsADOData::TpsADOData(std::shared_ptr<data::Recordset> recordset)
    : m_recordset(std::move(recordset)) {
    if (!m_recordset)
        throw EpsADODataError("TpsADOData: no record set");
}

// Shares no ownership: built on an empty owner, the pointer refers to the record set but never
// deletes it.
TpsADOData::TpsADOData(data::Recordset& recordset)
    : m_recordset(std::shared_ptr<void>(), &recordset) {}

void TpsADOData::SetIndexFields(const QString& fields) {
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    // Gathered in locals so that an unknown name throws before any member changes.
    QStringList names;
    std::vector<data::LocateColumn> columns;
    for (const QString& part : fields.split(separators, Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        const int index = m_recordset->fieldIndex(name);
        if (index < 0)
            throw EpsADODataError(
                QStringLiteral("TpsADOData: 记录集中没有字段『%1』").arg(name).toStdString());
        names.append(name);
        columns.emplace_back(*m_recordset, index, false, false);
    }
    m_indexNames = names;
    m_indexColumns = std::move(columns);
    // The old index was built over the previous columns.
    m_index.reset();
}

bool TpsADOData::Locate(const QVariant& key) {
    const std::size_t count = m_indexColumns.size();
    if (count == 0)
        return false;
    QVariantList values;
    // A list is unpacked when its length equals the number of index fields, so with one field a
    // one-element list means its element. With several fields, any other key finds nothing.
    if (key.typeId() == QMetaType::QVariantList && key.toList().size() == qsizetype(count))
        values = key.toList();
    else if (count == 1)
        values = {key};
    else
        return false;
    std::vector<data::LocateKey> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        keys.emplace_back(m_indexColumns[i], values[qsizetype(i)]);
        if (keys.back().impossible())
            return false;
    }
    std::optional<std::int64_t> position;
    if (data::LocateIndex::indexable(*m_recordset)) {
        if (!m_index || !m_index->fits(*m_recordset, m_indexColumns))
            m_index = std::make_unique<data::LocateIndex>(*m_recordset, m_indexColumns);
        position = m_index->firstPosition(*m_recordset, keys);
    } else {
        position = data::firstPositionScanned(keys, *m_recordset);
    }
    if (!position)
        return false;
    // The match is a position in the view, while the cursor is moved by bookmark, hence the
    // conversion.
    m_recordset->SetBookmark(m_recordset->rowAt(*position));
    return true;
}

QVariant TpsADOData::GetFieldValue(const QString& field) const {
    return GetFieldValue(*m_recordset, m_recordset->fieldIndex(field));
}

QVariant TpsADOData::GetFieldValue(const data::Recordset& recordset, int fieldIndex) {
    if (fieldIndex < 0 || fieldIndex >= recordset.fieldCount() || recordset.Bof() || recordset.Eof())
        return {};
    return recordset.Fields(fieldIndex);
}
