#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TADODataSet;
class TDataSource;
class TField;
namespace data {
class Recordset;
}

// The node identities of a list's rows: the value of the key field for one key field, an array
// of the key values in key order for several; Null for no row. Identities are read without moving
// the visible data set: by position, or for the current row through a read-only clone of the
// record set when the keys must come from the record set (decimals wider than the data set
// keeps, columns the data set hides).
class TNodeKeys {
public:
    explicit TNodeKeys(const TDataSource& source);
    ~TNodeKeys();

    // The key fields a LookField text names: trimmed, "," and "|" read as ";", one leading and one
    // trailing ";" dropped, split at ";"; none for an empty text.
    static QStringList parseLookField(const QString& text);
    // The key fields, in order (the parsed LookField).
    const QStringList& fields() const { return m_fields; }
    void setFields(const QStringList& fields) { m_fields = fields; }

    // After every load: whether keys are read from the record set (ADO data sets only): with no
    // key fields when the first field is a decimal of more than 4 places; otherwise when a key
    // field is one, or is a hidden column of the record set.
    void loaded();
    bool fromRecordset() const { return m_fromRecordset; }

    // The data set is open and its record set has every key field.
    bool present() const;
    // The identity has the keys' shape: one value (or an array of one) for one key field, an
    // array of one value per field for several. Another shape names no row.
    bool fits(const QVariant& nodeID) const;

    // The identity of the current row; Null without rows or key fields.
    QVariant current();
    // The identity of the row at a 0-based position of the view; Null out of range.
    QVariant atPosition(qint64 position) const;
    // The identities of the rows fromRecNo to toRecNo (1-based, either order, clamped to the
    // rows) in the view's order, through a read-only clone with the same filter and sort.
    void forEachInRange(qint64 fromRecNo, qint64 toRecNo,
                        const std::function<void(const QVariant&)>& visit) const;
    // How many rows forEachInRange visits.
    qint64 rangeSize(qint64 fromRecNo, qint64 toRecNo) const;
    // Moves dataSet to the row of the identity, texts ignoring case; false when no row has it or
    // it has another shape than the keys.
    bool locate(TADODataSet& dataSet, const QVariant& nodeID) const;
    // A data set of its own over a read-only clone of the record set, to locate identities in
    // without moving the visible row.
    std::unique_ptr<TADODataSet> lookupSet() const;

private:
    // One key field: read through the data set, or straight from the record set's column.
    struct KeyColumn {
        TField* field = nullptr;
        int recordsetField = -1;
    };

    TADODataSet* dataSet() const;
    // The 1-based record numbers of a range, clamped to the rows; empty when last < first.
    std::pair<qint64, qint64> clampedRange(qint64 fromRecNo, qint64 toRecNo) const;
    bool computeFromRecordset() const;
    std::vector<KeyColumn> keyColumns() const;
    QVariant readKey(const std::vector<KeyColumn>& columns,
                     const std::function<QVariant(const KeyColumn&)>& read) const;
    QVariant keyOfRow(qint64 bookmark, const std::vector<KeyColumn>& columns) const;
    QVariant currentFromClone();

    const TDataSource& m_source;
    QStringList m_fields;
    bool m_fromRecordset = false;
    // The read-only clone current() reads keys through, kept while it still mirrors the view.
    std::shared_ptr<data::Recordset> m_keyClone;
    std::weak_ptr<data::Recordset> m_keyCloneSource;
};
