#pragma once

#include "vcl/Form.h"

#include <QString>

class QFileDialog;

// The host's save-file dialog: a form around Qt's file dialog, so that it is shown modally
// through the same seam as every other dialog of the host (tests answer it through the modal
// driver: type a path into the file name and press Enter). Overwriting an existing file needs
// the operator's confirmation through the host's message box; a refusal keeps the dialog open.
class TSaveFileForm : public TForm {
    Q_OBJECT

public:
    explicit TSaveFileForm(QObject* AOwner = nullptr);
    ~TSaveFileForm() override;

    QFileDialog* FileDialog;

    // Shows the dialog in the folder of `fileName` with its name filled in, offering `filter`
    // ("Excel 文件 (*.xlsx)"). On OK `fileName` is the path chosen, `suffix` (".xlsx") added when
    // the operator typed none; false when cancelled.
    static bool Ask(const QString& caption, const QString& filter, const QString& suffix, QString& fileName);

    // The path chosen once the dialog ended with OK.
    QString SelectedFile() const { return m_selected; }
    void SetSuffix(const QString& suffix) { m_suffix = suffix; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FileAccepted();

    QString m_suffix;
    QString m_selected;
};
