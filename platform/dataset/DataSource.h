#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class TADODataSet;
class TField;

// Links data-aware controls (grids) to a data set. It relays the data set's notifications while it
// is Enabled and its data set is set; a disabled source or one without a data set shows no rows.
//
// Signals for controls (see TADODataSet for their meaning):
//   dataSetReplaced()  the source shows another data set, or none, or was enabled or disabled:
//                      drop everything read from the old one (fields included) and read anew.
//   activeChanged, rowsReset, rowAboutToBeDeleted, rowDeleted, currentChanged,
//   controlsDisabledChanged, layoutChanged: relayed as the data set sends them.
// OnDataChange runs after rows were reset or deleted and after the current row moved, with no field
// (the whole row may have changed).
class TDataSource : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)

public:
    using TDataChangeEvent = std::function<void(TDataSource* Sender, TField* Field)>;

    explicit TDataSource(QObject* AOwner = nullptr);
    ~TDataSource() override;

    TADODataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(TADODataSet* value);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    // The data set the controls follow: set, enabled; nullptr otherwise.
    TADODataSet* LinkedDataSet() const { return m_enabled ? m_dataSet.data() : nullptr; }

    TDataChangeEvent OnDataChange;

signals:
    void dataSetReplaced();
    void activeChanged(bool active);
    void rowsReset();
    void rowAboutToBeDeleted(qint64 position);
    void rowDeleted(qint64 position);
    void currentChanged(qint64 previous, qint64 current);
    void controlsDisabledChanged(bool disabled);
    void layoutChanged();

private:
    void connectDataSet();
    void disconnectDataSet();
    void dataChanged();

    QPointer<TADODataSet> m_dataSet;
    bool m_enabled = true;
    QList<QMetaObject::Connection> m_connections;
};
