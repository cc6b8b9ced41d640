#pragma once

#include "reports/TSaveFileForm.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

// Answers the host's save-file dialog as an operator would: the file name field gets `path` and
// Enter saves. Returns the name the dialog offered. (The text is put in whole: typing it key by key
// lets the dialog's completer rewrite it.)
inline QString AnswerSaveFile(TSaveFileForm& dialog, const QString& path) {
    auto* name = dialog.FileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name)
        return {};
    const QString offered = name->text();
    name->setFocus();
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
    return offered;
}
