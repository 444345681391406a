/*
 * Builds the failures the program raises and the text a user reads about them. The constructor
 * keeps the kind, subject, folder (with native separators) and detail. At the same time it
 * composes the technical message, which carries the subject as a prefix only for kinds hasSubject
 * admits. userText chooses by kind: database-file texts marked for translation and translated when
 * shown, then serial-port texts with advice, then export and chart file texts, and otherwise the
 * technical message.
 */
#include "base/failure.h"

#include <QCoreApplication>
#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace brisvana {

namespace {

// Whether failures of KIND are about a subject: those of a printer and those
// told by their detail alone are not.
bool hasSubject(FailureKind kind)
{
    // A kind not listed, with subject S and detail D, gives "S: D". A listed kind, such as
    // FolderInUse, gives "D" alone.
    switch (kind) {
    case FailureKind::NoPrinter:
    case FailureKind::PrintRefused:
    case FailureKind::MigrationFailed:
    case FailureKind::ImportFailed:
    case FailureKind::BackupFailed:
    case FailureKind::ServerConfigInvalid:
    case FailureKind::FolderInUse:
    case FailureKind::WorkingFolderFailed:
    case FailureKind::RecordingRefused:
    case FailureKind::CountRefused:
    case FailureKind::BadChoice:
    case FailureKind::UnknownChoice: return false;
    default: return true;
    }
}

} // namespace

// Delegates with an empty folder, so a database text's %2 would be filled with nothing.
Failure::Failure(FailureKind kind, QString subject, QString detail)
    : Failure(kind, std::move(subject), QString(), std::move(detail))
{
}

// The technical message is encoded to UTF-8 once here and decoded again by userText's fallback.
Failure::Failure(FailureKind kind, QString subject, QString folder, QString detail)
    : m_kind(kind)
    , m_subject(std::move(subject))
    , m_folder(QDir::toNativeSeparators(std::move(folder)))
    , m_detail(std::move(detail))
    , m_what((hasSubject(kind) ? m_subject + QStringLiteral(": ") + m_detail : m_detail).toUtf8())
{
}

