#pragma once

#include "vcl/WinControl.h"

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
    TModalResult ModalResult() const { return m_modalResult; }
    void SetModalResult(TModalResult Value) { m_modalResult = Value; }
    bool Default() const { return m_default; }
    void SetDefault(bool Value) { m_default = Value; }
    bool Cancel() const { return m_cancel; }
    void SetCancel(bool Value) { m_cancel = Value; }

    void Click() override;

protected:
    QPalette::ColorRole ColorRole() const override { return QPalette::Button; }
    QPalette::ColorRole TextRole() const override { return QPalette::ButtonText; }

private:
    TModalResult m_modalResult = mrNone;
    bool m_default = false;
    bool m_cancel = false;
};
