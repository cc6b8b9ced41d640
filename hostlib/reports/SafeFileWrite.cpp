/*
 * Puts a file in place in two steps: the caller's function fills a scratch file in the target's
 * folder, then a rename moves it over the target. The checks before the write name the commonest
 * obstacles early, and a failure at any step returns one text that names the target first.
 */
#include "reports/SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

namespace {

QString RenameError(int error) {
    switch (error) {
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
        return QStringLiteral("已有同名的文件夹。");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("没有写入该文件的权限。");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足。");
    default:
        return QStringLiteral("无法替换该文件。");
    }
}

} // namespace

// Changes characters one for one, so "A/B" becomes "A_B" and an empty name stays empty.
QString SafeFileName(QString name) {
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            c = u'_';
    return name;
}

QString WriteFileSafely(const QString& path,
                        const std::function<QString(const QString& scratchPath)>& write) {
    const QFileInfo target(path);
    const QString failed =
        QStringLiteral("无法写入文件“%1”：").arg(QDir::toNativeSeparators(target.absoluteFilePath()));
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return failed +
               QStringLiteral("文件夹“%1”不存在。").arg(QDir::toNativeSeparators(folder.absoluteFilePath()));
    if (target.isDir())
        return failed + QStringLiteral("已有同名的文件夹。");
    // Deletes the file of its name on leaving the function, which covers every early return; after
    // the rename that name no longer exists.
    QTemporaryFile scratch(folder.absoluteFilePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral(".XXXXXX"));
    if (!scratch.open())
        return failed + (scratch.error() == QFileDevice::PermissionsError || !folder.isWritable()
                             ? QStringLiteral("没有在该文件夹中写入的权限。")
                             : QStringLiteral("无法在该文件夹中创建文件。"));
    // Closed but kept on disk, since `write` gets only the name and opens the file itself.
    scratch.close();
    if (const QString error = write(scratch.fileName()); !error.isEmpty())
        return failed + error;
    // A QTemporaryFile is readable by its owner alone, and the rename would carry that over to the
    // finished file.
    QFile::setPermissions(scratch.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // QFile::rename refuses an existing target; std::rename replaces it.
    if (std::rename(QFile::encodeName(scratch.fileName()).constData(), QFile::encodeName(path).constData()) !=
        0)
        return failed + RenameError(errno);
    return {};
}