namespace {

// What the user reads about a database file for each kind: %1 is the
// file's name, %2 the working folder, %3 the engine's own words.
const char *databaseText(FailureKind kind)
{
    // nullptr for every other kind tells userText the failure is not about a database file.
    switch (kind) {
    case FailureKind::Missing:
        return QT_TRANSLATE_NOOP(
            "DatabaseError", "O ficheiro de dados \"%1\" não existe na pasta de trabalho \"%2\".\n"
                             "Inicie o programa na pasta dos ficheiros de dados, ou crie-os com \"brisvana-db init\".");
    case FailureKind::NotADatabase:
        return QT_TRANSLATE_NOOP(
            "DatabaseError", "O ficheiro \"%1\" da pasta de trabalho \"%2\" não é uma base de dados deste programa. "
                             "O ficheiro não foi alterado.");
    case FailureKind::TooNew:
        return QT_TRANSLATE_NOOP(
            "DatabaseError", "O ficheiro de dados \"%1\" da pasta de trabalho \"%2\" foi escrito por uma versão mais "
                             "recente deste programa.");
    case FailureKind::Unreadable:
        return QT_TRANSLATE_NOOP("DatabaseError",
                                 "Não é possível abrir o ficheiro de dados \"%1\" da pasta de trabalho \"%2\". "
                                 "Verifique se o utilizador o pode ler e escrever.");
    case FailureKind::ReadOnly:
        return QT_TRANSLATE_NOOP(
            "DatabaseError", "O ficheiro de dados \"%1\" da pasta de trabalho \"%2\" só pode ser lido: o programa não "
                             "pode escrever nele. Verifique as permissões do ficheiro.");
    case FailureKind::Locked:
        return QT_TRANSLATE_NOOP("DatabaseError",
                                 "O ficheiro de dados \"%1\" da pasta de trabalho \"%2\" está a ser usado por outro "
                                 "programa. Tente de novo dentro de momentos.");
    case FailureKind::DiskFull:
        return QT_TRANSLATE_NOOP("DatabaseError",
                                 "O disco está cheio: o ficheiro de dados \"%1\" da pasta de trabalho \"%2\" não pode "
                                 "crescer. Liberte espaço no disco e tente de novo.");
    // Only this kind and Failed carry %3; userText fills it from the detail.
    case FailureKind::Unreachable:
        return QT_TRANSLATE_NOOP("DatabaseError",
                                 "Não é possível ligar ao servidor de dados da pasta de trabalho \"%2\", onde está "
                                 "\"%1\": %3\nVerifique o ficheiro servidor.conf e se o servidor está a funcionar.");
    case FailureKind::Failed:
        return QT_TRANSLATE_NOOP("DatabaseError",
                                 "Não foi possível usar o ficheiro de dados \"%1\" da pasta de trabalho \"%2\": %3");
    default: return nullptr;
    }
}

// The command that lets this user open serial devices.
QString dialoutCommand()
{
    // The passwd entry of the effective user wins over $USER. With neither, the literal "$USER" is
    // printed for the user's shell to expand.
    QString user = QString::fromLocal8Bit(qgetenv("USER"));
    if (const passwd *entry = ::getpwuid(::geteuid()))
        user = QString::fromLocal8Bit(entry->pw_name);
    if (user.isEmpty())
        user = QStringLiteral("$USER");
    return QStringLiteral("sudo adduser %1 dialout").arg(user);
}

// Which device and why it could not be opened, with what to do about it.
QString portText(FailureKind kind, const QString &device, const QString &detail)
{
    // NotOpen and PortFailed fall through to the default, the only port text that shows the
    // detail.
    switch (kind) {
    case FailureKind::NotFound:
        return QCoreApplication::translate(
                   "PortFailure", "O dispositivo %1 não existe. Verifique se o terminal está ligado ao computador, ou "
                                  "escolha o dispositivo em Comunicação, Outra porta.")
            .arg(device);
    case FailureKind::NoAccess:
        return QCoreApplication::translate(
                   "PortFailure", "Este utilizador não tem permissão para abrir %1. Dê-lha com o comando\n\n    %2\n\n"
                                  "e volte a entrar na sessão.")
            .arg(device, dialoutCommand());
    case FailureKind::Busy:
        return QCoreApplication::translate("PortFailure", "Outro programa está a usar %1. Feche-o e tente de novo.")
            .arg(device);
    case FailureKind::BadPortNumber:
        // Here the subject holds the rejected port number.
        return QCoreApplication::translate("PortFailure", "Não há porta %1: as portas vão de 1 a 255.").arg(device);
    default: return QCoreApplication::translate("PortFailure", "%1 não pôde ser aberto: %2").arg(device, detail);
    }
}

} // namespace

QString Failure::userText() const
{
    // QString::arg with two strings fills %1 and %2. %3 is then the lowest marker left, so the
    // single arg on the next line fills it with the detail.
    if (const char *text = databaseText(m_kind)) {
        const QString told = QCoreApplication::translate("DatabaseError", text).arg(m_subject, m_folder);
        return (m_kind == FailureKind::Failed || m_kind == FailureKind::Unreachable) ? told.arg(m_detail) : told;
    }
    // Only the export and chart texts use this native-separator form; the port texts take the
    // subject as given.
    const QString file = QDir::toNativeSeparators(m_subject);
    switch (m_kind) {
    case FailureKind::NotFound:
    case FailureKind::NoAccess:
    case FailureKind::Busy:
    case FailureKind::NotOpen:
    case FailureKind::BadPortNumber:
    case FailureKind::PortFailed: return portText(m_kind, m_subject, m_detail);
    case FailureKind::UnknownType:
        return QCoreApplication::translate("Export", "O ficheiro %1 não tem um tipo conhecido.\n"
                                                     "Escolha um nome terminado em .pdf, .csv ou .xlsx.")
            .arg(file);
    case FailureKind::UnknownChartType:
        return QCoreApplication::translate("Chart", "O ficheiro %1 não tem um tipo conhecido.\n"
                                                    "Escolha um nome terminado em .png ou .pdf.")
            .arg(file);
    case FailureKind::WriteFailed:
        return QCoreApplication::translate("Export", "Não foi possível escrever o ficheiro %1.\n%2")
            .arg(file, m_detail);
    // Any other kind shows the technical message: "subject: detail", or the detail alone.
    default: return QString::fromUtf8(m_what);
    }
}

} // namespace brisvana
