/*
 * Shows a report's pages and sends the same report to three outputs: the preview widget, a real
 * printer and a PDF file. One screen-resolution printer, set up by the report, serves the preview,
 * the page count and the print dialog, while a PDF gets a printer of its own. Drawing goes through
 * the report's Print each time, so no pages are kept here.
 */
#include "reports/TPrintPreviewForm.h"

#include "qvLib/qvMsgBox.h"
#include "reports/GridReport.h"
#include "reports/SafeFileWrite.h"
#include "reports/TSaveFileForm.h"
#include "vcl/Button.h"
#include "vcl/Label.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>

// Takes over the report. The printer is set up before the preview widget and the page count use
// it.
TPrintPreviewForm::TPrintPreviewForm(QObject* AOwner, std::unique_ptr<GridReport> report,
                                     const QString& title)
    : TForm(AOwner)
    , m_report(std::move(report))
    , m_printer(std::make_unique<QPrinter>(QPrinter::ScreenResolution))
    , m_title(title) {
    setObjectName(QStringLiteral("PrintPreviewForm"));
    SetCaption(QStringLiteral("打印预览 - ") + title);
    SetPosition(poScreenCenter);
    resize(900, 640);
    m_report->SetupPrinter(*m_printer);

    auto* bar = new QHBoxLayout;
    btnPrint = MakeButton("btnPrint", QStringLiteral("打印"));
    btnPdf = MakeButton("btnPdf", QStringLiteral("导出PDF"));
    btnZoomIn = MakeButton("btnZoomIn", QStringLiteral("放大"));
    btnZoomOut = MakeButton("btnZoomOut", QStringLiteral("缩小"));
    btnClose = MakeButton("btnClose", QStringLiteral("关闭"));
    // Needs no OnClick: the modal result ends the dialog, and Escape does the same.
    btnClose->SetModalResult(mrCancel);
    btnClose->SetCancel(true);
    lblPages = new TLabel(this);
    lblPages->setObjectName(QStringLiteral("lblPages"));
    lblPages->SetAutoSize(false); // the bar sizes it, so that the count stands level with the captions
    lblPages->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QWidget* widget : {static_cast<QWidget*>(btnPrint), static_cast<QWidget*>(btnPdf),
                            static_cast<QWidget*>(btnZoomIn), static_cast<QWidget*>(btnZoomOut)})
        bar->addWidget(widget);
    bar->addWidget(lblPages);
    bar->addStretch();
    bar->addWidget(btnClose);

    Preview = new QPrintPreviewWidget(m_printer.get(), this);
    Preview->setObjectName(QStringLiteral("Preview"));
    // Qt emits this whenever it needs the pages again, so the report must live as long as the
    // preview can ask.
    connect(Preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { m_report->Print(*printer); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(Preview, 1);

    btnPrint->OnClick = [this](TObject* Sender) { btnPrintClick(Sender); };
    btnPdf->OnClick = [this](TObject* Sender) { btnPdfClick(Sender); };
    btnZoomIn->OnClick = [this](TObject*) { Preview->zoomIn(); };
    btnZoomOut->OnClick = [this](TObject*) { Preview->zoomOut(); };
    Preview->fitToWidth();
    // Emits paintRequested, so it has to follow the connect above.
    Preview->updatePreview();
    lblPages->SetCaption(QStringLiteral("共 %1 页").arg(PageCount()));
}

// Defined here because the unique_ptr members need the complete GridReport and QPrinter, which the
// header only declares.
TPrintPreviewForm::~TPrintPreviewForm() = default;

TButton* TPrintPreviewForm::MakeButton(const char* name, const QString& caption) {
    auto* button = new TButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->SetCaption(caption);
    return button;
}

int TPrintPreviewForm::PageCount() const {
    return m_report->PageCount(*m_printer);
}

// The dialog writes the operator's choices into the shared printer, which Print then uses.
void TPrintPreviewForm::btnPrintClick(TObject*) {
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() == QDialog::Accepted)
        m_report->Print(*m_printer);
}

QString TPrintPreviewForm::SavePdf(const QString& path) const {
    return WriteFileSafely(path, [this](const QString& scratch) {
        // A separate printer keeps the preview's printer free of the PDF format and file name.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        // Carries over paper size, orientation and margins, so a landscape preview gives a
        // landscape PDF.
        pdf.setPageLayout(m_printer->pageLayout());
        pdf.setDocName(m_title);
        pdf.setCreator(QStringLiteral("yhckjx"));
        pdf.setOutputFileName(scratch);
        m_report->Print(pdf);
        // A failure shows in the printer's state; the text returned makes WriteFileSafely drop the
        // scratch file.
        return pdf.printerState() == QPrinter::Error ? QStringLiteral("写入PDF文件时出错。") : QString();
    });
}

void TPrintPreviewForm::btnPdfClick(TObject*) {
    // A bare name without a folder, which makes Ask start in the documents folder; Ask then
    // replaces it with the full path chosen.
    QString path =
        SafeFileName(m_title.isEmpty() ? QStringLiteral("打印") : m_title) + QStringLiteral(".pdf");
    if (!TSaveFileForm::Ask(QStringLiteral("导出PDF"), QStringLiteral("PDF 文件 (*.pdf)"),
                            QStringLiteral(".pdf"), path))
        return;
    const QString error = SavePdf(path);
    if (!error.isEmpty())
        qvMsgBox(error, QStringLiteral("导出PDF"), MB_ICONWARNING);
}
