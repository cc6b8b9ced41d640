/*
 * Gives a Qt widget the life cycle of a form: creation, showing, modal running, closing and
 * freeing, along with focus moves, dialog keys and shortcut order. SetVisible shows the widget,
 * and the show event leads to Shown, which does the remaining work in a fixed order. While the
 * form is modal, setting a result queues CheckModalEnd; CloseModal then asks the handlers and
 * EndModal leaves the loop, with m_modalEnded and m_freeAfterModal carrying the outcome back to
 * ShowModal. An MDI child sits inside a QMdiSubWindow, so showing, hiding, minimising and freeing
 * must act on that wrapper too.
 */
#include "vcl/Form.h"

#include "vcl/ActionList.h"
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/ModalDriver.h"
#include "vcl/SafeCall.h"
#include "vcl/Screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace {

// The client area of an MDI main form fills what its aligned bars leave free.
class TMdiClient : public QMdiArea, public TWinControl {
public:
    explicit TMdiClient(QWidget* form)
        : QMdiArea(form)
        , TWinControl(this, nullptr) {
        SetAlign(alClient);
    }
};

// The wrapper becomes the form's parent in PlaceAsMdiChild, so this is nullptr for a top-level
// form and for an MDI child that has not been shown yet.
QMdiSubWindow* SubWindowOf(const QWidget* form) {
    return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

// A 400x300 window in a 1920x1080 area at (0, 0) lands at (760, 390). A window larger than the
// area gets a negative offset and sticks out equally on both sides.
QRect CenteredIn(const QRect& area, QSize size) {
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

// Without a screen the result is a null rectangle, which ApplyPosition recognises as invalid and
// leaves the form where it is.
QRect ScreenArea(const QWidget* near) {
    QScreen* screen = near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Where a widget lies on the screen: its frame for a window, its rectangle for a form embedded in
// another window (an MDI main form inside the host's main window).
QRect ScreenRect(const QWidget* widget) {
    return widget->isWindow() ? widget->frameGeometry()
                              : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// A form to centre on, when it is shown and is not the form itself.
const QWidget* ShownForm(const TComponent* candidate, const QWidget* self) {
    const auto* form = candidate ? dynamic_cast<const TForm*>(candidate) : nullptr;
    return form && form != self && form->isVisible() ? form : nullptr;
}

} // namespace

// The widget starts without a parent even when there is an owner: AOwner goes to the TWinControl
// part, and the form remains a window of its own.
TForm::TForm(QObject* AOwner)
    : QWidget(nullptr)
    , TWinControl(this, AOwner, clBtnFace) {
    TScreen::AddForm(this);
}

TForm::~TForm() {
    // Runs first, while the TForm part still exists; the base destructors would otherwise delete
    // the child widgets after it has gone.
    DestroyComponents();
    TScreen::RemoveForm(this);
    if (Application && Application->MainForm() == this)
        Application->SetMainForm(nullptr);
    // The wrapper does not delete itself on close, so the form takes it along.
    if (QMdiSubWindow* sub = SubWindowOf(this))
        sub->deleteLater();
}

void TForm::AfterConstruction() {
    if (m_created)
        return;
    // Set before the handler runs, so an OnCreate that shows the form does not start itself again
    // through Shown.
    m_created = true;
    if (OnCreate)
        OnCreate(this);
}

QString TForm::Caption() const {
    return windowTitle();
}
void TForm::SetCaption(const QString& Value) {
    setWindowTitle(Value);
}

bool TForm::Visible() const {
    return isVisible();
}

void TForm::SetVisible(bool Value) {
    if (Value) {
        if (m_formStyle == fsMDIChild)
            PlaceAsMdiChild();
        if (QMdiSubWindow* sub = SubWindowOf(this))
            sub->show();
        // The show handlers run here, outside Qt's event delivery, so that what they raise
        // reaches the caller of Show or ShowModal.
        m_showing = true;
        // A form that is already visible gets no new show event, so its show handlers do not run
        // twice.
        show();
        m_showing = false;
        // The flag is cleared before Shown, so a handler that throws leaves no pending show
        // behind.
        if (std::exchange(m_showPending, false))
            Shown();
        return;
    }
    if (QMdiSubWindow* sub = SubWindowOf(this))
        sub->hide();
    hide();
}

// An MDI child is never fixed, whatever its border style, because its size follows the sub-window.
bool TForm::IsFixedSize() const {
    return m_formStyle != fsMDIChild && (m_borderStyle == bsDialog || m_borderStyle == bsSingle ||
                                         m_borderStyle == bsToolWindow || m_borderStyle == bsNone);
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // A shown fixed-size form has equal minimum and maximum sizes, and Qt would clamp a new size
    // to them: 300x200 could not become 400x250. The limits are lifted for the move and set again
    // at the new size.
    if (IsFixedSize() && isVisible()) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (IsFixedSize() && isVisible())
        setFixedSize(size());
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
    if (m_borderStyle == Value)
        return;
    m_borderStyle = Value;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle Value) {
    if (m_formStyle == Value)
        return;
    m_formStyle = Value;
    // Made once: switching away from fsMDIForm and back finds the same client area.
    if (m_formStyle == fsMDIForm && !m_clientArea)
        m_clientArea = new TMdiClient(this);
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
    // Window flags would pull a placed MDI child out of its sub-window and make it a separate
    // window.
    if (SubWindowOf(this))
        return;
    Qt::WindowFlags flags;
    switch (m_borderStyle) {
    case bsNone:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case bsDialog:
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool;
        break;
    default:
        flags = Qt::Window;
        break;
    }
    if (m_formStyle == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // setWindowFlags hides the widget, so visibility is noted beforehand and restored. That show()
    // passes through showEvent and therefore runs Shown, with OnShow, once more.
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown)
        show();
}

void TForm::PlaceAsMdiChild() {
    if (SubWindowOf(this))
        return;
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (!main || !main->ClientArea())
        throw EInvalidOperation(QStringLiteral("Cannot create form. No MDI forms are currently active"));
    // Read before addSubWindow, which may resize the form.
    const QSize designed = size();
    QMdiSubWindow* sub = main->ClientArea()->addSubWindow(this);
    // addSubWindow turns this attribute on. Off, closing the sub-window leaves the form alive and
    // OnClose decides what becomes of it.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // The child keeps its designed size: a form has no size hint, so the sub-window would shrink
    // it to nothing, and its aligned bars with it. The sub-window takes that size and its frame.
    const QMargins frame =
        sub->contentsMargins() + (sub->layout() ? sub->layout()->contentsMargins() : QMargins());
    // With margins adding up to 8 across and 30 down, a 400x300 form gets a 408x330 sub-window.
    sub->resize(designed.grownBy(frame));
    MarkTabOrderChanged(this);
}

QMdiArea* TForm::ClientArea() const {
    return m_clientArea;
}

TForm* TForm::ActiveMDIChild() const {
    if (!m_clientArea)
        return nullptr;
    // The current sub-window, unlike the active one, is still reported while the main window
    // itself is inactive.
    QMdiSubWindow* sub = m_clientArea->currentSubWindow();
    return sub ? dynamic_cast<TForm*>(sub->widget()) : nullptr;
}

int TForm::MDIChildCount() const {
    return m_clientArea ? static_cast<int>(m_clientArea->subWindowList().size()) : 0;
}

TForm* TForm::MDIChildren(int Index) const {
    // Qt lists sub-windows in creation order by default, so an index does not shift when another
    // child is activated. Without a client area the list is empty and every index raises.
    const QList<QMdiSubWindow*> subs = m_clientArea ? m_clientArea->subWindowList() : QList<QMdiSubWindow*>();
    if (Index < 0 || Index >= subs.size())
        throw EComponentError(QStringLiteral("MDI child index out of bounds (%1)").arg(Index));
    return dynamic_cast<TForm*>(subs[Index]->widget());
}

// Falls back step by step: the owner form, then the main form, then the screen. A candidate that
// is hidden or is this form is passed over; positions not listed here keep the designed place.
void TForm::ApplyPosition() {
    if (SubWindowOf(this))
        return;
    const QWidget* around = nullptr;
    switch (m_position) {
    case poOwnerFormCenter:
        around = ShownForm(Owner(), this);
        [[fallthrough]];
    case poMainFormCenter:
        if (!around)
            around = ShownForm(Application ? Application->MainForm() : nullptr, this);
        [[fallthrough]];
    case poScreenCenter:
    case poDesktopCenter: {
        const QRect area = around ? ScreenRect(around) : ScreenArea(this);
        if (area.isValid())
            move(CenteredIn(area, frameGeometry().size()).topLeft());
        break;
    }
    default:
        break;
    }
}

void TForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored, and do not count as showing the form.
    if (event->spontaneous())
        return;
    // SetVisible runs Shown itself once show() has returned. A show from elsewhere, such as the
    // one in ApplyWindowFlags, runs it here.
    if (m_showing)
        m_showPending = true;
    else
        SafeCall(this, [this] { Shown(); });
}

// The order matters: OnCreate may still change size and position, so placing and pinning the size
// come after it, and OnShow comes last to find the form placed and its focus set.
void TForm::Shown() {
    AfterConstruction();
    ApplyPosition();
    if (IsFixedSize())
        setFixedSize(size());
    UpdateFocusChain(window());
    // The request is dropped after one try, even when the control cannot take the focus.
    if (m_pendingActive) {
        if (TWinControl* control = FindWinControl(m_pendingActive); control && control->CanFocus())
            control->SetFocus();
        m_pendingActive.clear();
    }
    if (OnShow)
        OnShow(this);
}

void TForm::SetModalResult(TModalResult Value) {
    m_modalResult = Value;
    // Each call queues its own check. Of two results set in one handler, the first check acts on
    // the latest value and, if it ends the dialog, the second finds m_modalEnded set and returns.
    if (m_modal && Value != mrNone)
        QMetaObject::invokeMethod(
            this, [this] { SafeCall(this, [this] { CheckModalEnd(); }); }, Qt::QueuedConnection);
}

namespace {

// Leaves the modal state on every path, exceptions from handlers included.
class ModalScope {
public:
    ModalScope(TForm& form, bool& modal)
        : m_form(form)
        , m_modal(modal)
        , m_cursor(Screen->Cursor())
        , m_modality(form.windowModality()) {
        m_modal = true;
        Screen->SetCursor(crDefault); // a wait cursor of the caller must not cover the dialog
    }
    // Hides the form before restoring its modality, since Qt applies a changed modality only when
    // the window is next shown.
    ~ModalScope() {
        m_form.SetVisible(false);
        m_form.setWindowModality(m_modality);
        m_modal = false;
        Screen->SetCursor(m_cursor);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    TForm& m_form;
    bool& m_modal;
    TCursor m_cursor;
    Qt::WindowModality m_modality;
};

} // namespace

TModalResult TForm::ShowModal() {
    if (m_modal || isVisible() || !Enabled() || m_formStyle == fsMDIChild)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    // Comes before the resets below, so a ModalResult set by OnCreate does not close the dialog at
    // once.
    AfterConstruction();
    m_modalEnded = false;
    m_freeAfterModal = false;
    m_modalResult = mrNone;
    {
        ModalScope scope(*this, m_modal);
        if (ModalDriver* driver = InstalledModalDriver()) {
            SetVisible(true);
            driver->Run(*this);
            // Checked directly, because the queued check needs an event loop that may not have
            // run. If a handler refuses, the result goes back to mrNone and ShowModal returns
            // that.
            CheckModalEnd();
        } else {
            setWindowModality(Qt::ApplicationModal);
            // Asked before the form is shown, while the active window is still the caller's.
            StayAbove(QApplication::activeWindow());
            SetVisible(true);
            QEventLoop loop;
            m_modalLoop = &loop;
            // An OnShow handler that processes events can end the dialog before the loop starts.
            // EndModal then had no loop to exit, and exec would wait for an exit that never comes.
            if (!m_modalEnded)
                loop.exec(QEventLoop::DialogExec);
            m_modalLoop = nullptr;
        }
    }
    // Waits until the scope has restored the form's state. Deletion is deferred, so the result can
    // still be read below.
    if (m_freeAfterModal)
        Release();
    return m_modalResult;
}

void TForm::StayAbove(QWidget* window) {
    if (!window || window == this || SubWindowOf(this))
        return;
    // Forces the native window into being; until then windowHandle() is nullptr.
    winId();
    if (windowHandle() && window->windowHandle())
        windowHandle()->setTransientParent(window->windowHandle());
}

void TForm::CheckModalEnd() {
    if (!m_modal || m_modalEnded || m_modalResult == mrNone)
        return;
    if (CloseModal())
        EndModal();
}

// A refusal by either handler resets the result to mrNone, which keeps the dialog open and lets a
// later result start a new attempt. Any action but caNone closes it, caMinimize included, and
// caFree also frees it.
bool TForm::CloseModal() {
    if (!CloseQuery()) {
        m_modalResult = mrNone;
        return false;
    }
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone) {
        m_modalResult = mrNone;
        return false;
    }
    m_freeAfterModal = action == caFree;
    return true;
}

void TForm::EndModal() {
    m_modalEnded = true;
    SetVisible(false);
    // Null when a driver runs the form, or before the loop has been set up.
    if (m_modalLoop)
        m_modalLoop->exit();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    // The close handlers are not asked here: CloseModal asks them when the queued check runs, so
    // they are called once per attempt.
    if (m_modal) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    // The default action, which OnClose may replace: an MDI child is minimised, not hidden.
    TCloseAction action = m_formStyle == fsMDIChild ? caMinimize : caHide;
    if (OnClose)
        OnClose(this, action);
    switch (action) {
    case caNone:
        return;
    case caHide:
        if (Application && Application->MainForm() == this)
            Application->Terminate();
        SetVisible(false);
        return;
    case caMinimize:
        if (QMdiSubWindow* sub = SubWindowOf(this))
            sub->showMinimized();
        else
            showMinimized();
        return;
    case caFree:
        if (Application && Application->MainForm() == this)
            Application->Terminate();
        Release();
        return;
    }
}

void TForm::Release() {
    if (QMdiSubWindow* sub = SubWindowOf(this))
        sub->hide();
    // Deferred, so a handler of this form that is still running can return.
    deleteLater();
}

void TForm::closeEvent(QCloseEvent* event) {
    // The window system asks to close: the platform's close rules decide, not Qt's.
    event->ignore();
    SafeCall(this, [this] { Close(); });
}

TWinControl* TForm::ActiveControl() const {
    TWinControl* control = FindWinControl(focusWidget());
    // Focus on the form itself counts as no active control.
    return control == this ? nullptr : control;
}

void TForm::SetActiveControl(TWinControl* Value) {
    if (!Value) {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        return;
    }
    // A hidden form remembers the widget until Shown. The QPointer turns null if the control is
    // destroyed in the meantime.
    if (isVisible() || Value->CanFocus())
        Value->SetFocus();
    else
        m_pendingActive = Value->Widget();
}

void TForm::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    UpdateFocusChain(window());
    QWidget* start = CurControl ? CurControl->Widget() : (focusWidget() ? focusWidget() : this);
    QWidget* w = start;
    // Walks the focus chain, which is a ring, at most once round. With A, B and C in it and B
    // unable to take the focus, forward from A gives C; if nothing qualifies, the focus stays. The
    // parent form test skips controls of a form nested inside this one.
    do {
        w = GoForward ? w->nextInFocusChain() : w->previousInFocusChain();
        auto* control = dynamic_cast<TWinControl*>(w);
        if (control && control != this && w != start && isAncestorOf(w) && GetParentForm(w) == this &&
            control->CanFocus() && (!CheckTabStop || control->TabStop())) {
            control->SetFocus();
            return;
        }
    } while (w && w != start);
}

void TForm::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CLOSE:
        Close();
        break;
    case WM_NEXTDLGCTL:
        // A non-zero LParam means that WParam holds a pointer to a live QWidget. Otherwise WParam
        // gives the direction: 0 forward, anything else backward.
        if (Message.LParam != 0) {
            if (TWinControl* control = FindWinControl(reinterpret_cast<QWidget*>(Message.WParam)))
                control->SetFocus();
        } else {
            SelectNext(ActiveControl(), Message.WParam == 0, true);
        }
        break;
    default:
        TWinControl::DefaultHandler(Message);
        break;
    }
}

