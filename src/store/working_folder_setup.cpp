/*
 * Finds the report templates the program ships and turns a folder into a working folder: the three
 * database files plus a copy of each template beside them. createWorkingFolder first checks the
 * template names against the folder, then makes the folder, the database files and the copies, in
 * that order. When a copy fails it removes the templates it copied and the database files. Each
 * failure it catches leaves as one WorkingFolderError.
 */
#include "store/working_folder_setup.h"

#include "store/database.h"
#include "store/database_error.h"
#include "store/engines/store_copy.h"
#include "store/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brisvana {

QString shippedTemplatesFolder()
{
    // A set environment variable wins over any folder found on disk, and it is returned as given
    // without checking that it exists.
    const QString env = qEnvironmentVariable("BRISVANA_TEMPLATES");
    if (!env.isEmpty())
        return env;
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString &place : {QStringLiteral(BRISVANA_INSTALLED_TEMPLATES), QStringLiteral("templates")}) {
        const QDir candidate(programFolder.filePath(place));
        if (candidate.exists())
            return candidate.absolutePath();
    }
    // This is returned even when the folder is missing; entryList on it then yields no templates,
    // so none are copied.
    return QStringLiteral(BRISVANA_SOURCE_TEMPLATES);
}

bool holdsNoDatabase(const QString &folder)
{
    return !folderHasStore(folder);
}

void createWorkingFolder(const QString &folder)
{
    const QDir templates(shippedTemplatesFolder());
    // Only files ending in .rpt count as templates. Their names are checked against FOLDER before
    // anything is made, so a clash leaves the folder untouched.
    const QStringList templateFiles = templates.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    for (const QString &name : templateFiles) {
        if (QFileInfo::exists(QDir(folder).filePath(name)))
            throw WorkingFolderError(QDir(folder).filePath(name)
                                     + QStringLiteral(" already exists; nothing was created"));
    }
    QString error;
    if (!makeOwnerOnlyFolder(folder, &error))
        throw WorkingFolderError(error);
    try {
        createDatabaseFiles(folder);
    } catch (const DatabaseError &error) {
        // The error's subject is a file name. Joining it to FOLDER makes the message name the full
        // path.
        throw WorkingFolderError(QDir(folder).filePath(error.subject()) + QStringLiteral(": ") + error.detail());
    }
    QStringList copied;
    for (const QString &name : templateFiles) {
        QFile source(templates.filePath(name));
        if (!source.copy(QDir(folder).filePath(name))) {
            // Nothing half made stays: the files made here go again.
            for (const QString &made : std::as_const(copied))
                QFile::remove(QDir(folder).filePath(made));
            for (DatabaseFile file : allDatabaseFiles())
                QFile::remove(QDir(folder).filePath(databaseFileName(file)));
            throw WorkingFolderError(QStringLiteral("cannot copy the template %1 into %2: %3; nothing was created")
                                         .arg(name, folder, source.errorString()));
        }
        // The copied names are kept so that a later failed copy can remove exactly these.
        copied << name;
    }
}

} // namespace brisvana
