/*
 * Turns rows of the data set into key values and finds rows again from such values. The key fields
 * are set first, and loaded() then decides once per load whether keys come from the data set's
 * fields or from the record set's columns. The readers check present(), resolve the names with
 * keyColumns and build the value with readKey, differing only in how they reach the row. Ranges
 * and lookups work on clones, so the visible row stays where it is.
 */
#include "frames/NodeKeys.h"

#include "base/Variants.h"
#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "dataset/Field.h"
#include "frames/ColumnSpec.h"
#include "recordset/Recordset.h"

#include <algorithm>

namespace {

bool isBcd(const TField* field) {
    return field && (field->DataType() == ftBCD || field->DataType() == ftFMTBcd);
}

} // namespace

TNodeKeys::TNodeKeys(const TDataSource& source)
    : m_source(source) {}

TNodeKeys::~TNodeKeys() = default;

// For example ",A|B," becomes ";A;B;", loses its outer separators and yields A and B. Only one
// separator goes at each end, so a doubled one still reaches the split.
QStringList TNodeKeys::parseLookField(const QString& text) {
    QString fields = text.trimmed();
    if (fields.isEmpty())
        return {};
    fields.replace(QLatin1Char(','), QLatin1Char(';')).replace(QLatin1Char('|'), QLatin1Char(';'));
    if (fields.startsWith(QLatin1Char(';')))
        fields.remove(0, 1);
    if (fields.endsWith(QLatin1Char(';')))
        fields.chop(1);
    return splitDelimited(fields, QLatin1Char(';'));
}

TADODataSet* TNodeKeys::dataSet() const {
    return m_source.DataSet();
}

void TNodeKeys::loaded() {
    TADODataSet* set = dataSet();
    // The answer is cached for keyColumns and current(), so it must be worked out again after a
    // load or a change of key fields. A closed set gives false.
    m_fromRecordset = set && set->Active() && computeFromRecordset();
}

bool TNodeKeys::computeFromRecordset() const {
    TADODataSet* set = dataSet();
    if (!set->Recordset())
        return false;
    const data::Recordset& recordset = *set->Recordset();
    const auto wideDecimal = [&](const TField* field) {
        // A scale of 4 still goes through the data set; a scale of 5 switches to the record set.
        return isBcd(field) && recordset.field(field->RecordsetField()).scale > 4;
    };
    if (m_fields.isEmpty())
        return set->FieldCount() > 0 && wideDecimal(set->Fields().first());
    for (const QString& name : m_fields) {
        const int index = recordset.fieldIndex(name);
        // A name the record set lacks gives -1 and must not be used as an index here; present() is
        // what reports such a key as missing.
        if (index >= 0 && recordset.field(index).hidden)
            return true;
        if (wideDecimal(set->FindField(name)))
            return true;
    }
    return false;
}

bool TNodeKeys::present() const {
    TADODataSet* set = dataSet();
    if (m_fields.isEmpty() || !set || !set->Active())
        return false;
    // The names are looked up in the record set rather than among the data set's fields, because a
    // hidden key column counts as present too.
    for (const QString& name : m_fields)
        if (set->Recordset()->fieldIndex(name) < 0)
            return false;
    return true;
}

bool TNodeKeys::fits(const QVariant& nodeID) const {
    // A plain value counts as one and an array by its elements, so with two key fields an array of
    // two fits while a single value does not.
    const qsizetype values = VarIsArray(nodeID) ? nodeID.toList().size() : 1;
    return !VarIsClear(nodeID) && !m_fields.isEmpty() && values == m_fields.size();
}

// Resolves the names once, so that a walk over many rows does not look them up for each row.
// Callers check present() first, which guarantees a valid column index wherever no field is used.
std::vector<TNodeKeys::KeyColumn> TNodeKeys::keyColumns() const {
    std::vector<KeyColumn> columns;
    TADODataSet* set = dataSet();
    for (const QString& name : m_fields) {
        KeyColumn column;
        // The switch covers all keys together: one wide decimal or hidden column sends every key
        // to the record set. Otherwise only a key without a data set field falls back to its
        // column.
        column.field = m_fromRecordset ? nullptr : set->FindField(name);
        if (!column.field)
            column.recordsetField = set->Recordset()->fieldIndex(name);
        columns.push_back(column);
    }
    return columns;
}

QVariant TNodeKeys::readKey(const std::vector<KeyColumn>& columns,
                            const std::function<QVariant(const KeyColumn&)>& read) const {
    // A single key stays a plain value instead of an array of one, which is the form the selection
    // compares and locate receives.
    if (columns.size() == 1)
        return read(columns.front());
    QVariantList values;
    values.reserve(qsizetype(columns.size()));
    for (const KeyColumn& column : columns)
        values << read(column);
    return values;
}

