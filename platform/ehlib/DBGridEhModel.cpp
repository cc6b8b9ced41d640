/*
 * Turns signals from the data source into Qt model notifications and answers cell queries through
 * the grid's columns. A replaced data set, a change of active state or a row reset leads to Reset,
 * which recounts the rows; a delete instead arrives as a pair of signals that bracket the removal
 * of one row. The row count is held here between those signals, while columns and cell values are
 * read live. m_suspended blanks the cells without changing the row count.
 */
#include "ehlib/DBGridEhModel.h"

#include "dataset/ADODataSet.h"
#include "dataset/DataSource.h"
#include "ehlib/ColumnEh.h"
#include "ehlib/DBGridEh.h"

#include <limits>

TDBGridEhModel::TDBGridEhModel(TDBGridEh* grid)
    : m_grid(grid) {}

void TDBGridEhModel::SetDataSource(TDataSource* source) {
    if (source == m_source)
        return;
    // Connections of the former source go first, or its signals would keep changing a model that
    // now counts another source's rows.
    for (const QMetaObject::Connection& connection : m_connections)
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections = {
            connect(source, &TDataSource::dataSetReplaced, this, &TDBGridEhModel::Reset),
            connect(source, &TDataSource::activeChanged, this, &TDBGridEhModel::Reset),
            connect(source, &TDataSource::rowsReset, this, &TDBGridEhModel::Reset),
            connect(source, &TDataSource::rowAboutToBeDeleted, this, &TDBGridEhModel::RowAboutToBeDeleted),
            connect(source, &TDataSource::rowDeleted, this, &TDBGridEhModel::RowDeleted),
            connect(source, &TDataSource::currentChanged, this, &TDBGridEhModel::currentMoved),
            connect(source, &TDataSource::controlsDisabledChanged, this, &TDBGridEhModel::ControlsDisabled),
            connect(source, &TDataSource::layoutChanged, this, &TDBGridEhModel::repaintNeeded),
            connect(source, &QObject::destroyed, this, [this] { SetDataSource(nullptr); }),
        };
    }
    Reset();
}

TDataSource* TDBGridEhModel::DataSource() const {
    return m_source;
}

TADODataSet* TDBGridEhModel::DataSet() const {
    TADODataSet* dataSet = m_source ? m_source->LinkedDataSet() : nullptr;
    return dataSet && dataSet->Active() ? dataSet : nullptr;
}

// A full reset covers columns added, removed or moved alike. The row count and the generation stay
// as they are.
void TDBGridEhModel::ColumnsChanged() {
    beginResetModel();
    endResetModel();
}

void TDBGridEhModel::Reset() {
    beginResetModel();
    ++m_generation;
    TADODataSet* dataSet = DataSet();
    // Read again here because the data set now linked may differ from the one that last reported
    // its state.
    m_suspended = dataSet && dataSet->ControlsDisabled();
    const qint64 count = dataSet ? dataSet->RecordCount() : 0;
    // Qt numbers model rows with int, so a count of 3000000000 is cut to 2147483647 instead of
    // overflowing.
    m_rowCount = int(std::min<qint64>(count, std::numeric_limits<int>::max()));
    endResetModel();
    // Sent after the reset has ended, so listeners already see the new row count.
    emit currentMoved();
}

void TDBGridEhModel::RowAboutToBeDeleted(qint64 position) {
    if (position < 0 || position >= m_rowCount)
        return;
    // Tells RowDeleted that a removal was opened, so an ignored position is not closed by an
    // unmatched endRemoveRows. With 5 rows, position 4 is accepted and 5 is ignored.
    m_deleting = true;
    beginRemoveRows({}, int(position), int(position));
}

void TDBGridEhModel::RowDeleted(qint64) {
    if (!m_deleting)
        return;
    m_deleting = false;
    // The count drops between the begin and end calls, as Qt requires: views told of the removal
    // must find the new count.
    --m_rowCount;
    endRemoveRows();
    emit currentMoved();
}

void TDBGridEhModel::ControlsDisabled(bool disabled) {
    m_suspended = disabled;
    emit repaintNeeded();
}

int TDBGridEhModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int TDBGridEhModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_grid->Columns()->Count();
}

// The upper bounds are checked against the current counts, because an index made earlier may lie
// beyond rows or columns that have since gone.
bool TDBGridEhModel::Valid(const QModelIndex& index) const {
    return index.isValid() && !m_suspended && index.row() < m_rowCount &&
           index.column() < m_grid->Columns()->Count();
}

QVariant TDBGridEhModel::data(const QModelIndex& index, int role) const {
    if (!Valid(index))
        return {};
    const TColumnEh* column = m_grid->Columns()->Items(index.column());
    switch (role) {
    case Qt::DisplayRole:
        // Check box columns give no text; their value comes only through CheckStateRole.
        return column->Checkboxes() ? QVariant() : QVariant(column->DisplayText(index.row()));
    case Qt::CheckStateRole:
        if (!column->Checkboxes())
            return {};
        return column->Checked(index.row()) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        switch (column->Alignment()) {
        case taRightJustify:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case taCenter:
            return int(Qt::AlignCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return {};
    }
}

QVariant TDBGridEhModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Vertical)
        return section < m_rowCount ? QVariant(section + 1) : QVariant();
    if (section >= m_grid->Columns()->Count())
        return {};
    return m_grid->Columns()->Items(section)->Title()->Caption();
}

Qt::ItemFlags TDBGridEhModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() < m_grid->Columns()->Count() && m_grid->Columns()->Items(index.column())->Checkboxes())
        result |= Qt::ItemIsUserCheckable;
    return result;
}
