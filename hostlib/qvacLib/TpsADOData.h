#pragma once

#include "recordset/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

// Raised for an index field the record set does not have.
class EpsADODataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The host's record-set object: wraps a record set (owned, or borrowed by reference), keeps
// index fields and locates a key among the rows of the record set's view.
//
// The index is a hash of every row's key, built at the first Locate after SetIndexFields (one
// pass, no allocation per row) and rebuilt when the view's record count changes, so locating k
// keys among n rows costs O(n + k). A view re-sorted or re-filtered to the same record count
// needs SetIndexFields again.
class TpsADOData {
public:
    explicit TpsADOData(std::shared_ptr<data::Recordset> recordset);
    explicit TpsADOData(data::Recordset& recordset); // borrowed: the caller keeps it alive

    data::Recordset& Recordset() const { return *m_recordset; }

    // Field names separated by "," (";" too), ignoring case; an unknown name raises
    // EpsADODataError and leaves the previous index fields.
    void SetIndexFields(const QString& fields);
    QStringList IndexFields() const { return m_indexNames; }

    // Moves the cursor to the first row (in view order) whose index fields equal `key`: the value
    // for one index field, an array of values in index-field order for several (VarEquals).
    // False, with the cursor left where it was, when no row matches or no index fields are set.
    bool Locate(const QVariant& key);

    // The named field's value in the current row; unassigned (an invalid QVariant) when the
    // record set has no such field or no current row.
    QVariant GetFieldValue(const QString& field) const;
    static QVariant GetFieldValue(const data::Recordset& recordset, int fieldIndex);

private:
    struct Entry {
        std::size_t hash;
        std::int64_t position;
    };

    void BuildIndex();
    std::size_t RowHash(data::Bookmark row) const;
    std::size_t KeyHash(const QVariantList& key) const;
    bool RowMatches(data::Bookmark row, const QVariantList& key) const;

    std::shared_ptr<data::Recordset> m_recordset;
    QStringList m_indexNames;
    std::vector<int> m_indexFields;
    std::vector<Entry> m_index;
    std::int64_t m_indexedCount = -1; // record count when the index was built; -1: none built
};
