#include "Form.h"

#include "ActionList.h"
#include "Application.h"
#include "Button.h"
#include "ModalDriver.h"
#include "SafeCall.h"
#include "Screen.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QApplication>
#include <QWindow>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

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

QMdiSubWindow* SubWindowOf(const QWidget* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); }

QRect CenteredIn(const QRect& area, QSize size) {
    return QRect(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2,
                 size.width(), size.height());
}

QRect ScreenArea(const QWidget* near) {
    QScreen* screen = near && near->screen() ? near->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// A form to centre on, when it is shown and is not the form itself.
const QWidget* ShownForm(const TComponent* candidate, const QWidget* self) {
    const auto* form = candidate ? dynamic_cast<const TForm*>(candidate) : nullptr;
    return form && form != self && form->isVisible() ? form : nullptr;
}

} // namespace

TForm::TForm(QObject* AOwner)
    : QWidget(nullptr)
    , TWinControl(this, AOwner, clBtnFace) {
    TScreen::AddForm(this);
}

TForm::~TForm() {
    DestroyComponents();
    TScreen::RemoveForm(this);
    if (Application && Application->MainForm() == this)
        Application->SetMainForm(nullptr);
    if (QMdiSubWindow* sub = SubWindowOf(this))
        sub->deleteLater();
}

void TForm::AfterConstruction() {
    if (created_)
        return;
    created_ = true;
    if (OnCreate)
        OnCreate(this);
}

QString TForm::Caption() const { return windowTitle(); }
void TForm::SetCaption(const QString& Value) { setWindowTitle(Value); }

bool TForm::Visible() const { return isVisible(); }

void TForm::SetVisible(bool Value) {
    if (Value) {
        if (formStyle_ == fsMDIChild)
            PlaceAsMdiChild();
        if (QMdiSubWindow* sub = SubWindowOf(this))
            sub->show();
        // The show handlers run here, outside Qt's event delivery, so that what they raise
        // reaches the caller of Show or ShowModal.
        showing_ = true;
        show();
        showing_ = false;
        if (std::exchange(showPending_, false))
            Shown();
        return;
    }
    if (QMdiSubWindow* sub = SubWindowOf(this))
        sub->hide();
    hide();
}