QVariant TNodeKeys::keyOfRow(qint64 bookmark, const std::vector<KeyColumn>& columns) const {
    const data::Recordset& recordset = *dataSet()->Recordset();
    return readKey(columns, [&](const KeyColumn& column) {
        return column.field ? column.field->ValueOfRow(bookmark)
                            : recordset.valueAt(bookmark, column.recordsetField);
    });
}

QVariant TNodeKeys::atPosition(qint64 position) const {
    TADODataSet* set = dataSet();
    if (!present() || position < 0 || position >= set->RecordCount())
        return Null();
    // Row positions shift with filter and sort, so the position is first turned into the row's
    // bookmark, by which the values are read.
    return keyOfRow(set->RowAt(position), keyColumns());
}

QVariant TNodeKeys::currentFromClone() {
    TADODataSet* set = dataSet();
    const std::shared_ptr<data::Recordset>& recordset = set->Recordset();
    // The clone is kept while it shows the same rows in the same order.
    if (!m_keyClone || m_keyCloneSource.lock() != recordset || m_keyClone->Filter() != recordset->Filter() ||
        m_keyClone->Sort() != recordset->Sort() || m_keyClone->RecordCount() != recordset->RecordCount()) {
        m_keyClone = std::shared_ptr<data::Recordset>(recordset->Clone(true));
        m_keyCloneSource = recordset;
    }
    // Only the clone moves; RecNo places it on the row the data set shows.
    m_keyClone->SetAbsolutePosition(set->RecNo());
    const data::Recordset& clone = *m_keyClone;
    return readKey(keyColumns(), [&](const KeyColumn& column) {
        return column.field ? column.field->Value() : clone.Fields(column.recordsetField);
    });
}

QVariant TNodeKeys::current() {
    TADODataSet* set = dataSet();
    if (!set || !set->Active() || set->IsEmpty() || !present())
        return Null();
    if (m_fromRecordset)
        return currentFromClone();
    const data::Recordset& recordset = *set->Recordset();
    const data::Bookmark row = set->CurrentRow();
    return readKey(keyColumns(), [&](const KeyColumn& column) {
        return column.field ? column.field->Value() : recordset.valueAt(row, column.recordsetField);
    });
}

void TNodeKeys::forEachInRange(qint64 fromRecNo, qint64 toRecNo,
                               const std::function<void(const QVariant&)>& visit) const {
    if (!present())
        return;
    // A read-only clone with the same filter and sort: the visible data set does not move.
    const std::unique_ptr<data::Recordset> walker = dataSet()->Recordset()->Clone(true);
    const auto [first, last] = clampedRange(fromRecNo, toRecNo);
    const std::vector<KeyColumn> columns = keyColumns();
    // Record numbers start at 1 and rowAt at 0. The bookmark comes from the clone but the values
    // are read from the original, which works because a clone shares its source's bookmarks.
    for (qint64 recNo = first; recNo <= last; ++recNo)
        visit(keyOfRow(walker->rowAt(recNo - 1), columns));
}

// With 5 rows, 8 and 3 give 3 to 5, while 7 and 9 give 7 to 5, an empty range that the loop skips
// and rangeSize turns into 0.
std::pair<qint64, qint64> TNodeKeys::clampedRange(qint64 fromRecNo, qint64 toRecNo) const {
    return {std::max<qint64>(1, std::min(fromRecNo, toRecNo)),
            std::min<qint64>(dataSet()->RecordCount(), std::max(fromRecNo, toRecNo))};
}

qint64 TNodeKeys::rangeSize(qint64 fromRecNo, qint64 toRecNo) const {
    if (!present())
        return 0;
    const auto [first, last] = clampedRange(fromRecNo, toRecNo);
    return std::max<qint64>(0, last - first + 1);
}

// The shape is checked first, so a value with too few or too many parts never reaches Locate.
// present() looks at the list's own data set, so the set passed in must have the same key columns,
// as one from lookupSet() does.
bool TNodeKeys::locate(TADODataSet& set, const QVariant& nodeID) const {
    return fits(nodeID) && present() &&
           set.Locate(m_fields.join(QLatin1Char(';')), nodeID, loCaseInsensitive);
}

// Needs an open data set with a record set; prune() makes sure of that through present(). The
// caller owns the result and may move it freely.
std::unique_ptr<TADODataSet> TNodeKeys::lookupSet() const {
    auto walker = std::make_unique<TADODataSet>();
    walker->SetRecordset(std::shared_ptr<data::Recordset>(dataSet()->Recordset()->Clone(true)));
    return walker;
}
