/*
 * Joins the pending tasks, their history and the module's windows in one frame around an MDI form,
 * and decides when those windows go. The constructor builds the docks before the menus, and
 * showSignedIn fills in the operator's data once a sign-in has succeeded. Windows opened from the
 * business menu pass through showChild, which ties closing to freeing. Switching the operator and
 * closing the host both go through closeChildren and stop when a window refuses, while the
 * destructor deletes the children without asking. The connection, the services and the module are
 * only referenced and must outlive the window.
 */
#include "app/MainWindow.h"

#include "app/AppHostServices.h"
#include "app/HistoryPanel.h"
#include "app/PendingTaskPanel.h"
#include "app/ServiceConnection.h"
#include "app/SettingsListPage.h"
#include "app/SignInDialog.h"
#include "app/YhckjxModule.h"
#include "qvLib/qvMsgBox.h"
#include "qvSkin/HostLook.h"
#include "vcl/Application.h"
#include "vcl/Form.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <memory>

namespace host {

namespace {

const QString kTitle = QStringLiteral("基金会计核算系统");

QString operatorName(AppHostServices& services, int operatorId) {
    // The dictionary's codes are text, so the number is compared in its decimal form; an operator
    // who is not listed gives an empty name.
    for (const IHostServices::DictionaryEntry& entry : services.Dictionary(QStringLiteral("用户列表")))
        if (entry.code == QString::number(operatorId))
            return entry.text;
    return {};
}

} // namespace

MainWindow::MainWindow(ServiceConnection& connection, AppHostServices& services, const YhckjxModule* module)
    : m_connection(connection)
    , m_services(services)
    , m_module(module) {
    setWindowTitle(kTitle);
    setWindowIcon(hostlook::icon());
    resize(1200, 800);
    m_workspace = new TForm(nullptr);
    m_workspace->SetFormStyle(fsMDIForm);
    setCentralWidget(m_workspace);
    Application->SetMainForm(m_workspace);
    m_mdi = m_workspace->ClientArea();

    // Comes before buildMenus, which puts the docks' own actions into the window menu. m_mdi has
    // to be set by then too, since the cascade and tile actions connect to it.
    buildDocks();

    m_operatorLabel = new QLabel;
    m_databaseLabel = new QLabel;
    m_dateLabel = new QLabel;
    statusBar()->addWidget(m_operatorLabel);
    statusBar()->addWidget(m_databaseLabel, 1);
    statusBar()->addPermanentWidget(m_dateLabel);
    buildMenus();
}

MainWindow::~MainWindow() {
    // The module's windows run the module's code: they go before the module is unloaded.
    freeChildren();
}

void MainWindow::buildDocks() {
    const auto makeDock = [this](const QString& title, const QString& name, QWidget* panel) {
        auto* dock = new QDockWidget(title);
        dock->setObjectName(name);
        dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
        dock->setWidget(panel);
        return dock;
    };
    m_pending = new PendingTaskPanel(m_services);
    // Without this the panel still lists the tasks. The lambda keeps a copy of the module pointer,
    // so the module has to live as long as the panel can open a task.
    if (m_module && m_module->hasVerification())
        m_pending->setVerifier(
            [module = m_module](qint64 bh, int ztbh) { return module->verifySetting(bh, ztbh); });
    m_history = new HistoryPanel(m_services);
    // The history follows the pending list through these two signals alone; neither panel knows
    // the other.
    connect(m_pending, &PendingTaskPanel::taskSelected, m_history, &HistoryPanel::showSetting);
    connect(m_pending, &PendingTaskPanel::selectionCleared, m_history, &HistoryPanel::clear);
    m_pendingDock = makeDock(QStringLiteral("待办事项"), QStringLiteral("PendingTasks"), m_pending);
    m_historyDock = makeDock(QStringLiteral("历史"), QStringLiteral("History"), m_history);
    addDockWidget(Qt::BottomDockWidgetArea, m_pendingDock);
    // Splitting needs the first dock to be in place already, so addDockWidget comes first. The
    // sizes then give the row a height of 220 and share its width 700 to 500.
    splitDockWidget(m_pendingDock, m_historyDock, Qt::Horizontal);
    resizeDocks({m_pendingDock}, {220}, Qt::Vertical);
    resizeDocks({m_pendingDock, m_historyDock}, {700, 500}, Qt::Horizontal);
}

void MainWindow::buildMenus() {
    QMenu* system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    m_switchOperator =
        system->addAction(QStringLiteral("切换操作员(&O)..."), this, &MainWindow::switchOperator);
    system->addSeparator();
    m_exit = system->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);

    QMenu* business = menuBar()->addMenu(QStringLiteral("业务(&B)"));
    if (m_module && m_module->hasSettingsWindow())
        m_settings = business->addAction(QStringLiteral("银行存款计息设置(&S)"), this,
                                         &MainWindow::openSettingsWindow);
    if (m_module && m_module->hasSettingsList())
        m_list =
            business->addAction(QStringLiteral("银行存款计息列表(&L)"), this, &MainWindow::openSettingsList);
    // With no module, or one that exports neither window, nothing was added above and the menu is
    // greyed out. m_settings and m_list then stay null.
    business->setEnabled(!business->isEmpty());

