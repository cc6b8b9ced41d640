#pragma once

#include "dataset/LocateIndex.h"
#include "dataset/LocateKey.h"
#include "recordset/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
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
// The index is the data sets' hash index over the view (LocateIndex), built at the first Locate
// after SetIndexFields and rebuilt when the view gains rows or changes its filter, so locating k
// keys among n rows costs O(n + k). Keys compare with the cells as a data set's Locate compares
// them: converted once to the field's type ("2" and 2.0 find the integer 2), texts exactly.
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
    // for one index field, an array of values in index-field order for several.
    // False, with the cursor left where it was, when no row matches or no index fields are set.
    bool Locate(const QVariant& key);

    // The named field's value in the current row; unassigned (an invalid QVariant) when the
    // record set has no such field or no current row.
    QVariant GetFieldValue(const QString& field) const;
    static QVariant GetFieldValue(const data::Recordset& recordset, int fieldIndex);

private:
    std::shared_ptr<data::Recordset> m_recordset;
    QStringList m_indexNames;
    std::vector<data::LocateColumn> m_indexColumns;
    std::unique_ptr<data::LocateIndex> m_index;
};
