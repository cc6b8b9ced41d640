#include "stdctrls/RadioButton.h"

#include "vcl/SafeCall.h"

TRadioButton::TRadioButton(QObject* AOwner)
    : QRadioButton(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clBtnFace) {
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            SafeCall(this, [this] { Click(); });
    });
}

// Clearing the checked button of a group leaves none checked, as the platform allows.
void TRadioButton::SetChecked(bool Value) {
    if (Value == isChecked())
        return;
    if (Value) {
        setChecked(true);
        return;
    }
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}
