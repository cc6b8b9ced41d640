#pragma once

#include "stdctrls/StdCtrlsTypes.h"
#include "vcl/WinControl.h"

#include <QCheckBox>

// A check box with its caption. OnClick runs whenever the state changes, by the operator (click,
// Space) or by the program (SetChecked, SetState), as on the platform; setting the state it has
// already runs nothing.
class TCheckBox : public QCheckBox, public TWinControl {
    Q_OBJECT
    VCL_WINCONTROL_PROPERTIES
    VCL_PUBLISH_COLOR
    VCL_PUBLISH_FONT
    VCL_PUBLISH_CAPTION
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(StdCtrls::TCheckBoxState State READ State WRITE SetState)
    Q_PROPERTY(bool AllowGrayed READ AllowGrayed WRITE SetAllowGrayed)

public:
    explicit TCheckBox(QObject* AOwner = nullptr);

    QString Caption() const override { return text(); }
    void SetCaption(const QString& Value) override { setText(Value); }
    bool Checked() const { return checkState() == Qt::Checked; }
    void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const;
    void SetState(TCheckBoxState Value);
    bool AllowGrayed() const { return isTristate(); }
    void SetAllowGrayed(bool Value) { setTristate(Value); }
};
