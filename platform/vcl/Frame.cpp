/*
 * Destroys the frame's components before its widget base goes.
 */
#include "vcl/Frame.h"

TFrame::TFrame(QObject* AOwner)
    : QWidget(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clBtnFace) {}

TFrame::~TFrame() {
    DestroyComponents();
}
