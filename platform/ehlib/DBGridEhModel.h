#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class TADODataSet;
class TDBGridEh;
class TDataSource;

// The grid's rows as a Qt model over its data source: one row per row of the data set's view (in
// its filter and sort order), one column per grid column. Cells are read by position through the
// columns, without moving the data set and without an object per row or cell; the row count is
// taken when the rows are reset, so the model stays consistent with what it announced.
//
// Follows the source: another data set, opening, closing and changed rows reset the model; a
// local delete removes one row. While the data set's controls are disabled nothing is read (the
// data set says nothing then) until they are enabled again.
class TDBGridEhModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TDBGridEhModel(TDBGridEh* grid);

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const;
    // The data set shown: linked, active; nullptr otherwise.
    TADODataSet* DataSet() const;
    bool Suspended() const { return m_suspended; }

    // The columns changed (added, removed, moved).
    void ColumnsChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Each reset of the fields read (a new data set, opening, closing) has a new number.
    quint64 FieldsGeneration() const { return m_generation; }

signals:
    // The data set's current row moved, or may have (after a reset).
    void currentMoved();
    // Drawing settings changed (display formats, enabling the controls): repaint.
    void repaintNeeded();

private:
    void Reset();
    void RowAboutToBeDeleted(qint64 position);
    void RowDeleted(qint64 position);
    void ControlsDisabled(bool disabled);
    bool Valid(const QModelIndex& index) const;

    TDBGridEh* m_grid;
    QPointer<TDataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    int m_rowCount = 0;
    bool m_suspended = false;
    bool m_deleting = false;
    quint64 m_generation = 1;
};
