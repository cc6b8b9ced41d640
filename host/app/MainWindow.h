#pragma once

#include <QMainWindow>
#include <QPointer>

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class TForm;

namespace host {

class AppHostServices;
class HistoryPanel;
class PendingTaskPanel;
class ServiceConnection;
class YhckjxModule;

// The host's main window: the menus 系统, 业务, 窗口 and 帮助, the pending-task list and beside it
// the history of the selected task as docks, a
// status bar with the operator, the database and the database date, and in the middle the
// application's MDI main form, where the module's windows and the host's pages are MDI children
// (so the module finds the active one through the application object, as it expects). The
// business menu offers what the loaded module exports.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(ServiceConnection& connection, AppHostServices& services, const YhckjxModule* module);
    ~MainWindow() override;

    // After a sign-in: the status bar and the pending tasks of the operator.
    void showSignedIn();

    // The menu commands (tests trigger them as an operator picks them).
    QAction* switchOperatorAction() const { return m_switchOperator; }
    QAction* exitAction() const { return m_exit; }
    QAction* settingsAction() const { return m_settings; } // nullptr without Show_YHCKJX
    QAction* listAction() const { return m_list; }         // nullptr without SHOW_YHCKJXSZ
    QAction* cascadeAction() const { return m_cascade; }
    QAction* tileAction() const { return m_tile; }
    QAction* aboutAction() const { return m_about; }

    TForm* workspace() const { return m_workspace; }
    QMdiArea* mdiArea() const { return m_mdi; }
    PendingTaskPanel* pendingTasks() const { return m_pending; }
    HistoryPanel* history() const { return m_history; }
    QLabel* operatorLabel() const { return m_operatorLabel; }
    QLabel* databaseLabel() const { return m_databaseLabel; }
    QLabel* dateLabel() const { return m_dateLabel; }

    // The forms shown as MDI children, in the order they were opened.
    QList<TForm*> childForms() const;

    void openSettingsWindow();
    void openSettingsList();
    // Closes every child and signs in again; the operator stays when the sign-in is cancelled.
    void switchOperator();
    void showAbout();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildDocks();
    // Shows a form as an MDI child that is freed when it closes.
    void showChild(TForm* form);
    // Closes every child; false when one refused.
    bool closeChildren();
    void freeChildren();
    TForm* findChild(const QString& className) const;

    ServiceConnection& m_connection;
    AppHostServices& m_services;
    const YhckjxModule* m_module;
    TForm* m_workspace = nullptr;
    QMdiArea* m_mdi = nullptr;
    QDockWidget* m_pendingDock = nullptr;
    PendingTaskPanel* m_pending = nullptr;
    QDockWidget* m_historyDock = nullptr;
    HistoryPanel* m_history = nullptr;
    QLabel* m_operatorLabel = nullptr;
    QLabel* m_databaseLabel = nullptr;
    QLabel* m_dateLabel = nullptr;
    QAction* m_switchOperator = nullptr;
    QAction* m_exit = nullptr;
    QAction* m_settings = nullptr;
    QAction* m_list = nullptr;
    QAction* m_cascade = nullptr;
    QAction* m_tile = nullptr;
    QAction* m_about = nullptr;
};

} // namespace host
