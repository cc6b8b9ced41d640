/*
 * Turns an error's code into the Chinese sentence an operator sees, leaving out the engine's own
 * text.
 */
#include "store/SqlError.h"

#include <sqlite3.h>

namespace server::store {

QString SqlError::operatorText() const {
    if (m_code == 0)
        return m_message; // our own, in Chinese
    // The low byte is the primary code: the extended 2067 (unique constraint) gives 19,
    // SQLITE_CONSTRAINT.
    switch (m_code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库正忙，请稍后重试");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("数据与已有记录冲突");
    case SQLITE_CANTOPEN:
        return QStringLiteral("数据库文件不能打开（文件夹不存在或没有权限）");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral("文件不是本系统的数据库或已损坏");
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("数据库文件只读，不能写入");
    case SQLITE_IOERR:
        return QStringLiteral("读写数据库文件失败");
    case SQLITE_NOMEM:
        return QStringLiteral("内存不足");
    default:
        // Shows the full code, extended part included, for diagnosis.
        return QStringLiteral("数据库错误（代码%1）").arg(m_code);
    }
}

} // namespace server::store
