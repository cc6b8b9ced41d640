#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;

namespace host {

class AppHostServices;

// 历史: the audit trail of one setting, read from the service: when, who, what was done and
// whether it was done or refused. The main window shows the setting selected in 待办事项.
class HistoryPanel : public QWidget {
    Q_OBJECT

public:
    explicit HistoryPanel(AppHostServices& services, QWidget* parent = nullptr);

    // Reads the history of a setting; a failure shows the service's reason instead.
    void showSetting(qint64 bh, int ztbh);
    // Shows no setting.
    void clear();

    QTreeWidget* list() const { return m_list; }
    QLabel* summary() const { return m_summary; }

private:
    AppHostServices& m_services;
    QLabel* m_summary = nullptr;
    QTreeWidget* m_list = nullptr;
};

} // namespace host
