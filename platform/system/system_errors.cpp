/*
 * Turns a failed file operation into a short Chinese reason for the operator. One function maps
 * system error numbers and the other maps the error kind that a Qt file device reports. Codes that
 * share a meaning share one text. Anything unlisted gets a general text, so the caller always
 * receives a message.
 */
#include "platform/system/system_errors.h"

#include <QFileDevice>

#include <cerrno>

namespace korvelin {

QString system_error_text(int errnum) {
    switch (errnum) {
        case ENOENT: return QStringLiteral("文件或文件夹不存在");
        case EACCES:
        case EPERM: return QStringLiteral("没有权限");
        case EROFS: return QStringLiteral("磁盘是只读的");
        case ENOSPC: return QStringLiteral("磁盘已满");
#ifdef EDQUOT
        case EDQUOT: return QStringLiteral("超出了磁盘配额");
#endif
        case EISDIR: return QStringLiteral("这是一个文件夹");
        case ENOTDIR: return QStringLiteral("路径中有一项不是文件夹");
        case ENAMETOOLONG: return QStringLiteral("文件名太长");
        case EEXIST: return QStringLiteral("文件已经存在");
        case EXDEV: return QStringLiteral("不能跨磁盘改名");
        case EBUSY:
        case ETXTBSY: return QStringLiteral("文件正被使用");
        case EMFILE:
        case ENFILE: return QStringLiteral("打开的文件太多");
        case ENOMEM: return QStringLiteral("内存不足");
        case EIO: return QStringLiteral("磁盘读写出错");
        // An unlisted number is shown inside the text, so the reason stays traceable.
        default: return QStringLiteral("系统错误（错误号%1）").arg(errnum);
    }
}

QString file_error_text(const QFileDevice& file) {
    switch (file.error()) {
        // A file with no error gives empty text rather than a reason.
        case QFileDevice::NoError: return QString();
        case QFileDevice::ReadError: return QStringLiteral("读取文件出错");
        case QFileDevice::WriteError: return QStringLiteral("写入文件出错（磁盘可能已满）");
        case QFileDevice::FatalError: return QStringLiteral("文件操作发生严重错误");
        case QFileDevice::ResourceError: return QStringLiteral("磁盘空间或系统资源不足");
        case QFileDevice::OpenError: return QStringLiteral("无法打开文件");
        case QFileDevice::AbortError: return QStringLiteral("文件操作被中止");
        case QFileDevice::TimeOutError: return QStringLiteral("文件操作超时");
        case QFileDevice::RemoveError: return QStringLiteral("无法删除文件");
        case QFileDevice::RenameError: return QStringLiteral("无法给文件改名");
        case QFileDevice::PositionError: return QStringLiteral("无法定位文件中的位置");
        case QFileDevice::ResizeError: return QStringLiteral("无法改变文件大小");
        case QFileDevice::PermissionsError: return QStringLiteral("没有权限");
        case QFileDevice::CopyError: return QStringLiteral("无法复制文件");
        // UnspecifiedError, and any kind the switch does not name, falls through to the general
        // text below.
        case QFileDevice::UnspecifiedError: break;
    }
    return QStringLiteral("文件操作失败");
}

}  // namespace korvelin