TButton* TForm::DialogButton(bool cancel) const {
    const QList<TButton*> buttons = findChildren<TButton*>();
    for (TButton* button : buttons) {
        const bool wanted = cancel ? button->Cancel() : button->Default();
        // The search also reaches buttons of MDI children inside a main form; this test leaves
        // those to their own form. The first match wins.
        if (wanted && GetParentForm(button) == this && button->CanFocus())
            return button;
    }
    return nullptr;
}

// Enter and Esc that no control took: the focused or default button, or the cancel button.
void TForm::keyPressEvent(QKeyEvent* event) {
    // The Enter key of the keypad carries KeypadModifier, so it is masked out. Shift+Enter is not
    // plain and goes to QWidget.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    TButton* button = nullptr;
    if (plain && event->key() == Qt::Key_Escape) {
        button = DialogButton(true);
    } else if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        button = dynamic_cast<TButton*>(FindWinControl(focusWidget()));
        if (!button)
            button = DialogButton(false);
    }
    if (!button) {
        QWidget::keyPressEvent(event);
        return;
    }
    SafeCall(button, [button] { button->Click(); });
    event->accept();
}

// Drops lists that were destroyed or moved to another form, then appends new ones by Serial, since
// findChildren follows the object tree. With B known and new lists of serial 7 and 3, the order
// becomes B, 3, 7.
const std::vector<QPointer<TActionList>>& TForm::SyncActionLists() {
    auto belongsHere = [this](const TActionList* list) { return GetParentForm(list) == this; };
    m_actionLists.erase(
        std::remove_if(m_actionLists.begin(), m_actionLists.end(),
                       [&](const QPointer<TActionList>& list) { return !list || !belongsHere(list); }),
        m_actionLists.end());
    std::vector<TActionList*> found;
    for (TActionList* list : findChildren<TActionList*>())
        if (belongsHere(list) &&
            std::find(m_actionLists.begin(), m_actionLists.end(), list) == m_actionLists.end())
            found.push_back(list);
    std::sort(found.begin(), found.end(),
              [](const TActionList* a, const TActionList* b) { return a->Serial() < b->Serial(); });
    m_actionLists.insert(m_actionLists.end(), found.begin(), found.end());
    return m_actionLists;
}

