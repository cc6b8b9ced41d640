/*
 * Prints a grid either through the preview form or straight through the print dialog. Both ways
 * start from the same column check and the same report object, and differ in who owns it
 * afterwards.
 */
#include "reports/TRepPrintAction.h"

#include "qvLib/qvMsgBox.h"
#include "reports/GridReport.h"
#include "reports/ReportGrid.h"
#include "reports/TPrintPreviewForm.h"

#include <QPrintDialog>
#include <QPrinter>
#include <memory>

TRepPrintAction::TRepPrintAction(QObject* AOwner)
    : TAction(AOwner) {
    OnExecute = [this](TObject*) { ExecuteTarget(); };
}

TRepPrintAction::~TRepPrintAction() = default;

void TRepPrintAction::ExecuteTarget() {
    TDBGridEh* grid = ReportGridOf(m_source);
    if (ReportColumns(grid).empty()) {
        qvMsgBox(QStringLiteral("没有可打印的数据。"), QStringLiteral("打印"), MB_ICONWARNING);
        return;
    }
    auto report = std::make_unique<GridReport>(grid, m_title);
    if (m_preview) {
        // The form takes the report over, so `report` is null from here on and this branch must
        // return.
        std::unique_ptr<TPrintPreviewForm> form(
            TForm::Create<TPrintPreviewForm>(nullptr, std::move(report), m_title));
        form->ShowModal();
        return;
    }
    QPrinter printer;
    report->SetupPrinter(printer);
    QPrintDialog dialog(&printer);
    if (dialog.exec() == QDialog::Accepted)
        report->Print(printer);
}
