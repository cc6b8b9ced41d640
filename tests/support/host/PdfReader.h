#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Reads back a written PDF for tests with poppler's pdfinfo and pdftotext (installed by
// scripts/setup): its page count, page size in points and the text of one page as laid out.

inline QString RunPdfTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// -1 when the file cannot be read.
inline int PdfPages(const QString& path) {
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(RunPdfTool(QStringLiteral("pdfinfo"), {path}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// "595 x 842" for A4 portrait.
inline QString PdfPageSize(const QString& path) {
    return QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+ x [0-9.]+)"))
        .match(RunPdfTool(QStringLiteral("pdfinfo"), {path}))
        .captured(1);
}

inline QString PdfText(const QString& path, int page) {
    return RunPdfTool(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                       QString::number(page), QStringLiteral("-layout"), path, QStringLiteral("-")});
}
