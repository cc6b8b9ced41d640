#pragma once

#include "vcl/Action.h"

#include <QPointer>
#include <QString>

// The host's action that prints a grid. Its source is a grid, or a frame or panel holding one
// (the first grid inside). The report (GridReport.h) prints the Title on every page, the visible
// columns that show a field with their titles repeated on every page and the rows in the grid's
// order, and numbers the pages; it turns landscape when the columns are wider than the page.
//
// Option:
//  - Preview: show Qt's print preview first, from which the operator prints, saves a PDF file or
//    closes; off: the print dialog at once.
class TRepPrintAction : public TAction {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(bool Preview READ Preview WRITE SetPreview)

public:
    explicit TRepPrintAction(QObject* AOwner = nullptr);
    ~TRepPrintAction() override;

    QObject* Source() const { return m_source; }
    void SetSource(QObject* value) { m_source = value; }
    QString Title() const { return m_title; }
    void SetTitle(const QString& value) { m_title = value; }
    bool Preview() const { return m_preview; }
    void SetPreview(bool value) { m_preview = value; }

    // What executing the action runs.
    void ExecuteTarget();

private:
    QPointer<QObject> m_source;
    QString m_title;
    bool m_preview = false;
};
