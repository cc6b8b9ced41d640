#pragma once

#include "WinControl.h"

#include <QPushButton>

// A push button. Clicking sets the form's ModalResult to the button's (when not mrNone), then
// runs OnClick or the bound action. The form presses its Default button on Enter and its Cancel
// button on Esc when the focused control does not take the key.
class TButton : public QPushButton, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_FONT
    VCL_PUBLISH_CAPTION
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)

public:
    explicit TButton(QObject* AOwner = nullptr);

    QString Caption() const override { return text(); }
    void SetCaption(const QString& Value) override { setText(Value); }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    bool Default() const { return default_; }
    void SetDefault(bool Value) { default_ = Value; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool Value) { cancel_ = Value; }

    void Click() override;

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Button; }
    QPalette::ColorRole TextRole() const override { return QPalette::ButtonText; }

private:
    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};
