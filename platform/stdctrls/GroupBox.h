#pragma once

#include "vcl/WinControl.h"

#include <QGroupBox>

// A frame with a caption around a group of controls; the controls inside are its children.
class TGroupBox : public QGroupBox, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    VCL_PUBLISH_CAPTION

public:
    explicit TGroupBox(QObject* AOwner = nullptr)
        : QGroupBox(ParentWidgetOf(AOwner))
        , TWinControl(this, AOwner, clBtnFace) {}

    QString Caption() const override { return title(); }
    void SetCaption(const QString& Value) override { setTitle(Value); }
};
