/*
 * Gives windowed controls their tab order, focus rules and child lists on top of Qt widgets. Each
 * control stores a tab number that matters only relative to its siblings. Adding, moving or
 * renumbering a control just marks its window in a shared set; UpdateFocusChain later rebuilds
 * Qt's focus chain for a marked window in one pass. Focus queries walk up the parent widgets, so
 * an inner plain widget counts as part of the control around it.
 */
#include "vcl/WinControl.h"

#include "vcl/Form.h"

#include <QApplication>
#include <algorithm>
#include <unordered_set>

namespace {

// Windows whose focus chain is out of date. The pointers serve as keys only and are not
// dereferenced. A function-local static exists from its first use, whichever control is created
// first.
std::unordered_set<const QWidget*>& WindowsToReorder() {
    static std::unordered_set<const QWidget*> windows;
    return windows;
}

// Qt also marks a widget hidden before it is first shown; the explicit flag singles out those
// hidden on request.
bool ExplicitlyHidden(const QWidget* w) {
    return w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
}

// Windowed children of a widget in tab order; into plain widgets (a scroll area's viewport) the
// walk descends, as their controls belong to the same tab list.
void CollectInTabOrder(QWidget* parent, std::vector<QWidget*>& out) {
    std::vector<std::pair<int, TWinControl*>> controls;
    for (QObject* object : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        // A child that is a window of its own has a separate focus chain.
        if (!widget || widget->isWindow())
            continue;
        if (auto* control = dynamic_cast<TWinControl*>(widget))
            controls.emplace_back(control->TabOrder(), control);
        else
            CollectInTabOrder(widget, out);
    }
    std::stable_sort(controls.begin(), controls.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, control] : controls) {
        out.push_back(control->Widget());
        CollectInTabOrder(control->Widget(), out);
    }
}

} // namespace

// A widget that takes no focus at first gets StrongFocus as the policy to restore when TabStop is
// turned on.
TWinControl::TWinControl(QWidget* self, QObject* AOwner, TColor defaultColor)
    : TControl(self, AOwner, defaultColor)
    , m_tabFocusPolicy(self->focusPolicy() == Qt::NoFocus ? Qt::StrongFocus : self->focusPolicy()) {
    ParentChanged();
}

TWinControl::~TWinControl() {
    // A new window could be allocated at this address and would otherwise inherit the mark.
    WindowsToReorder().erase(Widget());
}

void TWinControl::ParentChanged() {
    // Starting at -1 gives an only child 0; with siblings numbered 0, 1 and 4 the control gets 5
    // and comes last.
    int last = -1;
    for (const TWinControl* sibling : TabSiblings())
        last = std::max(last, sibling->m_tabOrder);
    m_tabOrder = last + 1;
    MarkTabOrderChanged(Widget());
}

std::vector<TWinControl*> TWinControl::TabSiblings() const {
    std::vector<TWinControl*> siblings;
    QWidget* parent = Widget()->parentWidget();
    // A window has no tab siblings, even when it has a parent.
    if (!parent || Widget()->isWindow())
        return siblings;
    for (QObject* object : parent->children()) {
        if (object == Widget())
            continue;
        auto* widget = qobject_cast<QWidget*>(object);
        if (auto* control = widget && !widget->isWindow() ? dynamic_cast<TWinControl*>(widget) : nullptr)
            siblings.push_back(control);
    }
    std::stable_sort(siblings.begin(), siblings.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->m_tabOrder < b->m_tabOrder;
    });
    return siblings;
}

bool TWinControl::TabStop() const {
    return Widget()->focusPolicy() & Qt::TabFocus;
}

void TWinControl::SetTabStop(bool Value) {
    if (Value == TabStop())
        return;
    if (Value) {
        Widget()->setFocusPolicy(m_tabFocusPolicy);
    } else {
        // Remembers the present policy, so that turning TabStop on again restores, say, WheelFocus
        // and not just a default.
        if (Widget()->focusPolicy() != Qt::NoFocus)
            m_tabFocusPolicy = Widget()->focusPolicy();
        Widget()->setFocusPolicy(Qt::ClickFocus);
    }
}

// Counts the siblings with lower numbers, since stored numbers may have gaps after a control
// leaves: among 0, 2 and 5, the control storing 5 is at position 2.
int TWinControl::TabOrder() const {
    int position = 0;
    for (const TWinControl* sibling : TabSiblings())
        if (sibling->m_tabOrder < m_tabOrder)
            ++position;
    return position;
}

void TWinControl::SetTabOrder(int Value) {
    std::vector<TWinControl*> order = TabSiblings();
    // The list lacks this control, so its size is a valid position and means last. With siblings
    // A, B and C, the value 1 gives A, this, B, C, renumbered 0 to 3.
    const auto position = static_cast<std::size_t>(std::clamp(Value, 0, static_cast<int>(order.size())));
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(position), this);
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i]->m_tabOrder = static_cast<int>(i);
    MarkTabOrderChanged(Widget());
}

bool TWinControl::CanFocus() const {
    if (Widget()->focusPolicy() == Qt::NoFocus)
        return false;
    const QWidget* form = GetParentForm(Widget());
    // The walk stops short of the form, whose own visibility is not tested, so a control can be
    // given the focus before its form is shown.
    for (const QWidget* w = Widget(); w && w != form; w = w->parentWidget()) {
        if (const TControl* control = TControl::Of(w)) {
            if (!control->Visible() || !control->Enabled())
                return false;
        } else if (ExplicitlyHidden(w) || w->testAttribute(Qt::WA_ForceDisabled)) {
            return false;
        }
        if (w->isWindow())
            break;
    }
    return true;
}

void TWinControl::SetFocus() {
    if (!CanFocus())
        throw EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
    Widget()->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    return FindWinControl(QApplication::focusWidget()) == this;
}

int TWinControl::ControlCount() const {
    int count = 0;
    // Must use the same test as Controls, so that the indexes from 0 to the count less one are
    // valid there.
    for (QObject* object : Widget()->children())
        if (qobject_cast<QWidget*>(object) && TControl::Of(object))
            ++count;
    return count;
}

TControl* TWinControl::Controls(int Index) const {
    int position = 0;
    for (QObject* object : Widget()->children()) {
        TControl* control = qobject_cast<QWidget*>(object) ? TControl::Of(object) : nullptr;
        // The position advances only on controls, as the left operand is tested first.
        if (control && position++ == Index)
            return control;
    }
    throw EComponentError(QStringLiteral("Control index out of bounds (%1)").arg(Index));
}

TWinControl* FindWinControl(const QWidget* Widget) {
    for (QWidget* w = const_cast<QWidget*>(Widget); w; w = w->parentWidget()) {
        if (auto* control = dynamic_cast<TWinControl*>(w))
            return control;
        // Stops at the window, after testing it, so that focus in a dialog is not credited to a
        // control that owns the dialog.
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void MarkTabOrderChanged(const QWidget* Widget) {
    if (Widget)
        WindowsToReorder().insert(Widget->window());
}

void UpdateFocusChain(QWidget* Window) {
    // Erasing both tests and clears the mark, so an unmarked window costs one lookup.
    if (!Window || WindowsToReorder().erase(Window) == 0)
        return;
    std::vector<QWidget*> chain;
    CollectInTabOrder(Window, chain);
    // Links neighbours from front to back: a, b, c becomes (a, b), then (b, c). Each call places
    // the second widget after the first, so the order of the calls matters.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}
