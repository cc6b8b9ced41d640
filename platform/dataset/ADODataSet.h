#pragma once

#include "recordset/Recordset.h"

#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TField;

namespace data {
class LocateIndex;
class LocateKey;
struct LocateColumn;
} // namespace data

enum TLocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

// A data set over an ADO record set: the record set holds the rows, its filter, its sort and its
// cursor; the data set adds the platform's data-set semantics on top.
//
// Cursor: First sets Bof, Last sets Eof, Next on the last row sets Eof and stays, Prior on the first
// sets Bof and stays; an empty data set is Bof and Eof. The current row is the record set's current
// row, so code that reaches the record set (a clone at RecNo, a Delete on the record set) sees the
// same row. RecNo is 1-based; 0 when the data set is closed or empty.
//
// Fields: one TField per visible column of the record set (hidden columns of the record set are not
// fields; Locate and the record set still reach them). Fields exist while the data set is active:
// they are made on Open and destroyed on Close (a new record set is a Close and an Open).
//
// AfterScroll runs whenever the current row may have changed (Open, First, Last, Next, Prior,
// MoveBy, RecNo, Bookmark, a successful Locate, Delete, Filter, Sort), also while controls are
// disabled: a handler that must not run during a walk checks ControlsDisabled().
//
// Grid-facing notifications (signals). While controls are disabled none of the others is sent but
// activeChanged; EnableControls, when the nesting returns to zero, sends controlsDisabledChanged(false)
// and then rowsReset() when the rows changed meanwhile, else currentChanged() when only the cursor
// moved.
//   activeChanged(active)     the data set opened or closed; fields were made or destroyed.
//   rowsReset()               rows, their order or their count changed (Open, Close, Filter, Sort,
//                             Resync, EnableControls after such changes): re-read the row count and
//                             the current position.
//   rowAboutToBeDeleted(p), rowDeleted(p)   around the local delete of the row at position p; then
//                             currentChanged(p, new position), even when it is p again (another row).
//   currentChanged(previous, current)       0-based positions, -1 for none.
//   controlsDisabledChanged(disabled)       DisableControls at nesting 0 → 1, EnableControls 1 → 0.
//   layoutChanged()           a field's display settings (DisplayFormat, Visible, DisplayLabel) or
//                             EnableBCD changed: repaint.
// Positional access for grids: RowAt(p) gives the storage row shown at position p, and every TField
// reads a cell of any position or storage row without moving the cursor (TField::DisplayTextAt...).
class TADODataSet : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(bool Filtered READ Filtered WRITE SetFiltered)
    Q_PROPERTY(QString Sort READ Sort WRITE SetSort)
    Q_PROPERTY(bool EnableBCD READ EnableBCD WRITE SetEnableBCD)
    Q_PROPERTY(qint64 RecNo READ RecNo WRITE SetRecNo)
    Q_PROPERTY(qint64 RecordCount READ RecordCount)

