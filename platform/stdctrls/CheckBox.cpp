/*
 * Runs Click, guarded by SafeCall, on each stateChanged signal of the Qt check box, and translates
 * between Qt's check states and the cb values.
 */
#include "stdctrls/CheckBox.h"

#include "vcl/SafeCall.h"

TCheckBox::TCheckBox(QObject* AOwner)
    : QCheckBox(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clBtnFace) {
    connect(this, &QCheckBox::stateChanged, this, [this] { SafeCall(this, [this] { Click(); }); });
}

TCheckBoxState TCheckBox::State() const {
    switch (checkState()) {
    case Qt::Checked:
        return cbChecked;
    case Qt::PartiallyChecked:
        return cbGrayed;
    default:
        return cbUnchecked;
    }
}

void TCheckBox::SetState(TCheckBoxState Value) {
    // Setting cbGrayed also makes QCheckBox tristate, so AllowGrayed reads true afterwards.
    setCheckState(Value == cbChecked  ? Qt::Checked
                  : Value == cbGrayed ? Qt::PartiallyChecked
                                      : Qt::Unchecked);
}
