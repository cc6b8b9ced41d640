#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace host {

class AppHostServices;

// 待办事项: the pending settings the signed-in operator may verify, read from the service. A
// double click (or Enter) opens the setting's verify dialog; after an OK the list is read again.
class PendingTaskPanel : public QWidget {
    Q_OBJECT

public:
    // Opens the verify dialog of one setting; true when the operator confirmed.
    using Verifier = std::function<bool(qint64 bh, int ztbh)>;

    explicit PendingTaskPanel(AppHostServices& services, QWidget* parent = nullptr);

    // Without a verifier (the module has no dbsx) the list is shown but opens nothing.
    void setVerifier(Verifier verifier) { m_verifier = std::move(verifier); }
    // Reads the list again.
    void refresh();
    // Opens the verify dialog of a row, as a double click does.
    void openTask(int row);

    QTreeWidget* list() const { return m_list; }
    QLabel* summary() const { return m_summary; }

signals:
    // The operator selected another task (also when the list is read again).
    void taskSelected(qint64 bh, int ztbh);
    // No task is selected any more.
    void selectionCleared();

private:
    void emitSelection(const QTreeWidgetItem* item);

    AppHostServices& m_services;
    Verifier m_verifier;
    QLabel* m_summary = nullptr;
    QPushButton* m_refresh = nullptr;
    QTreeWidget* m_list = nullptr;
};

} // namespace host
