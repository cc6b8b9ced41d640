/*
 * Provides the common frame of the host's dialogs: a stretching body above a row of right-aligned
 * buttons. A derived dialog fills body(), then calls addButtons() and finally finishLayout(),
 * which measures what is there by then. run() shows it and reports whether it ended with OK.
 */
#include "dialogs/HostDialog.h"

#include "qvacLib/GetLibProcAddress.h"
#include "vcl/Button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

HostDialog::HostDialog(const QString& caption, QObject* owner)
    : TForm(owner) {
    SetCaption(caption);
    SetBorderStyle(bsDialog);
    SetPosition(poMainFormCenter);
    auto* layout = new QVBoxLayout(this);
    m_body = new QVBoxLayout;
    layout->addLayout(m_body, 1);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch(1);
    layout->addLayout(m_buttons);
}

bool HostDialog::run() {
    return ShowModal() == mrOk;
}

void HostDialog::addButtons(const QString& okCaption, const QString& cancelCaption) {
    m_ok = addButton(okCaption, mrOk);
    m_ok->SetDefault(true);
    // cancelButton() then stays nullptr.
    if (cancelCaption.isEmpty())
        return;
    m_cancel = addButton(cancelCaption, mrCancel);
    m_cancel->SetCancel(true);
}

TButton* HostDialog::addButton(const QString& caption, TModalResult result) {
    auto* button = new TButton(this);
    button->SetCaption(caption);
    button->SetModalResult(result);
    // Only OK asks accept(). A refusal resets the form's modal result to mrNone, so the dialog
    // stays open.
    if (result == mrOk)
        button->OnClick = [this](TObject*) {
            if (!accept())
                SetModalResult(mrNone);
        };
    m_buttons->addWidget(button);
    return button;
}

void HostDialog::finishLayout(QSize minimum) {
    applyHostSkin(this);
    // Takes the larger value per dimension: a hint of 300x200 with a minimum of 380x0 gives
    // 380x200.
    resize(sizeHint().expandedTo(minimum));
}

void applyHostSkin(QWidget* form) {
    using SkinDialogFormProc = void (*)(QWidget * form, int reserved);
    if (const auto skin =
            GetLibProc<SkinDialogFormProc>(QStringLiteral("qvSkin.dll"), QStringLiteral("SkinDialogForm")))
        skin(form, 0);
}
