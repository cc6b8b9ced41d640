/*
 * Carries the platform's control behaviour over to the QWidget each control is built on. Geometry
 * and the enabled state are read from the widget itself, while alignment, anchors, hint, colour
 * and a parentless control's visibility are kept here. Changes of bounds, parent, alignment or
 * visibility end in TAlignEngine, which lays out the siblings; anchors work from a baseline that
 * has to be captured again whenever bounds or parent are set. Clicks go to a handler or the bound
 * action, and messages run from Perform through WndProc and Dispatch to a registered handler or
 * the default.
 */
#include "vcl/Control.h"

#include "vcl/ActionLink.h"
#include "vcl/AlignEngine.h"
#include "vcl/Form.h"
#include "vcl/PopupMenu.h"
#include "vcl/SafeCall.h"
#include "vcl/WinControl.h"

#include <QAbstractScrollArea>
#include <QMdiSubWindow>

namespace {

QString ShortHint(const QString& hint) {
    // "Open|Open a file" gives "Open"; a hint without a bar is returned whole.
    return hint.section(QLatin1Char('|'), 0, 0);
}

} // namespace

QWidget* ParentWidgetOf(QObject* AOwner) {
    return qobject_cast<QWidget*>(AOwner);
}

TControl::TControl(QWidget* self, QObject* AOwner, TColor defaultColor)
    : TComponent(self, AOwner)
    , m_widget(self)
    , m_color(defaultColor)
    , m_defaultColor(defaultColor) {
    // A control made inside a shown window appears at once, as on the platform.
    if (QWidget* parent = self->parentWidget(); parent && parent->isVisible())
        self->show();
}

TControl::~TControl() = default;

TControl* TControl::Of(const QObject* object) {
    return dynamic_cast<TControl*>(const_cast<QObject*>(object));
}

TWinControl* TControl::Parent() const {
    // Starting from null for a window skips the loop, since a window's Qt parent is not a control
    // it sits in. Plain widgets in between are passed over, and an MDI subwindow ends the search
    // as a window does.
    for (QWidget* w = m_widget->isWindow() ? nullptr : m_widget->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w))
            return nullptr;
        if (auto* control = dynamic_cast<TWinControl*>(w))
            return control;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

void TControl::SetParent(TWinControl* AParent) {
    SetParentWidget(AParent ? AParent->Widget() : nullptr);
}

void TControl::SetParentWidget(QWidget* AParent) {
    QWidget* old = m_widget->parentWidget();
    if (old == AParent)
        return;
    // Read before the move, because Qt hides a widget when its parent changes and Visible() would
    // then no longer tell what the control was set to.
    const bool visible = Visible();
    m_widget->setParent(AParent);
    m_visible = visible;
    if (AParent && visible)
        m_widget->show();
    ParentChanged();
    TAlignEngine::Realign(old);
    if (AParent) {
        // The old baseline was measured in the old parent, so it is replaced before the new parent
        // is laid out.
        CaptureAnchors();
        if (m_align != alNone || m_anchors != (TAnchors(akLeft) | akTop))
            TAlignEngine::Watch(this);
        TAlignEngine::Realign(AParent);
    }
}

int TControl::Left() const {
    return m_widget->frameGeometry().x();
}
int TControl::Top() const {
    return m_widget->frameGeometry().y();
}
int TControl::Width() const {
    return m_widget->frameGeometry().width();
}
int TControl::Height() const {
    return m_widget->frameGeometry().height();
}
void TControl::SetLeft(int Value) {
    SetBounds(Value, Top(), Width(), Height());
}
void TControl::SetTop(int Value) {
    SetBounds(Left(), Value, Width(), Height());
}
void TControl::SetWidth(int Value) {
    SetBounds(Left(), Top(), Value, Height());
}
void TControl::SetHeight(int Value) {
    SetBounds(Left(), Top(), Width(), Value);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (m_widget->isWindow()) {
        // A window's bounds include its frame; Qt sizes the client area.
        const QRect frame = m_widget->frameGeometry();
        m_widget->move(ALeft, ATop);
        // With a frame 816 wide around a client area of 800, a requested width of 1016 resizes the
        // client area to 1016 - 16 = 1000.
        m_widget->resize(std::max(0, AWidth - (frame.width() - m_widget->width())),
                         std::max(0, AHeight - (frame.height() - m_widget->height())));
    } else {
        m_widget->setGeometry(ALeft, ATop, AWidth, AHeight);
    }
    // Captured after the move, so that bounds set by code become the baseline from which later
    // parent resizes are computed.
    CaptureAnchors();
    TAlignEngine::Realign(m_widget);
    if (m_align != alNone)
        TAlignEngine::Realign(m_widget->parentWidget(), this);
}

