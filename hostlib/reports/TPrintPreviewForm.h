#pragma once

#include "vcl/Form.h"

#include <QString>
#include <memory>

class GridReport;
class QPrinter;
class QPrintPreviewWidget;
class TButton;
class TLabel;

// The print preview of a grid report: Qt's preview of the pages with a tool bar to print, save as
// PDF, zoom and close. Shown modally through the host's dialog seam.
class TPrintPreviewForm : public TForm {
    Q_OBJECT

public:
    TPrintPreviewForm(QObject* AOwner, std::unique_ptr<GridReport> report, const QString& title);
    ~TPrintPreviewForm() override;

    TButton* btnPrint;
    TButton* btnPdf;
    TButton* btnZoomIn;
    TButton* btnZoomOut;
    TButton* btnClose;
    TLabel* lblPages;
    QPrintPreviewWidget* Preview;

    int PageCount() const;
    // Writes the pages as a PDF file; the empty text on success, else why not (Chinese).
    QString SavePdf(const QString& path) const;

private:
    void btnPrintClick(TObject* Sender);
    void btnPdfClick(TObject* Sender);
    TButton* MakeButton(const char* name, const QString& caption);

    std::unique_ptr<GridReport> m_report;
    std::unique_ptr<QPrinter> m_printer;
    QString m_title;
};
