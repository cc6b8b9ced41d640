#include "Panel.h"

#include "AlignEngine.h"

#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

TPanel::TPanel(QObject* AOwner)
    : QFrame(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clBtnFace) {
    SetBevelOuter(bvRaised);
}

void TPanel::SetCaption(const QString& Value) {
    TWinControl::SetCaption(Value);
    update();
}

void TPanel::SetBevelOuter(TBevelCut Value) {
    bevelOuter_ = Value;
    switch (Value) {
    case bvNone:
        setFrameStyle(QFrame::NoFrame);
        break;
    case bvLowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    case bvRaised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case bvSpace:
        setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    }
    // The client area changed with the edge.
    UpdateInnerBevel();
}

void TPanel::SetBevelInner(TBevelCut Value) {
    bevelInner_ = Value;
    UpdateInnerBevel();
}

void TPanel::SetBevelWidth(int Value) {
    bevelWidth_ = std::max(1, Value);
    setLineWidth(bevelWidth_);
    UpdateInnerBevel();
}

// QFrame keeps its edge as contents margins; the inner bevel widens them (again after every
// change of the edge, which resets them).
void TPanel::UpdateInnerBevel() {
    const int margin = frameWidth() + (bevelInner_ == bvNone ? 0 : bevelWidth_);
    setContentsMargins(margin, margin, margin, margin);
    update();
    TAlignEngine::Realign(this);
}

void TPanel::SetAlignment(TAlignment Value) {
    alignment_ = Value;
    update();
}

void TPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (bevelInner_ == bvLowered || bevelInner_ == bvRaised) {
        QPainter bevel(this);
        const int outer = frameWidth();
        qDrawShadePanel(&bevel, rect().adjusted(outer, outer, -outer, -outer), palette(), bevelInner_ == bvLowered,
                        bevelWidth_);
    }
    if (Caption().isEmpty())
        return;
    QPainter painter(this);
    const Qt::Alignment horizontal = alignment_ == taLeftJustify    ? Qt::AlignLeft
                                     : alignment_ == taRightJustify ? Qt::AlignRight
                                                                    : Qt::AlignHCenter;
    painter.drawText(contentsRect(), static_cast<int>(horizontal | Qt::AlignVCenter), Caption());
}
