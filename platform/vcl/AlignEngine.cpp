/*
 * Places the aligned and anchored children of a widget. Requests come from Realign or from the
 * event filter that Watch installs, and both end in Layout, which cuts strips off the client area
 * with Slot and applies them through Place. Place calls Layout again for a child whose geometry
 * changed, so a change travels down the widget tree. The parents being laid out are kept in
 * m_busy, which stops the events caused by a layout from starting it again.
 */
#include "vcl/AlignEngine.h"

#include "vcl/Control.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <array>
#include <vector>

namespace {

// The right and bottom edges lie one past the last pixel, so a width is right minus left; sizes
// are cut off at 0 when the strips have used up the room.
struct Area {
    int left, top, right, bottom;
    int Width() const { return std::max(0, right - left); }
    int Height() const { return std::max(0, bottom - top); }
};

struct Placed {
    TControl* control;
    int order; // the changed control first, then child order
};

// The position that orders controls of one kind; smaller goes first.
int OrderKey(const TControl* control, TAlign align) {
    const QRect g = control->Widget()->geometry();
    switch (align) {
    case alTop:
        return g.top();
    case alBottom:
        // The far edge is negated so that the control nearest the edge sorts first: bottoms at 100
        // and 80 give -100 and -80, and the one at 100 is placed first.
        return -(g.top() + g.height());
    case alLeft:
        return g.left();
    case alRight:
        return -(g.left() + g.width());
    default:
        return 0;
    }
}

// Returns the rectangle for one control and takes its strip off the area, so the order of calls
// decides the result. In an area of 200 by 100, an alTop control 30 high gets 200 by 30 at the
// top; an alLeft control 50 wide then gets 50 by 70 below it. Client alignment takes nothing off,
// so several such controls share one rectangle.
QRect Slot(Area& area, TAlign align, const QWidget* widget) {
    const int w = std::min(widget->width(), area.Width());
    const int h = std::min(widget->height(), area.Height());
    QRect target;
    switch (align) {
    case alTop:
        target = QRect(area.left, area.top, area.Width(), h);
        area.top += h;
        break;
    case alBottom:
        target = QRect(area.left, area.bottom - h, area.Width(), h);
        area.bottom -= h;
        break;
    case alLeft:
        target = QRect(area.left, area.top, w, area.Height());
        area.left += w;
        break;
    case alRight:
        target = QRect(area.right - w, area.top, w, area.Height());
        area.right -= w;
        break;
    default:
        target = QRect(area.left, area.top, area.Width(), area.Height());
        break;
    }
    return target;
}

// Left and top anchors alone mean a fixed position, which needs no work when the parent resizes.
bool IsAnchored(const TControl* control) {
    return control->Anchors() != (TAnchors(akLeft) | akTop);
}

} // namespace

TAlignEngine& TAlignEngine::Instance() {
    static TAlignEngine engine;
    return engine;
}

void TAlignEngine::Realign(QWidget* parent, const TControl* changed) {
    if (parent)
        Instance().Layout(parent, changed);
}

void TAlignEngine::Watch(TControl* control) {
    QWidget* widget = control->Widget();
    // The filter goes on the parent the widget has at this moment. Qt keeps a filter object once
    // per watched object, so siblings sharing a parent do not make it run twice.
    widget->installEventFilter(&Instance());
    if (QWidget* parent = widget->parentWidget())
        parent->installEventFilter(&Instance());
}

void TAlignEngine::Place(QWidget* widget, const QRect& geometry) {
    // Stops the descent where nothing changed.
    if (widget->geometry() == geometry)
        return;
    widget->setGeometry(geometry);
    Layout(widget);
}

void TAlignEngine::Layout(QWidget* parent, const TControl* changed) {
    if (m_busy.contains(parent))
        return;
    m_busy.insert(parent);

    // Indexed by the TAlign value, so alClient must stay the largest one used here.
    std::array<std::vector<Placed>, alClient + 1> aligned;
    std::vector<TControl*> anchored;
    int order = 0;
    for (QObject* object : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        TControl* control = widget && !widget->isWindow() ? TControl::Of(widget) : nullptr;
        if (!control)
            continue;
        if (control->Align() != alNone) {
            if (control->Visible())
                aligned[control->Align()].push_back({control, control == changed ? -1 : order++});
        } else if (IsAnchored(control)) {
            anchored.push_back(control);
        }
    }

    const QRect client = parent->contentsRect();
    // QRect::right() and bottom() give the last pixel inside, so the edges are computed from width
    // and height.
    Area area{client.left(), client.top(), client.left() + client.width(), client.top() + client.height()};
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        auto& list = aligned[align];
        // The keys are read from the current geometry, so each kind is sorted before any of its
        // controls is moved. At equal keys the changed control wins with order -1.
        std::stable_sort(list.begin(), list.end(), [align](const Placed& a, const Placed& b) {
            const int ka = OrderKey(a.control, align);
            const int kb = OrderKey(b.control, align);
            return ka != kb ? ka < kb : a.order < b.order;
        });
        for (const Placed& placed : list)
            Place(placed.control->Widget(), Slot(area, align, placed.control->Widget()));
    }
    // Anchors are measured against the whole client size, not the area left by the aligned
    // controls; hidden anchored controls are moved too.
    for (TControl* control : anchored)
        Place(control->Widget(), control->AnchoredGeometry(client.size()));

    m_busy.remove(parent);
}

void TAlignEngine::ChildChanged(TControl* child, bool geometryChanged) {
    QWidget* parent = child->Widget()->parentWidget();
    // While the parent is being laid out, the move comes from the engine itself and must neither
    // start a new layout nor be captured as new anchor distances.
    if (!parent || m_busy.contains(parent))
        return;
    // An aligned child is put back in its slot by a new layout, while an anchored one that was
    // moved from outside takes its new place as the base for later resizes.
    if (child->Align() != alNone)
        Layout(parent);
    else if (geometryChanged && IsAnchored(child))
        child->CaptureAnchors();
}

bool TAlignEngine::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        Layout(widget);
        // A resized widget is a parent to its children and a child of its own parent, so both
        // sides are handled.
        [[fallthrough]];
    case QEvent::Move:
        if (TControl* control = TControl::Of(widget))
            ChildChanged(control, true);
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (TControl* control = TControl::Of(widget))
            ChildChanged(control, false);
        break;
    case QEvent::ChildRemoved:
        Layout(widget);
        break;
    default:
        break;
    }
    // The engine only observes; false lets the event go on to the widget.
    return false;
}
