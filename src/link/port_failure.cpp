#include "link/port_failure.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <pwd.h>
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

QString dialoutCommand()
{
    QString user = QString::fromLocal8Bit(qgetenv("USER"));
    if (const passwd *entry = ::getpwuid(::geteuid()))
        user = QString::fromLocal8Bit(entry->pw_name);
    if (user.isEmpty())
        user = QStringLiteral("$USER");
    return QStringLiteral("sudo adduser %1 dialout").arg(user);
}

QString portFailureDetails(const PortError &error)
{
    const QString device = error.device();
    switch (error.kind()) {
    case PortError::Kind::NotFound:
        return QCoreApplication::translate(
                   "PortFailure", "O dispositivo %1 não existe. Verifique se o terminal está ligado ao computador, ou "
                                  "escolha o dispositivo em Comunicação, Outra porta.")
            .arg(device);
    case PortError::Kind::NoAccess:
        return QCoreApplication::translate(
                   "PortFailure", "Este utilizador não tem permissão para abrir %1. Dê-lha com o comando\n\n    %2\n\n"
                                  "e volte a entrar na sessão.")
            .arg(device, dialoutCommand());
    case PortError::Kind::Busy:
        return QCoreApplication::translate("PortFailure", "Outro programa está a usar %1. Feche-o e tente de novo.")
            .arg(device);
    case PortError::Kind::BadPortNumber:
        return QCoreApplication::translate("PortFailure", "Não há porta %1: as portas vão de 1 a 255.").arg(device);
    default:
        return QCoreApplication::translate("PortFailure", "%1 não pôde ser aberto: %2").arg(device, error.detail());
    }
}

Message portUnavailableMessage(const QString &text, const PortError &error)
{
    return Message{errorTitle(), text, MessageIcon::Error, MessageButtons::Ok, portFailureDetails(error)};
}

} // namespace brisvana
