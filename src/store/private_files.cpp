#include "store/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace brisvana {

bool makeOwnerOnlyFolder(const QString &path, QString *error)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).path();
    if (parent != absolute && !makeOwnerOnlyFolder(parent, error))
        return false;
    // mkdir takes only what the umask leaves of the mode, and the mode
    // asked for is the owner's alone.
    if (::mkdir(QFile::encodeName(absolute).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("the folder %1 cannot be created: %2")
                         .arg(absolute, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!QFileInfo(absolute).isDir()) {
        if (error)
            *error = QStringLiteral("%1 is not a folder").arg(absolute);
        return false;
    }
    return true;
}

bool createOwnerOnlyFile(const QString &path, QString *error)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile blank(path);
    if (!blank.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)) {
        if (error)
            *error = blank.errorString();
        return false;
    }
    // The umask may have taken the owner's rights away at the creation.
    if (!blank.setPermissions(ownerOnly)) {
        if (error)
            *error = blank.errorString();
        blank.remove();
        return false;
    }
    return true;
}

} // namespace brisvana
