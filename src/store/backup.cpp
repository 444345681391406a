#include "store/backup.h"

#include "store/database.h"
#include "store/database_error.h"
#include "store/engines/store_copy.h"
#include "store/folder_lock.h"
#include "store/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brisvana {

namespace {

const QString kPrefix = QStringLiteral("brisvana-");
// A backup is made under its name and this ending, and takes its name when
// complete.
const QString kPartial = QStringLiteral(".partial");

QString stamp(const QDateTime &now)
{
    return now.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
}

// Whether NAME is one this program gives its backups: the prefix and the
// stamp of a real day and time.
bool isBackupName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^brisvana-(\\d{4}-\\d{2}-\\d{2})_(\\d{6})$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() && QDate::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd")).isValid()
           && QTime::fromString(match.captured(2), QStringLiteral("HHmmss")).isValid();
}

// Whether PATH is a folder itself, not a link to one.
bool isRealFolder(const QString &path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes the folder PATH with all it holds when it is a real folder; a link
// in it is removed, never followed.
void removeFolder(const QString &path)
{
    if (isRealFolder(path))
        QDir(path).removeRecursively();
}

// A lock (flock OPERATION) on the folder PATH for as long as this lives; a
// link is never opened, so never held.
class FolderHold {
public:
    FolderHold(const QString &path, int operation)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
    {
        if (m_fd >= 0 && ::flock(m_fd, operation) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FolderHold()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderHold(const FolderHold &) = delete;
    FolderHold &operator=(const FolderHold &) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// A backup holds its partial folder for as long as it is being made: one
// that nobody holds was left by a backup cut short. Removes PARTIAL then;
// whether it is gone.
bool removeAbandoned(const QString &partial)
{
    const FolderHold left(partial, LOCK_EX | LOCK_NB);
    if (!left.held())
        return false;
    removeFolder(partial);
    return !QFileInfo::exists(partial);
}

// Removes the partial folders of DESTINATION that backups cut short left
// behind. A backup that is starting (between making its folder and holding
// it) holds DESTINATION: they are then left for the next time.
void removeAbandonedPartials(const QString &destination)
{
    const FolderHold quiet(destination, LOCK_EX | LOCK_NB);
    if (!quiet.held())
        return;
    const QDir dir(destination);
    for (const QString &name : dir.entryList({kPrefix + QStringLiteral("*") + kPartial},
                                             QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (isBackupName(name.chopped(kPartial.size())))
            removeAbandoned(dir.filePath(name));
    }
}

// Whether PATH is a sound database of the program: it opens as FILE (the
// program's own mark and a schema it knows) and passes the engine's
// integrity check.
void checkBackupFile(const QString &folder, DatabaseFile file)
{
    try {
        Database db(file, folder);
        const QString result = db.value(QStringLiteral("PRAGMA integrity_check")).toString();
        if (result != QLatin1String("ok"))
            throw BackupError(
                QStringLiteral("%1 is damaged: %2").arg(QDir(folder).filePath(databaseFileName(file)), result));
    } catch (const DatabaseError &error) {
        throw BackupError(QStringLiteral("%1: %2").arg(QDir(folder).filePath(databaseFileName(file)), error.detail()));
    }
}

// What the engine keeps beside the file NAME of FOLDER: its rollback
// journal, its write-ahead log and that log's index, and the super-journals
// of transactions over several files that began on it.
QStringList companionsOf(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    QStringList found;
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        if (QFileInfo::exists(dir.filePath(name + QLatin1String(suffix))))
            found << name + QLatin1String(suffix);
    }
    return found + dir.entryList({name + QStringLiteral("-mj*")}, QDir::Files | QDir::Hidden);
}

// A program killed in the middle of a write leaves a journal beside each
// file it was writing, which the engine plays back into that file the next
// time it opens it. Each file of FOLDER that has one is opened and read, so
// that this happens now, while the journals stand beside the files they
// belong to. A file the engine cannot settle (damaged, read-only, held by
// another program) keeps its journal, which then goes wherever it goes.
void settleJournals(const QString &folder)
{
    for (DatabaseFile file : allDatabaseFiles()) {
        const QString name = databaseFileName(file);
        const QString path = QDir(folder).filePath(name);
        if (!QFileInfo::exists(path) || companionsOf(folder, name).isEmpty())
            continue;
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, 1000);
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    }
}

std::unique_ptr<StoreCopy> openCopy(const QString &folder)
{
    try {
        return openStoreCopy(folder);
    } catch (const DatabaseError &error) {
        throw BackupError(QStringLiteral("%1: %2").arg(QDir(folder).filePath(error.subject()), error.detail()));
    }
}

// Writes STORE, the store of FOLDER, into a new backup folder of
// DESTINATION; see backupWorkingFolder.
QString writeBackup(StoreCopy &store, const QString &folder, const QString &destination, const QDateTime &now)
{
    QString notMade;
    if (!makeOwnerOnlyFolder(destination, &notMade))
        throw BackupError(notMade);
    const QString finalPath = QDir(destination).filePath(kPrefix + stamp(now));
    if (QFileInfo::exists(finalPath))
        throw BackupError(QStringLiteral("%1 already exists").arg(finalPath));
    const QString partial = finalPath + kPartial;
    std::optional<FolderHold> making;
    {
        // Pruning leaves the partial folders alone meanwhile.
        const FolderHold starting(destination, LOCK_SH);
        if ((QFileInfo::exists(partial) || QFileInfo(partial).isSymLink()) && !removeAbandoned(partial))
            throw BackupError(QStringLiteral("%1 is in the way: a backup is being made into it, or it is no "
                                             "folder of a backup")
                                  .arg(partial));
        if (::mkdir(QFile::encodeName(partial).constData(), S_IRWXU) != 0)
            throw BackupError(QStringLiteral("the folder %1 cannot be created: %2")
                                  .arg(partial, QString::fromLocal8Bit(std::strerror(errno))));
        making.emplace(partial, LOCK_EX | LOCK_NB);
    }
    try {
        store.writeInto(partial);
    } catch (const DatabaseError &error) {
        removeFolder(partial);
        throw BackupError(QStringLiteral("%1: %2").arg(QDir(folder).filePath(error.subject()), error.detail()));
    } catch (...) {
        removeFolder(partial);
        throw;
    }
    if (!QDir().rename(partial, finalPath)) {
        removeFolder(partial);
        throw BackupError(QStringLiteral("%1 cannot be named %2").arg(partial, finalPath));
    }
    return finalPath;
}

} // namespace

QString backupWorkingFolder(const QString &folder, const QString &destination, const QDateTime &now)
{
    return writeBackup(*openCopy(folder), folder, destination, now);
}

QStringList backupsIn(const QString &destination)
{
    // Only the folders it made itself: whatever else is there, a link above
    // all, is left alone.
    QStringList found;
    const QDir dir(destination);
    for (const QString &name : dir.entryList({kPrefix + QStringLiteral("*")},
                                             QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        if (isBackupName(name) && isRealFolder(dir.filePath(name)))
            found << dir.filePath(name);
    }
    return found;
}

void pruneBackups(const QString &destination, int keep)
{
    removeAbandonedPartials(destination);
    const QStringList all = backupsIn(destination);
    for (qsizetype i = 0; i + keep < all.size(); ++i)
        removeFolder(all[i]);
}

int backupsKeptBeforeTransfer()
{
    bool ok = false;
    const int kept = qEnvironmentVariableIntValue("BRISVANA_BACKUPS", &ok);
    return ok && kept >= 0 ? kept : 10;
}

void backupBeforeTransfer(const QString &folder)
{
    const int keep = backupsKeptBeforeTransfer();
    if (keep == 0)
        return;
    const std::unique_ptr<StoreCopy> store = openCopy(folder);
    if (!store->madeBeforeTransfer())
        return;
    const QString destination = QDir(folder).filePath(QStringLiteral("backups"));
    QDateTime now = QDateTime::currentDateTime();
    // Two transfers within a second keep both copies.
    while (QFileInfo::exists(QDir(destination).filePath(kPrefix + stamp(now)))
           || QFileInfo::exists(QDir(destination).filePath(kPrefix + stamp(now) + kPartial)))
        now = now.addSecs(1);
    writeBackup(*store, folder, destination, now);
    pruneBackups(destination, keep);
}

QString restoreBackup(const QString &backup, const QString &folder, const QDateTime &now)
{
    if (const QString refusal = restoreRefusal(backup, folder); !refusal.isEmpty())
        throw BackupError(refusal);
    for (DatabaseFile file : allDatabaseFiles())
        checkBackupFile(backup, file);
    QString error;
    if (!makeOwnerOnlyFolder(folder, &error))
        throw BackupError(error);
    std::optional<FolderLock> held;
    try {
        held.emplace(folder, QStringLiteral("brisvana-db restore"));
    } catch (const FolderInUse &inUse) {
        throw BackupError(inUse.userText());
    }

    // The backup's files first go beside their places, then the current
    // files step aside and the copies take their names.
    QStringList staged;
    const auto unstage = [&] {
        for (const QString &path : staged)
            QFile::remove(path);
    };
    for (DatabaseFile file : allDatabaseFiles()) {
        const QString name = databaseFileName(file);
        const QString copy = QDir(folder).filePath(QStringLiteral(".") + name + QStringLiteral(".restoring"));
        QFile::remove(copy);
        if (!QFile::copy(QDir(backup).filePath(name), copy)) {
            unstage();
            throw BackupError(QStringLiteral("%1 cannot be copied into %2").arg(name, folder));
        }
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        staged << copy;
    }
    // The current files step aside with what the engine keeps beside them,
    // once it has played back what it could: no journal of theirs may stay
    // beside the files that take their names.
    settleJournals(folder);
    QStringList current;
    for (DatabaseFile file : allDatabaseFiles()) {
        const QString name = databaseFileName(file);
        if (QFileInfo::exists(QDir(folder).filePath(name)))
            current << name;
        current += companionsOf(folder, name);
    }
    QString replaced;
    if (!current.isEmpty()) {
        replaced = QDir(folder).filePath(QStringLiteral("replaced-") + stamp(now));
        if (!makeOwnerOnlyFolder(replaced, &error)) {
            unstage();
            throw BackupError(error);
        }
        QStringList moved;
        for (const QString &name : std::as_const(current)) {
            if (!QFile::rename(QDir(folder).filePath(name), QDir(replaced).filePath(name))) {
                for (const QString &m : std::as_const(moved))
                    QFile::rename(QDir(replaced).filePath(m), QDir(folder).filePath(m));
                unstage();
                throw BackupError(
                    QStringLiteral("%1 cannot be moved into %2").arg(QDir(folder).filePath(name), replaced));
            }
            moved << name;
        }
    }
    for (DatabaseFile file : allDatabaseFiles()) {
        const QString name = databaseFileName(file);
        QFile::rename(QDir(folder).filePath(QStringLiteral(".") + name + QStringLiteral(".restoring")),
                      QDir(folder).filePath(name));
    }
    return replaced;
}

} // namespace brisvana
