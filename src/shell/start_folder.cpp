/*
 * Decides which folder a run of the program works in and gets it ready. It reads the folder from
 * the command line and finds the user's data folder by the XDG rules. It offers to create the
 * databases in a folder that has none, and spots the earlier program's Access files and offers to
 * import them into a fresh folder. It then locks the folder for the run. Questions and failures
 * reach the user through the context's MessageService, each offer returns whether or where the run
 * may go on, and the lock lasts as long as the returned FolderLock.
 */
#include "shell/start_folder.h"

#include "context/app_context.h"
#include "platform/message_service.h"
#include "store/database_file.h"
#include "store/folder_lock.h"
#include "store/legacy/legacy_import.h"
#include "store/server_config.h"
#include "store/working_folder_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace brisvana {

StartFolder startFolderOf(const QStringList &arguments, const QString &currentFolder)
{
    StartFolder start;
    start.folder = currentFolder;
    // Index 0 is the program's own name; later options override earlier ones, and arguments not
    // starting with "--" are passed over.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--pasta") || a == QLatin1String("--folder")) {
            if (i + 1 >= arguments.size()) {
                start.error = QStringLiteral("%1 needs a folder").arg(a);
                return start;
            }
            // A relative folder is resolved against the current folder: "--pasta dados" run from
            // /home/u gives /home/u/dados.
            start.folder = QDir(currentFolder).absoluteFilePath(arguments[++i]);
            start.desktop = false;
        } else if (a == QLatin1String("--desktop")) {
            start.folder = userDataFolder();
            start.desktop = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            start.error = QStringLiteral("unknown option %1").arg(a);
            return start;
        }
    }
    start.folder = QDir::cleanPath(start.folder);
    return start;
}

QString userDataFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG rules require; with it unset and home
    // /home/u the result is /home/u/.local/share/brisvana.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("brisvana"));
}

bool offerWorkingFolder(AppContext &context)
{
    const QString &folder = context.workingFolder;
    MessageService &messages = context.messages;
    // A folder that already holds databases is returned as usable without any question.
    if (!holdsNoDatabase(folder))
        return true;
    const QString title = QCoreApplication::translate("StartFolder", "Brisvana Remote");
    const MessageAnswer answer = messages.show(
        Message{title,
                QCoreApplication::translate("StartFolder", "A pasta de dados %1 ainda não tem as bases de dados.\n"
                                                           "Criá-las agora?")
                    .arg(QDir::toNativeSeparators(folder)),
                MessageIcon::Question,
                MessageButtons::YesNo,
                {}});
    if (answer != MessageAnswer::Yes)
        return false;
    try {
        // A WorkingFolderError is told to the user and turned into false; any other exception
        // passes on to the caller.
        createWorkingFolder(folder);
        return true;
    } catch (const WorkingFolderError &error) {
        messages.inform(errorTitle(),
                        QCoreApplication::translate("StartFolder", "Não foi possível criar as bases de dados: %1")
                            .arg(error.userText()),
                        MessageIcon::Error);
        return false;
    }
}

bool holdsLegacyFiles(const QString &folder)
{
    for (DatabaseFile file : allDatabaseFiles()) {
        // True at the first database file name whose file isJetFile accepts; the names are checked
        // in the order allDatabaseFiles gives.
        if (legacy::isJetFile(QDir(folder).filePath(databaseFileName(file))))
            return true;
    }
    return false;
}

QString legacyImportFolder(const QString &folder)
{
    const QString data = userDataFolder();
    // The import target must hold no database, so legacy files lying in the data folder itself go
    // to its subfolder importado: ~/.local/share/brisvana gives ~/.local/share/brisvana/importado.
    if (QDir::cleanPath(data) == QDir::cleanPath(folder))
        return QDir(folder).filePath(QStringLiteral("importado"));
    return data;
}

