#pragma once

#include "vcl/Action.h"

#include <QPointer>
#include <QString>

// The host's action that exports a grid to an Excel workbook (.xlsx). Its source is a grid, or a
// frame or panel holding one (the first grid inside). The sheet holds the source's visible columns
// that show a field, in grid order and with the grid's widths: the column titles in a bold row
// that stays in view when scrolling, then one row per row of the grid in the grid's order (filter
// and sort as shown). Cells keep their kind: numbers as numbers in the field's display format,
// dates as dates, check boxes as true/false, coded values as the text the grid shows for them,
// everything else as the text the grid shows. A sheet holds at most 1,048,576 rows; longer grids
// go on in further sheets, each with the column titles again.
//
// Options:
//  - AskFileName: ask where to save in the host's save-file dialog, offering FileName + ".xlsx"
//    in the documents folder; off: write FileName + ".xlsx" in the current folder. FileName is a
//    name, not a path: folder separators in it become "_" (Title stands in when it is empty).
//  - ShowTitle: the Title in bold above the column titles (the sheet's first row).
// The workbook is written beside the chosen name and put in its place only once complete, so a
// failure (folder missing, no right to write, disk full) leaves no half file under that name and
// an existing file untouched; it is reported in the host's message box.
class TRepExportExcel : public TAction {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(bool AskFileName READ AskFileName WRITE SetAskFileName)
    Q_PROPERTY(bool ShowTitle READ ShowTitle WRITE SetShowTitle)

public:
    explicit TRepExportExcel(QObject* AOwner = nullptr);
    ~TRepExportExcel() override;

    QObject* Source() const { return m_source; }
    void SetSource(QObject* value) { m_source = value; }
    QString Title() const { return m_title; }
    void SetTitle(const QString& value) { m_title = value; }
    // The file name without its extension.
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString& value) { m_fileName = value; }
    bool AskFileName() const { return m_askFileName; }
    void SetAskFileName(bool value) { m_askFileName = value; }
    bool ShowTitle() const { return m_showTitle; }
    void SetShowTitle(bool value) { m_showTitle = value; }

    // What executing the action runs: choose the file, write it, report the outcome.
    void ExecuteTarget();
    // Writes the source's rows to `path`; the empty text on success, else the reason (Chinese).
    QString ExportToFile(const QString& path) const;

private:
    // The file to write, asked for or derived from FileName; empty when the operator cancelled.
    QString TargetPath() const;

    QPointer<QObject> m_source;
    QString m_title;
    QString m_fileName;
    bool m_askFileName = false;
    bool m_showTitle = false;
};
