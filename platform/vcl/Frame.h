#pragma once

#include "vcl/WinControl.h"

#include <QWidget>

// A reusable piece of a form: designed on its own (.ui with root class TFrame), placed on a form
// or into any container at run time, owning the components designed in it.
class TFrame : public QWidget, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT

public:
    explicit TFrame(QObject* AOwner = nullptr);
    ~TFrame() override;

protected:
    bool IsRootComponent() const override { return true; }
};
