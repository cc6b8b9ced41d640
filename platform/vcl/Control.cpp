#include "Control.h"

#include "ActionLink.h"
#include "AlignEngine.h"
#include "Form.h"
#include "PopupMenu.h"
#include "SafeCall.h"
#include "WinControl.h"

#include <QAbstractScrollArea>
#include <QMdiSubWindow>

namespace {

QString ShortHint(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0); }

} // namespace

QWidget* ParentWidgetOf(QObject* AOwner) { return qobject_cast<QWidget*>(AOwner); }

TControl::TControl(QWidget* self, QObject* AOwner, TColor defaultColor)
    : TComponent(self, AOwner)
    , widget_(self)
    , color_(defaultColor)
    , defaultColor_(defaultColor) {
    // A control made inside a shown window appears at once, as on the platform.
    if (QWidget* parent = self->parentWidget(); parent && parent->isVisible())
        self->show();
}

TControl::~TControl() = default;

TControl* TControl::Of(const QObject* object) { return dynamic_cast<TControl*>(const_cast<QObject*>(object)); }

TWinControl* TControl::Parent() const {
    for (QWidget* w = widget_->isWindow() ? nullptr : widget_->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w))
            return nullptr;
        if (auto* control = dynamic_cast<TWinControl*>(w))
            return control;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

void TControl::SetParent(TWinControl* AParent) { SetParentWidget(AParent ? AParent->Widget() : nullptr); }

void TControl::SetParentWidget(QWidget* AParent) {
    QWidget* old = widget_->parentWidget();
    if (old == AParent)
        return;
    const bool visible = Visible();
    widget_->setParent(AParent);
    visible_ = visible;
    if (AParent && visible)
        widget_->show();
    ParentChanged();
    TAlignEngine::Realign(old);
    if (AParent) {
        CaptureAnchors();
        if (align_ != alNone || anchors_ != (TAnchors(akLeft) | akTop))
            TAlignEngine::Watch(this);
        TAlignEngine::Realign(AParent);
    }
}

int TControl::Left() const { return widget_->frameGeometry().x(); }
int TControl::Top() const { return widget_->frameGeometry().y(); }
int TControl::Width() const { return widget_->frameGeometry().width(); }
int TControl::Height() const { return widget_->frameGeometry().height(); }
void TControl::SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
void TControl::SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
void TControl::SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
void TControl::SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (widget_->isWindow()) {
        // A window's bounds include its frame; Qt sizes the client area.
        const QRect frame = widget_->frameGeometry();
        widget_->move(ALeft, ATop);
        widget_->resize(std::max(0, AWidth - (frame.width() - widget_->width())),
                        std::max(0, AHeight - (frame.height() - widget_->height())));
    } else {
        widget_->setGeometry(ALeft, ATop, AWidth, AHeight);
    }
    CaptureAnchors();
    TAlignEngine::Realign(widget_);
    if (align_ != alNone)
        TAlignEngine::Realign(widget_->parentWidget(), this);
}

QRect TControl::BoundsRect() const { return widget_->frameGeometry(); }
QRect TControl::ClientRect() const { return widget_->contentsRect(); }
void TControl::SetClientWidth(int Value) { SetWidth(Width() + Value - ClientWidth()); }
void TControl::SetClientHeight(int Value) { SetHeight(Height() + Value - ClientHeight()); }

void TControl::SetAlign(TAlign Value) {
    if (align_ == Value)
        return;
    align_ = Value;
    TAlignEngine::Watch(this);
    TAlignEngine::Realign(widget_->parentWidget(), this);
}

void TControl::SetAnchors(TAnchors Value) {
    anchors_ = Value;
    CaptureAnchors();
    TAlignEngine::Watch(this);
}

void TControl::CaptureAnchors() {
    QWidget* parent = widget_->parentWidget();
    if (!parent || widget_->isWindow())
        return;
    anchorParentSize_ = parent->contentsRect().size();
    anchorGeometry_ = widget_->geometry();
}

QRect TControl::AnchoredGeometry(QSize parentClientSize) const {
    if (!anchorParentSize_.isValid())
        return widget_->geometry();
    QRect g = anchorGeometry_;
    const int dw = parentClientSize.width() - anchorParentSize_.width();
    const int dh = parentClientSize.height() - anchorParentSize_.height();
    if (anchors_.testFlag(akLeft) && anchors_.testFlag(akRight))
        g.setWidth(std::max(0, g.width() + dw));
    else if (anchors_.testFlag(akRight))
        g.moveLeft(g.left() + dw);
    else if (!anchors_.testFlag(akLeft))
        g.moveLeft(g.left() + dw / 2);
    if (anchors_.testFlag(akTop) && anchors_.testFlag(akBottom))
        g.setHeight(std::max(0, g.height() + dh));
    else if (anchors_.testFlag(akBottom))
        g.moveTop(g.top() + dh);
    else if (!anchors_.testFlag(akTop))
        g.moveTop(g.top() + dh / 2);
    return g;
}

