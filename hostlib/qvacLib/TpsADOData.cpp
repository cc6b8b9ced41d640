#include "qvacLib/TpsADOData.h"

#include "base/Variants.h"
#include "qvLib/VariantHash.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

std::size_t Combined(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace

TpsADOData::TpsADOData(std::shared_ptr<data::Recordset> recordset)
    : m_recordset(std::move(recordset)) {
    if (!m_recordset)
        throw EpsADODataError("TpsADOData: no record set");
}

TpsADOData::TpsADOData(data::Recordset& recordset)
    : m_recordset(std::shared_ptr<void>(), &recordset) {}

void TpsADOData::SetIndexFields(const QString& fields) {
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    QStringList names;
    std::vector<int> indexes;
    for (const QString& part : fields.split(separators, Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        const int index = m_recordset->fieldIndex(name);
        if (index < 0)
            throw EpsADODataError(
                QStringLiteral("TpsADOData: 记录集中没有字段『%1』").arg(name).toStdString());
        names.append(name);
        indexes.push_back(index);
    }
    m_indexNames = names;
    m_indexFields = std::move(indexes);
    m_index.clear();
    m_indexedCount = -1;
}

bool TpsADOData::Locate(const QVariant& key) {
    if (m_indexFields.empty())
        return false;
    QVariantList values;
    if (key.typeId() == QMetaType::QVariantList && key.toList().size() == qsizetype(m_indexFields.size()))
        values = key.toList();
    else if (m_indexFields.size() == 1)
        values = {key};
    else
        return false;
    if (m_indexedCount != m_recordset->RecordCount())
        BuildIndex();
    const std::size_t hash = KeyHash(values);
    auto entry = std::lower_bound(m_index.begin(), m_index.end(), hash,
                                  [](const Entry& e, std::size_t h) { return e.hash < h; });
    for (; entry != m_index.end() && entry->hash == hash; ++entry) {
        if (entry->position >= m_recordset->RecordCount())
            continue;
        const data::Bookmark row = m_recordset->rowAt(entry->position);
        if (RowMatches(row, values)) {
            m_recordset->SetBookmark(row);
            return true;
        }
    }
    return false;
}

QVariant TpsADOData::GetFieldValue(const QString& field) const {
    return GetFieldValue(*m_recordset, m_recordset->fieldIndex(field));
}

QVariant TpsADOData::GetFieldValue(const data::Recordset& recordset, int fieldIndex) {
    if (fieldIndex < 0 || fieldIndex >= recordset.fieldCount() || recordset.Bof() || recordset.Eof())
        return {};
    return recordset.Fields(fieldIndex);
}

void TpsADOData::BuildIndex() {
    const std::int64_t count = m_recordset->RecordCount();
    m_index.clear();
    m_index.reserve(static_cast<std::size_t>(count));
    for (std::int64_t position = 0; position < count; ++position)
        m_index.push_back({RowHash(m_recordset->rowAt(position)), position});
    // Equal hashes stay in view order, so the first matching row in the view wins.
    std::stable_sort(m_index.begin(), m_index.end(),
                     [](const Entry& a, const Entry& b) { return a.hash < b.hash; });
    m_indexedCount = count;
}

std::size_t TpsADOData::RowHash(data::Bookmark row) const {
    std::size_t hash = 0;
    for (const int field : m_indexFields) {
        const bool text = !m_recordset->isNull(row, field) &&
                          data::storageOf(m_recordset->field(field).type) == data::StorageClass::Text;
        hash = Combined(hash, text ? VarTextHash(m_recordset->textAt(row, field))
                                   : VarValueHash(m_recordset->valueAt(row, field)));
    }
    return hash;
}

std::size_t TpsADOData::KeyHash(const QVariantList& key) const {
    std::size_t hash = 0;
    for (const QVariant& value : key)
        hash = Combined(hash, VarValueHash(value));
    return hash;
}

bool TpsADOData::RowMatches(data::Bookmark row, const QVariantList& key) const {
    for (std::size_t i = 0; i < m_indexFields.size(); ++i)
        if (!VarEquals(m_recordset->valueAt(row, m_indexFields[i]), key[qsizetype(i)]))
            return false;
    return true;
}
