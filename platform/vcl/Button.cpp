/*
 * Routes Qt's clicked signal to Click through SafeCall. The form's result is set before the
 * inherited Click, so a click handler finds it in place and can still change it.
 */
#include "vcl/Button.h"

#include "vcl/Form.h"
#include "vcl/SafeCall.h"

TButton::TButton(QObject* AOwner)
    : QPushButton(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clBtnFace) {
    connect(this, &QPushButton::clicked, this, [this] { SafeCall(this, [this] { Click(); }); });
}

void TButton::Click() {
    if (m_modalResult != mrNone)
        if (TForm* form = GetParentForm(this))
            form->SetModalResult(m_modalResult);
    TWinControl::Click();
}
