/*
 * Embeds Qt's file dialog in a host form and turns its outcome into the form's modal result. Ask
 * is the entry: it prepares the form, shows it and reads the path back. The inner dialog's
 * acceptance is only a proposal, which FileAccepted completes with the suffix, checks and may
 * refuse.
 */
#include "reports/TSaveFileForm.h"

#include "qvLib/qvMsgBox.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <memory>

TSaveFileForm::TSaveFileForm(QObject* AOwner)
    : TForm(AOwner) {
    setObjectName(QStringLiteral("SaveFileForm"));
    SetPosition(poScreenCenter);
    resize(680, 440);
    FileDialog = new QFileDialog(this);
    FileDialog->setObjectName(QStringLiteral("FileDialog"));
    // Drops the dialog's window flag, so that it lies in the layout instead of opening its own
    // window.
    FileDialog->setWindowFlags(Qt::Widget);
    // A native dialog could not be embedded, nor would it have the child widgets searched for
    // below.
    FileDialog->setOption(QFileDialog::DontUseNativeDialog);
    FileDialog->setOption(QFileDialog::DontConfirmOverwrite); // asked through the host below
    FileDialog->setAcceptMode(QFileDialog::AcceptSave);
    FileDialog->setFileMode(QFileDialog::AnyFile);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FileDialog);
    // Enter in the file name saves, as the dialog's own button does (the form's key handling would
    // otherwise look for a default button of its own).
    if (auto* name = FileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->installEventFilter(this);
    connect(FileDialog, &QDialog::accepted, this, &TSaveFileForm::FileAccepted);
    connect(FileDialog, &QDialog::rejected, this, [this] { SetModalResult(mrCancel); });
}

TSaveFileForm::~TSaveFileForm() = default;

// Clicks the enabled default button and swallows the key; without such a button the key takes the
// form's normal way.
bool TSaveFileForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (QPushButton* button : FileDialog->findChildren<QPushButton*>())
                if (button->isDefault() && button->isEnabled()) {
                    button->click();
                    return true;
                }
        }
    }
    return TForm::eventFilter(watched, event);
}

// Qt's dialog has already hidden itself when this runs, so each refusal must show it again; the
// form stays open until a modal result is set.
void TSaveFileForm::FileAccepted() {
    const QStringList files = FileDialog->selectedFiles();
    QString path = files.isEmpty() ? QString() : files.first();
    if (path.isEmpty()) {
        FileDialog->show();
        return;
    }
    // Added before the existence check, so the question concerns the file really written: "List"
    // asks about "List.xlsx", while "List.XLSX" stays as typed.
    if (!m_suffix.isEmpty() && !path.endsWith(m_suffix, Qt::CaseInsensitive))
        path += m_suffix;
    if (QFileInfo::exists(path) &&
        qvMsgBox(QStringLiteral("文件“%1”已存在，是否覆盖？").arg(QDir::toNativeSeparators(path)), Caption(),
                 MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) != IDOK) {
        FileDialog->show(); // the operator picks another name
        return;
    }
    m_selected = path;
    SetModalResult(mrOk);
}

// `fileName` changes only on OK; after a cancel it still holds the suggestion.
bool TSaveFileForm::Ask(const QString& caption, const QString& filter, const QString& suffix,
                        QString& fileName) {
    auto* form = TForm::Create<TSaveFileForm>(nullptr);
    std::unique_ptr<TSaveFileForm> owner(form);
    form->SetCaption(caption);
    form->SetSuffix(suffix);
    const QFileInfo suggested(fileName);
    // A relative name has its folder part ignored: only its last part is offered, in the documents
    // folder, or in the current folder if the system names none.
    const QString folder = suggested.isAbsolute()
                               ? suggested.absolutePath()
                               : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    form->FileDialog->setNameFilter(filter);
    form->FileDialog->setDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
    form->FileDialog->selectFile(suggested.fileName());
    if (form->ShowModal() != mrOk)
        return false;
    fileName = form->SelectedFile();
    return true;
}
