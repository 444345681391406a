#include "store/private_files.h"

#include <QFile>

namespace brisvana {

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
