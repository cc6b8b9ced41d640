/*
 * Relays a data set's signals to the controls that follow this source and runs OnDataChange beside
 * them. Changing the data set or the enabled state takes the old connections down, stores the new
 * value, connects to LinkedDataSet() if there is one, and then sends dataSetReplaced so that
 * controls read anew.
 */
#include "dataset/DataSource.h"

#include "dataset/ADODataSet.h"

TDataSource::TDataSource(QObject* AOwner)
    : QObject(AOwner) {}

TDataSource::~TDataSource() {
    disconnectDataSet();
}

void TDataSource::SetDataSet(TADODataSet* value) {
    if (value == m_dataSet)
        return;
    disconnectDataSet();
    m_dataSet = value;
    connectDataSet();
    emit dataSetReplaced();
}

void TDataSource::SetEnabled(bool value) {
    if (value == m_enabled)
        return;
    disconnectDataSet();
    m_enabled = value;
    connectDataSet();
    emit dataSetReplaced();
}

void TDataSource::connectDataSet() {
    TADODataSet* dataSet = LinkedDataSet();
    if (!dataSet)
        return;
    // Qt calls slots in the order of connection, so controls get the relayed signal before
    // OnDataChange runs. A delete runs OnDataChange twice, for rowDeleted and for the
    // currentChanged after it.
    m_connections = {
        connect(dataSet, &TADODataSet::activeChanged, this, &TDataSource::activeChanged),
        connect(dataSet, &TADODataSet::rowsReset, this, &TDataSource::rowsReset),
        connect(dataSet, &TADODataSet::rowAboutToBeDeleted, this, &TDataSource::rowAboutToBeDeleted),
        connect(dataSet, &TADODataSet::rowDeleted, this, &TDataSource::rowDeleted),
        connect(dataSet, &TADODataSet::currentChanged, this, &TDataSource::currentChanged),
        connect(dataSet, &TADODataSet::controlsDisabledChanged, this, &TDataSource::controlsDisabledChanged),
        connect(dataSet, &TADODataSet::layoutChanged, this, &TDataSource::layoutChanged),
        connect(dataSet, &TADODataSet::rowsReset, this, &TDataSource::dataChanged),
        connect(dataSet, &TADODataSet::rowDeleted, this, &TDataSource::dataChanged),
        connect(dataSet, &TADODataSet::currentChanged, this, &TDataSource::dataChanged),
        // A data set destroyed under the source: the controls show nothing from then on.
        connect(dataSet, &QObject::destroyed, this,
                [this] {
                    // The QPointer is already null when destroyed is sent, so controls that react
                    // see no data set. The handles are just dropped, as the connections end with
                    // their sender.
                    m_connections.clear();
                    emit dataSetReplaced();
                }),
    };
}

void TDataSource::disconnectDataSet() {
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void TDataSource::dataChanged() {
    if (OnDataChange)
        OnDataChange(this, nullptr);
}
