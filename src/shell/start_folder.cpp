#include "shell/start_folder.h"

#include "context/app_context.h"
#include "platform/message_service.h"
#include "store/folder_lock.h"
#include "store/working_folder_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace brisvana {

StartFolder startFolderOf(const QStringList &arguments, const QString &currentFolder)
{
    StartFolder start;
    start.folder = currentFolder;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--pasta") || a == QLatin1String("--folder")) {
            if (i + 1 >= arguments.size()) {
                start.error = QStringLiteral("%1 needs a folder").arg(a);
                return start;
            }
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
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("brisvana"));
}

bool offerWorkingFolder(AppContext &context)
{
    const QString &folder = context.workingFolder;
    MessageService &messages = context.messages;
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

std::unique_ptr<FolderLock> holdWorkingFolder(const QString &folder, MessageService &messages)
{
    try {
        return std::make_unique<FolderLock>(folder, QStringLiteral("brisvana"));
    } catch (const FolderInUse &inUse) {
        const FolderHolder &holder = inUse.holder();
        const QString where = QDir::toNativeSeparators(inUse.folder());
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