std::optional<QString> offerLegacyImport(AppContext &context, legacy::LegacyFolder &from, const QString &target)
{
    MessageService &messages = context.messages;
    const QString title = QCoreApplication::translate("StartFolder", "Brisvana Remote");
    const QString into = QDir::toNativeSeparators(target);
    const MessageAnswer answer = messages.show(Message{
        title,
        QCoreApplication::translate("StartFolder", "A pasta %1 tem as bases de dados do programa anterior (ficheiros "
                                                   "Access), que este programa não usa assim.\n"
                                                   "Importá-las para uma pasta de dados nova, %2?")
            .arg(QDir::toNativeSeparators(context.workingFolder), into),
        MessageIcon::Question,
        MessageButtons::YesNo,
        {}});
    if (answer != MessageAnswer::Yes)
        return std::nullopt;
    // A target that already has databases or a server configuration file is refused before
    // anything is written.
    if (!holdsNoDatabase(target) || QFileInfo::exists(serverConfigPath(target))) {
        messages.inform(errorTitle(),
                        QCoreApplication::translate("StartFolder",
                                                    "A pasta %1 já tem bases de dados: a importação precisa de uma "
                                                    "pasta nova. Nada foi importado.")
                            .arg(into),
                        MessageIcon::Error);
        return std::nullopt;
    }
    // Recorded before createWorkingFolder runs, so that a failure can tell a folder made here,
    // which is removed whole, from one that was already there, where only the database files are
    // removed.
    const bool existed = QFileInfo::exists(target);
    try {
        createWorkingFolder(target);
        // Any Failure from creating the folder or from the import is caught, undone and told, and
        // the run then has no folder to go on in.
        legacy::importLegacyFolder(from, target);
    } catch (const Failure &error) {
        // Nothing of the import stays: the folder as it was before.
        if (!existed) {
            QDir(target).removeRecursively();
        } else {
            for (DatabaseFile file : allDatabaseFiles())
                QFile::remove(QDir(target).filePath(databaseFileName(file)));
        }
        messages.inform(errorTitle(),
                        QCoreApplication::translate("StartFolder",
                                                    "Não foi possível importar as bases de dados do programa "
                                                    "anterior: %1")
                            .arg(error.userText()),
                        MessageIcon::Error);
        return std::nullopt;
    }
    messages.inform(title,
                    QCoreApplication::translate("StartFolder",
                                                "As bases de dados do programa anterior foram importadas para %1, "
                                                "onde o programa passa a trabalhar.")
                        .arg(into),
                    MessageIcon::Information);
    return target;
}

std::unique_ptr<FolderLock> holdWorkingFolder(const QString &folder, MessageService &messages)
{
    try {
        // The lock is taken in the constructor, and the folder stays held until the returned
        // object is destroyed.
        return std::make_unique<FolderLock>(folder, QStringLiteral("brisvana"));
    } catch (const FolderInUse &inUse) {
        const FolderHolder &holder = inUse.holder();
        const QString where = QDir::toNativeSeparators(inUse.folder());
        // When the holder is known, the text names its program, process number, host and start
        // time in the system's short date format; otherwise it names only the folder.
        const QString text =
            holder.isKnown()
                ? QCoreApplication::translate("StartFolder",
                                              "A pasta de trabalho \"%1\" já está a ser usada pelo programa %2 "
                                              "(processo %3 no computador %4, desde %5).\n"
                                              "Feche esse programa antes de iniciar outro nesta pasta.")
                      .arg(where, holder.program, QString::number(holder.pid), holder.host,
                           QLocale::system().toString(holder.since, QLocale::ShortFormat))
                : QCoreApplication::translate("StartFolder",
                                              "A pasta de trabalho \"%1\" já está a ser usada por outro programa.\n"
                                              "Feche esse programa antes de iniciar outro nesta pasta.")
                      .arg(where);
        messages.inform(errorTitle(), text, MessageIcon::Error);
        return nullptr;
    }
}

} // namespace brisvana