QRect TControl::BoundsRect() const {
    return m_widget->frameGeometry();
}
QRect TControl::ClientRect() const {
    return m_widget->contentsRect();
}
void TControl::SetClientWidth(int Value) {
    // Adds the missing difference to the outer width: 200 wide with a client width of 196, asked
    // for 300, becomes 200 + 300 - 196 = 304.
    SetWidth(Width() + Value - ClientWidth());
}
void TControl::SetClientHeight(int Value) {
    SetHeight(Height() + Value - ClientHeight());
}

void TControl::SetAlign(TAlign Value) {
    if (m_align == Value)
        return;
    m_align = Value;
    TAlignEngine::Watch(this);
    TAlignEngine::Realign(m_widget->parentWidget(), this);
}

void TControl::SetAnchors(TAnchors Value) {
    m_anchors = Value;
    CaptureAnchors();
    TAlignEngine::Watch(this);
}

void TControl::CaptureAnchors() {
    QWidget* parent = m_widget->parentWidget();
    if (!parent || m_widget->isWindow())
        return;
    m_anchorParentSize = parent->contentsRect().size();
    m_anchorGeometry = m_widget->geometry();
}

QRect TControl::AnchoredGeometry(QSize parentClientSize) const {
    // No baseline was captured yet, so the control stays where it is.
    if (!m_anchorParentSize.isValid())
        return m_widget->geometry();
    // Works from the captured geometry, not the current one, so halved differences don't add up
    // over many resizes. If the parent grows from 400 to 500, a control at 20 with width 200
    // becomes 300 wide with both side anchors, moves to 120 with only the right one, moves to 70
    // with neither, and stays put with only the left one.
    QRect g = m_anchorGeometry;
    const int dw = parentClientSize.width() - m_anchorParentSize.width();
    const int dh = parentClientSize.height() - m_anchorParentSize.height();
    if (m_anchors.testFlag(akLeft) && m_anchors.testFlag(akRight))
        g.setWidth(std::max(0, g.width() + dw));
    else if (m_anchors.testFlag(akRight))
        g.moveLeft(g.left() + dw);
    else if (!m_anchors.testFlag(akLeft))
        g.moveLeft(g.left() + dw / 2);
    if (m_anchors.testFlag(akTop) && m_anchors.testFlag(akBottom))
        g.setHeight(std::max(0, g.height() + dh));
    else if (m_anchors.testFlag(akBottom))
        g.moveTop(g.top() + dh);
    else if (!m_anchors.testFlag(akTop))
        g.moveTop(g.top() + dh / 2);
    return g;
}

bool TControl::Visible() const {
    // Without a parent the widget's own state doesn't follow the property, as SetVisible only
    // stores the value then.
    if (!m_widget->parentWidget())
        return m_visible;
    // Only an explicit hide counts: a child that was not shown yet, or whose parent is hidden,
    // still reads as visible.
    return !(m_widget->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
             m_widget->testAttribute(Qt::WA_WState_Hidden));
}

void TControl::SetVisible(bool Value) {
    m_visible = Value;
    // Showing a widget without a parent would open it as a window of its own; the stored value is
    // applied by SetParentWidget.
    if (!m_widget->parentWidget())
        return;
    m_widget->setVisible(Value);
    TAlignEngine::Realign(m_widget->parentWidget());
}

bool TControl::Enabled() const {
    // Qt sets this attribute for an explicit disable, not for one inherited from the parent.
    return !m_widget->testAttribute(Qt::WA_ForceDisabled);
}
void TControl::SetEnabled(bool Value) {
    m_widget->setEnabled(Value);
}

void TControl::SetHint(const QString& Value) {
    m_hint = Value;
    m_widget->setToolTip(ShortHint(Value));
}

void TControl::SetColor(TColor Value) {
    // clDefault is replaced by the colour given at construction, so Color() then returns that
    // colour.
    m_color = Value == clDefault ? m_defaultColor : Value;
    QPalette palette = m_widget->palette();
    palette.setColor(ColorRole(), ColorToQColor(m_color));
    if (SecondColorRole() != QPalette::NoRole)
        palette.setColor(SecondColorRole(), ColorToQColor(m_color));
    m_widget->setPalette(palette);
    // Only the Window role needs Qt to fill the background; clNone turns the fill off, letting the
    // parent show through.
    if (ColorRole() == QPalette::Window)
        m_widget->setAutoFillBackground(m_color != clNone);
}