int TForm::ActionListCount() {
    return static_cast<int>(SyncActionLists().size());
}

TActionList* TForm::ActionLists(int Index) {
    const auto& lists = SyncActionLists();
    if (Index < 0 || Index >= static_cast<int>(lists.size()))
        throw EComponentError(QStringLiteral("Action list index out of bounds (%1)").arg(Index));
    return lists[static_cast<std::size_t>(Index)];
}

void TForm::SetActionListIndex(TActionList* List, int Index) {
    SyncActionLists();
    const auto found = std::find(m_actionLists.begin(), m_actionLists.end(), List);
    if (found == m_actionLists.end())
        return;
    m_actionLists.erase(found);
    // Clamped after the removal: moving A in A, B, C to index 5 gives position 2 and the order B,
    // C, A.
    const int position = std::clamp(Index, 0, static_cast<int>(m_actionLists.size()));
    m_actionLists.insert(m_actionLists.begin() + position, List);
}

bool TForm::IsShortCut(TShortCut ShortCut) {
    if (ShortCut == scNone)
        return false;
    // A handler may change the lists; try a snapshot.
    const std::vector<QPointer<TActionList>> lists = SyncActionLists();
    // A list destroyed by an earlier handler reads as null and is skipped.
    for (const QPointer<TActionList>& list : lists)
        if (list && list->IsShortCut(ShortCut))
            return true;
    return false;
}
