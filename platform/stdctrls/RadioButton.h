#pragma once

#include "vcl/WinControl.h"

#include <QRadioButton>

// A radio button; the buttons of one parent exclude each other. OnClick runs when the button
// becomes checked, by the operator or by the program.
class TRadioButton : public QRadioButton, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    VCL_PUBLISH_CAPTION
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    explicit TRadioButton(QObject* AOwner = nullptr);

    QString Caption() const override { return text(); }
    void SetCaption(const QString& Value) override { setText(Value); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool Value);
};
