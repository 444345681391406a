#include "platform/whole_file.h"

namespace brisvana {

bool commitWhole(QSaveFile &file, QString *reason)
{
    // The last bytes sit in the file's buffer until it is flushed: a disk
    // that fills up then tells only the flush, which the commit would not
    // look at.
    if (file.error() == QFileDevice::NoError && file.flush() && file.error() == QFileDevice::NoError && file.commit())
        return true;
    if (reason)
        *reason = file.errorString();
    if (file.isOpen())
        file.cancelWriting();
    return false;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (reason)
            *reason = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (reason)
            *reason = file.errorString();
        file.cancelWriting();
        return false;
    }
    return commitWhole(file, reason);
}

} // namespace brisvana
