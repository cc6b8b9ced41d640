#pragma once

#include <QObject>
#include <QSet>

class QWidget;
class TControl;

// Lays out the children of a widget by their Align and Anchors, as the platform does: top-aligned
// controls stack from the top edge of the client area, bottom ones from the bottom, then left and
// right ones in the height that remains, and client-aligned ones fill the rest. Within one kind the
// order is by position (top for alTop, bottom edge for alBottom...), then by child order. Hidden
// controls take no room. Anchored controls keep their distance to the anchored edges.
//
// Layout runs at once when a property changes through the control API and again whenever a watched
// widget is resized, moved, shown or hidden, or loses a child. A control placed by a layout lays out
// its own children at once too (hidden widgets get no resize events).
class TAlignEngine : public QObject {
public:
    // `changed` is the control whose Align or bounds just changed: among controls of its kind at the
    // same position it goes first, as a control dropped onto a bar goes before it.
    static void Realign(QWidget* parent, const TControl* changed = nullptr);
    static void Watch(TControl* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static TAlignEngine& Instance();
    void Layout(QWidget* parent, const TControl* changed = nullptr);
    void Place(QWidget* widget, const QRect& geometry);
    void ChildChanged(TControl* child, bool geometryChanged);

    QSet<QWidget*> m_busy;
};