bool TForm::IsFixedSize() const {
    return formStyle_ != fsMDIChild && (borderStyle_ == bsDialog || borderStyle_ == bsSingle ||
                                        borderStyle_ == bsToolWindow || borderStyle_ == bsNone);
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (IsFixedSize() && isVisible()) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (IsFixedSize() && isVisible())
        setFixedSize(size());
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle Value) {
    if (formStyle_ == Value)
        return;
    formStyle_ = Value;
    if (formStyle_ == fsMDIForm && !clientArea_)
        clientArea_ = new TMdiClient(this);
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
    if (SubWindowOf(this))
        return;
    Qt::WindowFlags flags;
    switch (borderStyle_) {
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
    if (formStyle_ == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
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
    QMdiSubWindow* sub = main->ClientArea()->addSubWindow(this);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    MarkTabOrderChanged(this);
}

QMdiArea* TForm::ClientArea() const { return clientArea_; }

TForm* TForm::ActiveMDIChild() const {
    if (!clientArea_)
        return nullptr;
    QMdiSubWindow* sub = clientArea_->currentSubWindow();
    return sub ? dynamic_cast<TForm*>(sub->widget()) : nullptr;
}

int TForm::MDIChildCount() const { return clientArea_ ? static_cast<int>(clientArea_->subWindowList().size()) : 0; }

TForm* TForm::MDIChildren(int Index) const {
    const QList<QMdiSubWindow*> subs = clientArea_ ? clientArea_->subWindowList() : QList<QMdiSubWindow*>();
    if (Index < 0 || Index >= subs.size())
        throw EComponentError(QStringLiteral("MDI child index out of bounds (%1)").arg(Index));
    return dynamic_cast<TForm*>(subs[Index]->widget());
}

void TForm::ApplyPosition() {
    if (SubWindowOf(this))
        return;
    const QWidget* around = nullptr;
    switch (position_) {
    case poOwnerFormCenter:
        around = ShownForm(Owner(), this);
        [[fallthrough]];
    case poMainFormCenter:
        if (!around)
            around = ShownForm(Application ? Application->MainForm() : nullptr, this);
        [[fallthrough]];
    case poScreenCenter:
    case poDesktopCenter: {
        const QRect area = around ? around->frameGeometry() : ScreenArea(this);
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
    if (event->spontaneous())
        return;
    if (showing_)
        showPending_ = true;
    else
        SafeCall(this, [this] { Shown(); });
}

void TForm::Shown() {
    AfterConstruction();
    ApplyPosition();
    if (IsFixedSize())
        setFixedSize(size());
    UpdateFocusChain(window());
    if (pendingActive_) {
        if (TWinControl* control = FindWinControl(pendingActive_); control && control->CanFocus())
            control->SetFocus();
        pendingActive_.clear();
    }
    if (OnShow)
        OnShow(this);
}

void TForm::SetModalResult(TModalResult Value) {
    modalResult_ = Value;
    if (modal_ && Value != mrNone)
        QMetaObject::invokeMethod(
            this, [this] { SafeCall(this, [this] { CheckModalEnd(); }); }, Qt::QueuedConnection);
}

namespace {

// Leaves the modal state on every path, exceptions from handlers included.
class ModalScope {
public:
    ModalScope(TForm& form, bool& modal)
        : form_(form)
        , modal_(modal)
        , cursor_(Screen->Cursor())
        , modality_(form.windowModality()) {
        modal_ = true;
        Screen->SetCursor(crDefault); // a wait cursor of the caller must not cover the dialog
    }
    ~ModalScope() {
        form_.SetVisible(false);
        form_.setWindowModality(modality_);
        modal_ = false;
        Screen->SetCursor(cursor_);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    TForm& form_;
    bool& modal_;
    TCursor cursor_;
    Qt::WindowModality modality_;
};

} // namespace

TModalResult TForm::ShowModal() {
    if (modal_ || isVisible() || !Enabled() || formStyle_ == fsMDIChild)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    AfterConstruction();
    modalEnded_ = false;
    freeAfterModal_ = false;
    modalResult_ = mrNone;
    {
        ModalScope scope(*this, modal_);
        if (ModalDriver* driver = InstalledModalDriver()) {
            SetVisible(true);
            driver->Run(*this);
            CheckModalEnd();
        } else {
            setWindowModality(Qt::ApplicationModal);
            StayAbove(QApplication::activeWindow());
            SetVisible(true);
            QEventLoop loop;
            modalLoop_ = &loop;
            if (!modalEnded_)
                loop.exec(QEventLoop::DialogExec);
            modalLoop_ = nullptr;
        }
    }
    if (freeAfterModal_)
        Release();
    return modalResult_;
}

void TForm::StayAbove(QWidget* window) {
    if (!window || window == this || SubWindowOf(this))
        return;
    winId();
    if (windowHandle() && window->windowHandle())
        windowHandle()->setTransientParent(window->windowHandle());
}

void TForm::CheckModalEnd() {
    if (!modal_ || modalEnded_ || modalResult_ == mrNone)
        return;
    if (CloseModal())
        EndModal();
}

bool TForm::CloseModal() {
    if (!CloseQuery()) {
        modalResult_ = mrNone;
        return false;
    }
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone) {
        modalResult_ = mrNone;
        return false;
    }
    freeAfterModal_ = action == caFree;
    return true;
}

void TForm::EndModal() {
    modalEnded_ = true;
    SetVisible(false);
    if (modalLoop_)
        modalLoop_->exit();
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = formStyle_ == fsMDIChild ? caMinimize : caHide;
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
    deleteLater();
}

void TForm::closeEvent(QCloseEvent* event) {
    // The window system asks to close: the platform's close rules decide, not Qt's.
    event->ignore();
    SafeCall(this, [this] { Close(); });
}

TWinControl* TForm::ActiveControl() const {
    TWinControl* control = FindWinControl(focusWidget());
    return control == this ? nullptr : control;
}

void TForm::SetActiveControl(TWinControl* Value) {
    if (!Value) {
        if (QWidget* focused = focusWidget())
            focused->clearFocus();
        return;
    }
    if (isVisible() || Value->CanFocus())
        Value->SetFocus();
    else
        pendingActive_ = Value->Widget();
}

void TForm::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    UpdateFocusChain(window());
    QWidget* start = CurControl ? CurControl->Widget() : (focusWidget() ? focusWidget() : this);
    QWidget* w = start;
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
        if (wanted && GetParentForm(button) == this && button->CanFocus())
            return button;
    }
    return nullptr;
}

// Enter and Esc that no control took: the focused or default button, or the cancel button.
void TForm::keyPressEvent(QKeyEvent* event) {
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

const std::vector<QPointer<TActionList>>& TForm::SyncActionLists() {
    auto belongsHere = [this](const TActionList* list) { return GetParentForm(list) == this; };
    actionLists_.erase(std::remove_if(actionLists_.begin(), actionLists_.end(),
                                      [&](const QPointer<TActionList>& list) { return !list || !belongsHere(list); }),
                       actionLists_.end());
    std::vector<TActionList*> found;
    for (TActionList* list : findChildren<TActionList*>())
        if (belongsHere(list) && std::find(actionLists_.begin(), actionLists_.end(), list) == actionLists_.end())
            found.push_back(list);
    std::sort(found.begin(), found.end(),
              [](const TActionList* a, const TActionList* b) { return a->Serial() < b->Serial(); });
    actionLists_.insert(actionLists_.end(), found.begin(), found.end());
    return actionLists_;
}

int TForm::ActionListCount() { return static_cast<int>(SyncActionLists().size()); }

TActionList* TForm::ActionLists(int Index) {
    const auto& lists = SyncActionLists();
    if (Index < 0 || Index >= static_cast<int>(lists.size()))
        throw EComponentError(QStringLiteral("Action list index out of bounds (%1)").arg(Index));
    return lists[static_cast<std::size_t>(Index)];
}

void TForm::SetActionListIndex(TActionList* List, int Index) {
    SyncActionLists();
    const auto found = std::find(actionLists_.begin(), actionLists_.end(), List);
    if (found == actionLists_.end())
        return;
    actionLists_.erase(found);
    const int position = std::clamp(Index, 0, static_cast<int>(actionLists_.size()));
    actionLists_.insert(actionLists_.begin() + position, List);
}

bool TForm::IsShortCut(TShortCut ShortCut) {
    if (ShortCut == scNone)
        return false;
    // A handler may change the lists; try a snapshot.
    const std::vector<QPointer<TActionList>> lists = SyncActionLists();
    for (const QPointer<TActionList>& list : lists)
        if (list && list->IsShortCut(ShortCut))
            return true;
    return false;
}
