/*
 * Copies the three database files and the folder's report templates into another folder. The
 * constructor opens Dados as the main file and attaches the other two under fixed aliases.
 * writeInto opens one transaction and reads each schema, so all three are read at the same moment.
 * It then copies each alias with SQLite's online backup into a new owner-only file, rolls back and
 * copies the .rpt files.
 */
#include "store/engines/files_copy.h"

#include "store/backup.h"
#include "store/private_files.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace brisvana {

namespace {

// The schema names the three files have on one connection.
QString aliasOf(DatabaseFile file)
{
    switch (file) {
    case DatabaseFile::Definicoes: return QStringLiteral("definicoes");
    case DatabaseFile::Dados: return QStringLiteral("main");
    case DatabaseFile::Reports: return QStringLiteral("reports");
    }
    return {};
}

// Copies schema ALIAS of SOURCE into the new file PATH.
void copySchema(sqlite3 *source, const QString &alias, const QString &path)
{
    // The copy is its owner's only from its first byte on.
    QString error;
    if (!createOwnerOnlyFile(path, &error))
        throw BackupError(QStringLiteral("%1: %2").arg(path, error));
    sqlite3 *target = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        throw BackupError(QStringLiteral("%1: %2").arg(path, error));
    }
    const QByteArray name = alias.toUtf8();
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, name.constData());
    // A page count of -1 copies every page in one step; when no backup object was made, the step
    // counts as SQLITE_ERROR.
    int step = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    if (backup)
        sqlite3_backup_finish(backup);
    // The message is taken before sqlite3_close, while the handle still exists.
    error = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    if (step != SQLITE_DONE)
        throw BackupError(QStringLiteral("%1: %2").arg(path, error));
}

void copyTemplates(const QString &from, const QString &to)
{
    const QDir source(from);
    for (const QString &name : source.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        QFile::copy(source.filePath(name), QDir(to).filePath(name));
}

} // namespace

FilesCopy::FilesCopy(const QString &folder)
    : m_folder(folder)
    , m_db(DatabaseFile::Dados, folder)
{
    m_db.attach(DatabaseFile::Definicoes, aliasOf(DatabaseFile::Definicoes));
    m_db.attach(DatabaseFile::Reports, aliasOf(DatabaseFile::Reports));
}

void FilesCopy::writeInto(const QString &into)
{
    m_db.beginTransaction();
    for (DatabaseFile file : allDatabaseFiles())
        m_db.value(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(aliasOf(file)));
    for (DatabaseFile file : allDatabaseFiles())
        copySchema(m_db.engine(), aliasOf(file), QDir(into).filePath(databaseFileName(file)));
    // Nothing was written, so rolling back only ends the read.
    m_db.rollback();
    copyTemplates(m_folder, into);
}

} // namespace brisvana
