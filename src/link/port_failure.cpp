#include "link/port_failure.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace brisvana {

PortError::Kind openFailureKind(const QString &device, PortError::Kind reported)
{
    const QByteArray path = QFile::encodeName(device);
    struct stat info { };
    if (::stat(path.constData(), &info) != 0)
        return (errno == EACCES) ? PortError::Kind::NoAccess : PortError::Kind::NotFound;
    if (::access(path.constData(), R_OK | W_OK) != 0)
        return PortError::Kind::NoAccess;
    switch (reported) {
    case PortError::Kind::NotFound:
        // A device file without the device behind it (a serial port the
        // machine names but does not have, an adapter gone).
        return PortError::Kind::NotFound;
    case PortError::Kind::NoAccess:
    case PortError::Kind::Busy:
        // The user may open it, so the refusal is another program's hold.
        return PortError::Kind::Busy;
    default: return reported;
    }
}

Message portUnavailableMessage(const QString &text, const PortError &error)
{
    return Message{errorTitle(), text, MessageIcon::Error, MessageButtons::Ok, error.userText()};
}

} // namespace brisvana
