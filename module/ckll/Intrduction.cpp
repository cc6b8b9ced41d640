#include "ckll/Intrduction.h"

#include "stdctrls/BitBtn.h"
#include "stdctrls/RichEdit.h"
#include "ui_Intrduction.h"
#include "vcl/Application.h"
#include "vcl/Panel.h"

Tintroduction_ll::Tintroduction_ll(QObject* AOwner)
    : TBaseDialogForm(AOwner)
    , ui(std::make_unique<Ui::Tintroduction_ll>()) {
    ui->setupUi(this);
    pnl2 = ui->pnl2;
    RichEdit1 = ui->RichEdit1;
    pnl4 = ui->pnl4;
    btnClose = ui->btnClose;
    // Set here, not in the form description: a platform enum put into a QVariant by the module
    // would make the module the home of that enum's type record and keep it from unloading.
    RichEdit1->SetScrollBars(ssNone);
    RichEdit1->SetColor(clBtnFace);
    RichEdit1->Font()->SetName(QStringLiteral("MS Sans Serif"));
    RichEdit1->Font()->SetHeight(-13);
    RichEdit1->Font()->SetCharset(134); // GB2312
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
}

Tintroduction_ll::~Tintroduction_ll() = default;

void Tintroduction_ll::FormCreate(TObject* Sender) {
    TBaseDialogForm::FormCreate(Sender);
    PanelHead->Hide();
    PanelFoot->Hide();
    SetControlReadOnly(RichEdit1, true);
}

bool ShowRateIntroduction() {
    const std::unique_ptr<Tintroduction_ll> dialog(TForm::Create<Tintroduction_ll>(Application));
    return dialog->ShowModal() == mrOk;
}