bool TControl::Visible() const {
    if (!widget_->parentWidget())
        return visible_;
    return !(widget_->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget_->testAttribute(Qt::WA_WState_Hidden));
}

void TControl::SetVisible(bool Value) {
    visible_ = Value;
    if (!widget_->parentWidget())
        return;
    widget_->setVisible(Value);
    TAlignEngine::Realign(widget_->parentWidget());
}

bool TControl::Enabled() const { return !widget_->testAttribute(Qt::WA_ForceDisabled); }
void TControl::SetEnabled(bool Value) { widget_->setEnabled(Value); }

void TControl::SetHint(const QString& Value) {
    hint_ = Value;
    widget_->setToolTip(ShortHint(Value));
}

void TControl::SetColor(TColor Value) {
    color_ = Value == clDefault ? defaultColor_ : Value;
    QPalette palette = widget_->palette();
    palette.setColor(ColorRole(), ColorToQColor(color_));
    widget_->setPalette(palette);
    if (ColorRole() == QPalette::Window)
        widget_->setAutoFillBackground(color_ != clNone);
}

TFont* TControl::Font() {
    if (!font_)
        font_ = new TFont(widget_, TextRole());
    return font_;
}

TPopupMenu* TControl::PopupMenu() const { return popupMenu_; }

void TControl::SetPopupMenu(TPopupMenu* Value) {
    if (Value && !popupConnected_) {
        popupConnected_ = true;
        QObject::connect(widget_, &QWidget::customContextMenuRequested, widget_,
                         [this](const QPoint& position) { PopupRequested(position); });
    }
    popupMenu_ = Value;
    widget_->setContextMenuPolicy(Value ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void TControl::PopupRequested(const QPoint& position) {
    if (!popupMenu_ || !popupMenu_->AutoPopup())
        return;
    // Scroll areas report the point in their viewport.
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(widget_);
    const QPoint global = scrollArea ? scrollArea->viewport()->mapToGlobal(position) : widget_->mapToGlobal(position);
    popupMenu_->SetPopupComponent(this);
    SafeCall(popupMenu_, [&] { popupMenu_->Popup(global.x(), global.y()); });
}

TAction* TControl::Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }

void TControl::SetAction(TAction* Value) {
    actionLink_.reset();
    if (Value)
        actionLink_ = std::make_unique<TActionLink>(
            Value, [this] { return ActionValuesShown(); },
            [this](const TActionValues& values) { ActionValuesChanged(values); });
}

TActionValues TControl::ActionValuesShown() const {
    TActionValues values;
    values.Caption = Caption();
    values.Hint = hint_;
    values.Enabled = Enabled();
    values.Visible = Visible();
    return values;
}

void TControl::ActionValuesChanged(const TActionValues& Values) {
    SetCaption(Values.Caption);
    SetHint(Values.Hint);
    SetEnabled(Values.Enabled);
    SetVisible(Values.Visible);
}

void TControl::Click() {
    if (OnClick)
        OnClick(widget_);
    else if (actionLink_)
        actionLink_->Execute();
}

void TControl::SetZOrder(bool TopMost) {
    if (TopMost)
        widget_->raise();
    else
        widget_->lower();
}

void TControl::Invalidate() { widget_->update(); }
void TControl::Repaint() { widget_->repaint(); }
QPoint TControl::ClientToScreen(const QPoint& Point) const { return widget_->mapToGlobal(Point); }
QPoint TControl::ScreenToClient(const QPoint& Point) const { return widget_->mapFromGlobal(Point); }

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage message{Msg, WParam, LParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& Message) { Dispatch(Message); }

void TControl::Dispatch(TMessage& Message) {
    if (messageHandlers_) {
        const auto found = messageHandlers_->find(Message.Msg);
        if (found != messageHandlers_->end()) {
            found->second(Message);
            return;
        }
    }
    DefaultHandler(Message);
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::SetMessageHandler(UINT Msg, std::function<void(TMessage&)> Handler) {
    if (!messageHandlers_)
        messageHandlers_ = std::make_unique<std::unordered_map<UINT, std::function<void(TMessage&)>>>();
    if (Handler)
        (*messageHandlers_)[Msg] = std::move(Handler);
    else
        messageHandlers_->erase(Msg);
}

TForm* GetParentForm(const QObject* Object) {
    while (Object && !Object->isWidgetType())
        Object = Object->parent();
    TForm* found = nullptr;
    for (auto* w = static_cast<QWidget*>(const_cast<QObject*>(Object)); w; w = w->parentWidget()) {
        if (auto* form = dynamic_cast<TForm*>(w)) {
            found = form;
            if (form->isWindow() || qobject_cast<QMdiSubWindow*>(form->parentWidget()))
                return form;
        }
        if (w->isWindow())
            break;
    }
    return found;
}
