#include "Panel.h"

#include "AlignEngine.h"

#include <QPainter>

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
    TAlignEngine::Realign(this);
}

void TPanel::SetAlignment(TAlignment Value) {
    alignment_ = Value;
    update();
}

void TPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (Caption().isEmpty())
        return;
    QPainter painter(this);
    const Qt::Alignment horizontal = alignment_ == taLeftJustify    ? Qt::AlignLeft
                                     : alignment_ == taRightJustify ? Qt::AlignRight
                                                                    : Qt::AlignHCenter;
    painter.drawText(contentsRect(), static_cast<int>(horizontal | Qt::AlignVCenter), Caption());
}
