/*
 * Connects Qt's application-wide events to the component library. The constructor installs the key
 * dispatcher on qApp and ties focus changes to FocusChanged and the event loop's pause to Idle.
 * Idle walks a registry of action lists that is filled by the lists themselves. Handlers are run
 * through SafeCall, and MayRunHandler and ReportHandlerException are the free functions that judge
 * a sender and pass on an exception, even when no application object exists.
 */
#include "vcl/Application.h"

#include "vcl/ActionList.h"
#include "vcl/Form.h"
#include "vcl/KeyDispatcher.h"
#include "vcl/ModalDriver.h"
#include "vcl/SafeCall.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>
#include <vector>

// Set by the first TApplication made and cleared by that same one, so it is null outside its
// lifetime.
TApplication* Application = nullptr;

namespace {

std::vector<TActionList*>& ActionListRegistry() {
    // A local static is built on first use, so a list can register before any TApplication exists.
    static std::vector<TActionList*> lists;
    return lists;
}

// A list takes part in idle updates while the window it lives in is shown; a list outside any
// window (owned by the application or a data module) always does.
bool InShownWindow(const TActionList* list) {
    for (const QObject* o = list->parent(); o; o = o->parent())
        if (const auto* widget = qobject_cast<const QWidget*>(o))
            return widget->isVisible();
    return true;
}

// The type of a stored exception can only be found by throwing it again; anything not derived from
// std::exception gets a fixed text.
QString ExceptionText(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

// The windowed controls from a widget up to its window, innermost first.
std::vector<TWinControl*> ControlChain(QWidget* widget) {
    std::vector<TWinControl*> chain;
    for (TWinControl* c = FindWinControl(widget); c; c = FindWinControl(c->Widget()->parentWidget())) {
        chain.push_back(c);
        // Stops at the window, so a dialog's chain does not run on into the form that is its
        // parent.
        if (c->Widget()->isWindow())
            break;
    }
    return chain;
}

} // namespace

TApplication::TApplication()
    : TComponent(this, nullptr)
    , m_keys(std::make_unique<TKeyDispatcher>()) {
    // Checked before qApp is used below; a plain QCoreApplication is refused as well.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw EInvalidOperation(QStringLiteral("TApplication needs a QApplication"));
    if (!Application)
        Application = this;
    qApp->installEventFilter(m_keys.get());
    connect(qApp, &QApplication::focusChanged, this, &TApplication::FocusChanged);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TApplication::Idle);
}

TApplication::~TApplication() {
    // Owned components go first, while Application still points here and their destructors can use
    // it, for example to unregister.
    DestroyComponents();
    if (Application == this)
        Application = nullptr;
}

QString TApplication::Title() const {
    return QGuiApplication::applicationDisplayName();
}
void TApplication::SetTitle(const QString& Value) {
    QGuiApplication::setApplicationDisplayName(Value);
}
QString TApplication::ExeName() const {
    return QCoreApplication::applicationFilePath();
}

TForm* TApplication::MainForm() const {
    return m_mainForm;
}
void TApplication::SetMainForm(TForm* Value) {
    m_mainForm = Value;
}

TForm* TApplication::ActiveMDIChild() const {
    TForm* main = MainForm();
    return main ? main->ActiveMDIChild() : nullptr;
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Idle() {
    // A handler that runs its own event loop can bring the loop to a pause again; the flag keeps
    // that from starting a nested round.
    if (m_idling)
        return;
    m_idling = true;
    // Handlers may create or destroy lists, so the round walks a copy whose pointers turn null
    // when a list goes. Lists added meanwhile wait for the next round.
    const std::vector<QPointer<TActionList>> lists(ActionListRegistry().begin(), ActionListRegistry().end());
    for (const QPointer<TActionList>& list : lists)
        if (list && InShownWindow(list))
            SafeCall(list, [&list] { list->UpdateActions(); });
    m_idling = false;
}

void TApplication::HandleException(TObject* Sender, std::exception_ptr Exception) {
    const QString message = ExceptionText(Exception);
    // An exception thrown by OnException itself is only logged, so it neither comes back to the
    // same handler nor escapes to the caller.
    if (OnException) {
        try {
            OnException(Sender, message);
        } catch (...) {
            qCritical("%s", qPrintable(ExceptionText(std::current_exception())));
        }
        return;
    }
    qCritical("%s", qPrintable(message));
    if (!InstalledModalDriver())
        QMessageBox::critical(QApplication::activeWindow(), Title(), message);
}

// Refuses a sender that is no component or is already being destroyed, since a handler could then
// reach a half-destroyed object.
bool MayRunHandler(const TObject* Sender) {
    const TComponent* component = TComponent::Of(Sender);
    return component && !component->Destroying();
}

void ReportHandlerException(TObject* Sender, std::exception_ptr Exception) {
    if (Application)
        Application->HandleException(Sender, Exception);
    else
        qCritical("%s", qPrintable(ExceptionText(Exception)));
}

void TApplication::Terminate() {
    // The flag stays set, so a loop around ProcessMessages can test Terminated() to know when to
    // stop.
    m_terminated = true;
    QCoreApplication::quit();
}

void TApplication::RegisterActionList(TActionList* List) {
    ActionListRegistry().push_back(List);
}

void TApplication::UnregisterActionList(TActionList* List) {
    auto& lists = ActionListRegistry();
    lists.erase(std::remove(lists.begin(), lists.end(), List), lists.end());
}

// Controls the focus leaves get OnExit innermost first, controls it enters OnEnter outermost
// first; containers holding both the old and the new control get neither.
void TApplication::FocusChanged(QWidget* old, QWidget* now) {
    std::vector<TWinControl*> left = ControlChain(old);
    std::vector<TWinControl*> entered = ControlChain(now);
    // The chains end with the outermost control, so shared containers are dropped from the back.
    // Moving from an edit in panel A to one in panel B of the same form drops the form only: the
    // edit and A are left, then B and its edit are entered.
    while (!left.empty() && !entered.empty() && left.back() == entered.back()) {
        left.pop_back();
        entered.pop_back();
    }
    // Handlers may delete controls that are still waiting for their turn, so the chains are turned
    // into guarded pointers before the first handler runs.
    std::vector<QPointer<QObject>> exits, enters;
    for (TWinControl* c : left)
        exits.emplace_back(c->Widget());
    for (auto it = entered.rbegin(); it != entered.rend(); ++it)
        enters.emplace_back((*it)->Widget());
    // Exits are finished before any control is entered.
    for (const QPointer<QObject>& o : exits)
        if (auto* c = dynamic_cast<TWinControl*>(o.data()); c && c->OnExit)
            SafeCall(o, [&] { c->OnExit(o); });
    for (const QPointer<QObject>& o : enters)
        if (auto* c = dynamic_cast<TWinControl*>(o.data()); c && c->OnEnter)
            SafeCall(o, [&] { c->OnEnter(o); });
}