    QMenu* window = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
    m_cascade = window->addAction(QStringLiteral("层叠(&C)"), m_mdi, &QMdiArea::cascadeSubWindows);
    m_tile = window->addAction(QStringLiteral("平铺(&T)"), m_mdi, &QMdiArea::tileSubWindows);
    window->addSeparator();
    window->addAction(m_pendingDock->toggleViewAction());
    m_pendingDock->toggleViewAction()->setText(QStringLiteral("待办事项(&P)"));
    window->addAction(m_historyDock->toggleViewAction());
    m_historyDock->toggleViewAction()->setText(QStringLiteral("历史(&H)"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    m_about = help->addAction(QStringLiteral("关于(&A)..."), this, &MainWindow::showAbout);
}

void MainWindow::showSignedIn() {
    // The operator is read from the connection, so this must follow a successful sign-in.
    const int operatorId = m_connection.operatorId();
    const QString name = operatorName(m_services, operatorId);
    m_operatorLabel->setText(QStringLiteral("操作员：%1 %2").arg(operatorId).arg(name));
    m_databaseLabel->setText(QStringLiteral("数据库：%1").arg(m_connection.databaseName()));
    m_dateLabel->setText(QStringLiteral("数据库日期：%1")
                             .arg(m_services.DatabaseDate().date().toString(QStringLiteral("yyyy-MM-dd"))));
    // An operator without a name in the dictionary is shown by number, so the title of operator
    // 1001 then ends in "- 1001".
    setWindowTitle(
        QStringLiteral("%1 - %2").arg(kTitle, name.isEmpty() ? QString::number(operatorId) : name));
    m_pending->refresh();
}

QList<TForm*> MainWindow::childForms() const {
    QList<TForm*> forms;
    // Creation order is asked for because another order, such as stacking, would change as windows
    // are activated. Subwindows that hold no TForm are skipped.
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* form = dynamic_cast<TForm*>(sub->widget()))
            forms.append(form);
    return forms;
}

TForm* MainWindow::findChild(const QString& className) const {
    // Compares the exact class name, with its namespace where it has one; an object of a derived
    // class does not match. Going by name lets the module's window be found without its type being
    // known here.
    for (TForm* form : childForms())
        if (QString::fromLatin1(form->metaObject()->className()) == className)
            return form;
    return nullptr;
}

void MainWindow::showChild(TForm* form) {
    form->SetFormStyle(fsMDIChild);
    // The host decides the life of the windows it shows: closing one frees it.
    const TCloseEvent moduleOnClose = form->OnClose;
    // The form's own handler runs first, so it can still refuse with caNone. Whatever other action
    // it chooses becomes caFree, as a form that was merely hidden would stay in memory and be
    // found again by findChild.
    form->OnClose = [moduleOnClose](TObject* sender, TCloseAction& action) {
        if (moduleOnClose)
            moduleOnClose(sender, action);
        if (action != caNone)
            action = caFree;
    };
    form->SetVisible(true);
    // The form's parent is a subwindow only once it has been placed in the MDI area; otherwise
    // there is nothing to maximize or activate.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        sub->setWindowIcon(hostlook::icon());
        sub->showMaximized();
        m_mdi->setActiveSubWindow(sub);
    }
}

void MainWindow::openSettingsWindow() {
    // One settings window at a time: a second request brings the open one forward. The code below
    // uses m_module unchecked, so this may be called only with a loaded module, as the menu
    // ensures.
    if (TForm* open = findChild(QStringLiteral("TFrmYhckjxSet"))) {
        m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open->parentWidget()));
        return;
    }
    // The module may return null, and then nothing is shown.
    if (TForm* form = m_module->createSettingsWindow())
        showChild(form);
}

void MainWindow::openSettingsList() {
    if (TForm* open = findChild(QStringLiteral("host::SettingsListPage"))) {
        m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open->parentWidget()));
        return;
    }
    showChild(new SettingsListPage(*m_module, m_services));
}

bool MainWindow::closeChildren() {
    // childForms returns a list of its own, so closing forms does not disturb the loop.
    for (TForm* form : childForms()) {
        form->Close();
        // A form that is still visible after Close has refused. Those before it stay closed: if
        // the second of three refuses, the first is gone and the other two remain open.
        if (form->Visible())
            return false;
    }
    // Closed forms are freed once their close has been handled; free them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

void MainWindow::freeChildren() {
    // Deletes directly instead of calling Close, so no form can refuse. Sending the deferred
    // deletes afterwards also frees forms that were closed but not yet destroyed.
    for (TForm* form : childForms())
        delete form;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void MainWindow::switchOperator() {
    // The windows go before the dialog appears, so none carries over to another operator.
    // Cancelling the dialog keeps the operator but does not bring the windows back.
    if (!closeChildren())
        return;
    const auto dialog = std::make_unique<SignInDialog>(m_connection);
    if (dialog->run())
        showSignedIn();
}

void MainWindow::showAbout() {
    qvMsgBox(
        QStringLiteral("基金会计核算系统（参考主机）\n\n"
                       "业务模块：银行存款计息设置（%1）\n"
                       "数据库：%2")
            .arg(m_module ? QStringLiteral("已加载") : QStringLiteral("未加载"), m_connection.databaseName()),
        QStringLiteral("关于"), MB_ICONINFORMATION);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // One child that refuses to close keeps the whole host open.
    if (closeChildren())
        event->accept();
    else
        event->ignore();
}

} // namespace host