public:
    using TDataSetNotifyEvent = std::function<void(TADODataSet* DataSet)>;

    explicit TADODataSet(QObject* AOwner = nullptr);
    ~TADODataSet() override;

    QString Name() const { return objectName(); }

    // The record set shown. Setting one closes the data set and, when it is not null, opens it on the
    // new one (the data set shares it with whoever else holds it).
    std::shared_ptr<data::Recordset> Recordset() const { return m_recordset; }
    void SetRecordset(std::shared_ptr<data::Recordset> recordset);

    bool Active() const { return m_active; }
    void SetActive(bool active);
    void Open(); // raises EDatabaseError without a record set, or when the filter does not parse
    void Close();

    const QList<TField*>& Fields() const { return m_fieldList; }
    int FieldCount() const { return int(m_fieldList.size()); }
    TField* FieldByName(QStringView FieldName) const; // raises EDatabaseError for an unknown field
    TField* FindField(QStringView FieldName) const;   // ignores case; nullptr for an unknown field

    // Moves raise EDatabaseError on a closed data set.
    void First();
    void Last();
    void Next();
    void Prior();
    qint64 MoveBy(qint64 Distance); // the number of rows moved, negative backwards
    // An empty view is at both ends, also when its rows went through another view of the record set.
    bool Bof() const { return m_bof || IsEmpty(); }
    bool Eof() const { return m_eof || IsEmpty(); }
    bool IsEmpty() const;
    qint64 RecordCount() const;
    qint64 RecNo() const;
    void SetRecNo(qint64 value); // a number outside 1..RecordCount leaves the position unchanged

    // A bookmark names a row across filter, sort and clones of the record set.
    data::Bookmark Bookmark() const;
    void SetBookmark(data::Bookmark bookmark); // raises EDatabaseError for a row not in the view
    bool BookmarkValid(data::Bookmark bookmark) const;

    // The storage row shown at a 0-based position (0..RecordCount()-1); the cursor does not move.
    data::Bookmark RowAt(qint64 position) const;
    // The current storage row; -1 when the data set is closed or empty.
    data::Bookmark CurrentRow() const;

    // The data set's filter, in the record set's criteria language; applied to the record set while
    // Filtered is on (the record set's own filter, so clones carry it). Raises EDatabaseError for a
    // text that does not parse; the previous filter then stays.
    QString Filter() const { return m_filter; }
    void SetFilter(const QString& value);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool value);
    // The record set's sort text ("F1 ASC, F2 DESC"); the current row stays current. Raises
    // EDatabaseError for an unknown field or a bad direction.
    QString Sort() const;
    void SetSort(const QString& value);

    // Moves to the first row, in view order, whose fields ("A;B", case ignored; hidden columns of the
    // record set too) hold the values: one value, or a QVariantList with one value per field. Null
    // matches NULL. loCaseInsensitive compares texts ignoring case; loPartialKey matches texts that
    // begin with the value. False, and the position unchanged, when no row matches. Raises
    // EDatabaseError for an unknown field or a count of values that differs from the count of fields.
    bool Locate(const QString& KeyFields, const QVariant& KeyValues, TLocateOptions Options = {});

    // Deletes the current row locally: it leaves every view of the record set; the data set then
    // stands on the next row, or on the new last row when the last was deleted. Raises EDatabaseError
    // on a closed or empty data set or a read-only record set.
    void Delete();

    void DisableControls();
    void EnableControls(); // more EnableControls than DisableControls are ignored
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // Off: exact decimal fields (currency, numeric) read as floats: DataType ftFloat (ftCurrency for
    // currency), Value a double. On (the default): ftBCD, or ftFMTBcd beyond 18 digits or 4 decimals.
    bool EnableBCD() const { return m_enableBCD; }
    void SetEnableBCD(bool value);

    // Tells the data set that its record set changed behind its back (a filter or sort set on the
    // record set itself, a delete through a clone): the position is re-read and rowsReset() sent.
    void Resync();

    TDataSetNotifyEvent AfterScroll;

signals:
    void activeChanged(bool active);
    void rowsReset();
    void rowAboutToBeDeleted(qint64 position);
    void rowDeleted(qint64 position);
    void currentChanged(qint64 previous, qint64 current);
    void controlsDisabledChanged(bool disabled);
    void layoutChanged();

private:
    friend class TField;

    void checkActive() const;
    [[noreturn]] void raise(const QString& message) const;
    void createFields();
    void destroyFields();
    void applyFilter(const QString& criteria);
    void resetFlags();
    void moveToPosition(qint64 position); // 0-based, within the view
    qint64 currentPosition() const;
    void filterChanged(qint64 previousPosition);
    const std::vector<data::LocateColumn>& locateColumns(const QString& keyFields, TLocateOptions options);
    std::optional<qint64> findPosition(const std::vector<data::LocateColumn>& columns,
                                       const std::vector<data::LocateKey>& keys);
    bool indexFor(const std::vector<data::LocateColumn>& columns);
    void scrolled(qint64 previousPosition);
    void notifyRowsReset();
    void notifyLayout();

    std::shared_ptr<data::Recordset> m_recordset;
    bool m_active = false;
    bool m_bof = true;
    bool m_eof = true;
    bool m_enableBCD = true;
    QString m_filter;
    bool m_filtered = false;
    bool m_filterApplied = false; // the record set's filter is ours (else it is left as it came)
    std::vector<std::unique_ptr<TField>> m_fields;
    QList<TField*> m_fieldList;
    std::vector<TField*> m_fieldOfColumn; // by record-set column; nullptr for hidden columns
    int m_disableCount = 0;
    qint64 m_positionWhenDisabled = -1;
    bool m_rowsChangedWhileDisabled = false;
    bool m_layoutChangedWhileDisabled = false;
    std::unique_ptr<data::LocateIndex> m_locateIndex;
    // The last Locate's fields and options, resolved; asked for repeatedly, they build the index.
    QString m_locateFields;
    TLocateOptions m_locateOptions;
    std::vector<data::LocateColumn> m_locateColumns;
    int m_locateRepeats = 0;
};
