#include "Button.h"

#include "Form.h"
#include "SafeCall.h"

TButton::TButton(QObject* AOwner)
    : QPushButton(ParentWidgetOf(AOwner))
    , TWinControl(this, AOwner, clBtnFace) {
    connect(this, &QPushButton::clicked, this, [this] { SafeCall(this, [this] { Click(); }); });
}

void TButton::Click() {
    if (modalResult_ != mrNone)
        if (TForm* form = GetParentForm(this))
            form->SetModalResult(modalResult_);
    TWinControl::Click();
}