TFont* TControl::Font() {
    // Made on first use: TextRole() is virtual, and a call from this class's constructor would not
    // reach the control's override.
    if (!m_font)
        m_font = new TFont(m_widget, TextRole());
    return m_font;
}

TPopupMenu* TControl::PopupMenu() const {
    return m_popupMenu;
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    // Connected once for the control's lifetime. Later calls only swap the menu, which the slot
    // reads when the request comes.
    if (Value && !m_popupConnected) {
        m_popupConnected = true;
        QObject::connect(m_widget, &QWidget::customContextMenuRequested, m_widget,
                         [this](const QPoint& position) { PopupRequested(position); });
    }
    m_popupMenu = Value;
    m_widget->setContextMenuPolicy(Value ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void TControl::PopupRequested(const QPoint& position) {
    if (!m_popupMenu || !m_popupMenu->AutoPopup())
        return;
    // Scroll areas report the point in their viewport.
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(m_widget);
    const QPoint global =
        scrollArea ? scrollArea->viewport()->mapToGlobal(position) : m_widget->mapToGlobal(position);
    // Set before the menu opens, so that its handlers can tell which control it was opened for.
    m_popupMenu->SetPopupComponent(this);
    SafeCall(m_popupMenu, [&] { m_popupMenu->Popup(global.x(), global.y()); });
}

TAction* TControl::Action() const {
    return m_actionLink ? m_actionLink->Action() : nullptr;
}

void TControl::SetAction(TAction* Value) {
    // The old link is gone before a new one is made; null just unbinds. The link works through two
    // callbacks, one reading the control's present values and one applying the action's.
    m_actionLink.reset();
    if (Value)
        m_actionLink = std::make_unique<TActionLink>(
            Value, [this] { return ActionValuesShown(); },
            [this](const TActionValues& values) { ActionValuesChanged(values); });
}

TActionValues TControl::ActionValuesShown() const {
    TActionValues values;
    values.Caption = Caption();
    values.Hint = m_hint;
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
    // An assigned handler replaces the action, which then doesn't run by itself. Exceptions pass
    // through to the caller, so a call from a Qt signal needs SafeCall around it.
    if (OnClick)
        OnClick(m_widget);
    else if (m_actionLink)
        m_actionLink->Execute();
}

void TControl::SetZOrder(bool TopMost) {
    if (TopMost)
        m_widget->raise();
    else
        m_widget->lower();
}

void TControl::Invalidate() {
    m_widget->update();
}
void TControl::Repaint() {
    m_widget->repaint();
}
QPoint TControl::ClientToScreen(const QPoint& Point) const {
    return m_widget->mapToGlobal(Point);
}
QPoint TControl::ScreenToClient(const QPoint& Point) const {
    return m_widget->mapFromGlobal(Point);
}

// Runs synchronously on a local message; the result is 0 unless something on the way sets it.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage message{Msg, WParam, LParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& Message) {
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message) {
    if (m_messageHandlers) {
        const auto found = m_messageHandlers->find(Message.Msg);
        if (found != m_messageHandlers->end()) {
            // DefaultHandler is not run after a registered handler, which has to call it itself if
            // it wants the default too.
            found->second(Message);
            return;
        }
    }
    DefaultHandler(Message);
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::SetMessageHandler(UINT Msg, std::function<void(TMessage&)> Handler) {
    if (!m_messageHandlers)
        m_messageHandlers = std::make_unique<std::unordered_map<UINT, std::function<void(TMessage&)>>>();
    // A second handler for the same number replaces the first; an empty one removes the entry.
    if (Handler)
        (*m_messageHandlers)[Msg] = std::move(Handler);
    else
        m_messageHandlers->erase(Msg);
}

TForm* GetParentForm(const QObject* Object) {
    while (Object && !Object->isWidgetType())
        Object = Object->parent();
    TForm* found = nullptr;
    for (auto* w = static_cast<QWidget*>(const_cast<QObject*>(Object)); w; w = w->parentWidget()) {
        if (auto* form = dynamic_cast<TForm*>(w)) {
            // Remembered while the walk goes on, because a form embedded in another form is
            // neither a window nor an MDI child. For a panel on form A inside top-level form B the
            // result is B; if no form qualifies, the outermost one passed is returned.
            found = form;
            if (form->isWindow() || qobject_cast<QMdiSubWindow*>(form->parentWidget()))
                return form;
        }
        if (w->isWindow())
            break;
    }
    return found;
}
