/*
 * Runs an export from start to finish: check that there are columns, settle the path, write the
 * workbook, report the outcome. The source is held by a QPointer, so a source destroyed meanwhile
 * reads as null and ends in the "no data" message. ExportToFile shows no messages and can be
 * called without the dialogs.
 */
#include "reports/TRepExportExcel.h"

#include "controls/WaitForm.h"
#include "qvLib/qvMsgBox.h"
#include "reports/GridWorkbook.h"
#include "reports/ReportGrid.h"
#include "reports/SafeFileWrite.h"
#include "reports/TSaveFileForm.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kCaption = QStringLiteral("导出到Excel文件");
const QString kSuffix = QStringLiteral(".xlsx");

} // namespace

TRepExportExcel::TRepExportExcel(QObject* AOwner)
    : TAction(AOwner) {
    OnExecute = [this](TObject*) { ExecuteTarget(); };
}

TRepExportExcel::~TRepExportExcel() = default;

QString TRepExportExcel::TargetPath() const {
    // FileName "A/B" gives "A_B.xlsx", while "List.XLSX" keeps its own ending.
    QString path = SafeFileName(m_fileName.isEmpty() ? m_title : m_fileName);
    if (path.isEmpty())
        path = QStringLiteral("导出");
    if (!path.endsWith(kSuffix, Qt::CaseInsensitive))
        path += kSuffix;
    if (!m_askFileName)
        return QFileInfo(path).absoluteFilePath();
    if (!TSaveFileForm::Ask(kCaption, QStringLiteral("Excel 文件 (*.xlsx)"), kSuffix, path))
        return {};
    return path;
}

void TRepExportExcel::ExecuteTarget() {
    TDBGridEh* grid = ReportGridOf(m_source);
    if (ReportColumns(grid).empty()) {
        qvMsgBox(QStringLiteral("没有可导出的数据。"), kCaption, MB_ICONWARNING);
        return;
    }
    const QString path = TargetPath();
    if (path.isEmpty())
        return;
    // Shown only after the path is settled and closed before the result, so it overlaps neither
    // dialog.
    ShowWaitForm(QStringLiteral("正在导出到Excel文件，请稍候……"));
    const QString error = ExportToFile(path);
    CloseWaitForm();
    if (!error.isEmpty())
        qvMsgBox(error, kCaption, MB_ICONWARNING);
    else
        qvMsgBox(QStringLiteral("已导出到文件“%1”。").arg(QDir::toNativeSeparators(path)), kCaption,
                 MB_ICONINFORMATION);
}

QString TRepExportExcel::ExportToFile(const QString& path) const {
    // The writer's temporary files go to the target's folder, and so need free space there.
    const QString folder = QFileInfo(path).absolutePath();
    return WriteFileSafely(path, [&](const QString& scratch) {
        return WriteGridWorkbook(ReportGridOf(m_source), scratch, m_title, m_showTitle, folder);
    });
}
