#include "store/engines/files_engine.h"

#include "store/database.h"
#include "store/engines/upgrade_transaction.h"
#include "store/private_files.h"
#include "store/reading_alerts.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

#include <atomic>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace brisvana {

namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("brisvana-%1").arg(counter++);
}

QString filePath(DatabaseFile file, const QString &folder)
{
    return QDir(folder).filePath(databaseFileName(file));
}

// How long a statement waits for a file that another program holds before
// it gives up with SQLITE_BUSY. The wait runs on the thread that asked, the
// window's own most of the time: a file held for longer is told at once, so
// that the window never freezes on it, rather than waited for.
constexpr int kBusyTimeoutMs = 1000;

// Whether a program other than this one holds a lock on the file PATH. The
// engine locks its files with fcntl() byte ranges, and the kernel lists
// every such lock of the machine, with its process and its file, in
// /proc/locks; the locks of this process are its own connections'.
bool lockedByAnotherProgram(const QString &path)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // "1: POSIX  ADVISORY  READ 4242 08:02:1311 1073741826 1073742335";
    // a waiting request has "->" before its kind.
    const QByteArray file = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':'
                            + QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':'
                            + QByteArray::number(qulonglong(st.st_ino));
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    const QList<QByteArray> lines = locks.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields[1] == "->")
            continue;
        if (fields[1] != "POSIX" && fields[1] != "OFDLCK")
            continue;
        if (fields[5].compare(file, Qt::CaseInsensitive) == 0 && fields[4] != self)
            return true;
    }
    return false;
}

// Makes PATH, empty and owner-only (private_files.h), for SQLite to fill,
// and notes it in CREATED. SQLite gives its journal the same permissions.
// An existing file is never replaced.
void createDatabaseFile(const QString &path, DatabaseFile file, const QString &folder, QStringList &created)
{
    QString error;
    if (!createOwnerOnlyFile(path, &error))
        throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(file), folder, error);
    created << path;
}

// What an error of the engine means for the user, from SQLite's result code.
DatabaseError::Kind kindOf(const QSqlError &error)
{
    bool known = false;
    const int code = error.nativeErrorCode().toInt(&known) & 0xff; // the primary code
    if (!known)
        return DatabaseError::Kind::Failed;
    switch (code) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return DatabaseError::Kind::Locked;
    case 8: // SQLITE_READONLY
        return DatabaseError::Kind::ReadOnly;
    case 13: // SQLITE_FULL
        return DatabaseError::Kind::DiskFull;
    case 14: // SQLITE_CANTOPEN
        return DatabaseError::Kind::Unreadable;
    case 26: // SQLITE_NOTADB: reported only at the first statement
        return DatabaseError::Kind::NotADatabase;
    default: return DatabaseError::Kind::Failed;
    }
}

// Why a file could not be made, for the message that names it: what the
// engine's ERROR means when it means something to the user (a full disk),
// else the engine's own words and the statement SQL that failed.
QString creationFailure(DatabaseError::Kind kind, const QSqlError &error, const QString &sql)
{
    switch (kind) {
    case DatabaseError::Kind::DiskFull: return QStringLiteral("the disk is full; nothing was created");
    case DatabaseError::Kind::ReadOnly: return QStringLiteral("the file cannot be written; nothing was created");
    case DatabaseError::Kind::Locked: return QStringLiteral("another program holds the file; nothing was created");
    case DatabaseError::Kind::Unreadable: return QStringLiteral("the file cannot be opened; nothing was created");
    default: break;
    }
    return sql.isEmpty() ? error.text() : error.text() + QStringLiteral(" in: ") + sql;
}

// Reads rows straight from the engine, without a value object per cell.
class FileRowReader final : public RowReader::Engine {
public:
    FileRowReader(Database &db, const QString &sql, const QVariantList &values)
        : m_db(db)
        , m_handle(db.engine())
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
            m_db.fail(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        for (int i = 0; i < values.size(); ++i) {
            if (bind(i + 1, values[i]) != SQLITE_OK)
                m_db.fail(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        }
    }
    ~FileRowReader() override { sqlite3_finalize(m_statement); }

    bool next() override
    {
        const int step = sqlite3_step(m_statement);
        if (step == SQLITE_ROW)
            return true;
        if (step != SQLITE_DONE)
            m_db.fail(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        return false;
    }
    std::string_view text(int column) const override
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return text ? std::string_view(text, size_t(sqlite3_column_bytes(m_statement, column))) : std::string_view();
    }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_statement, column); }
    double real(int column) const override { return sqlite3_column_double(m_statement, column); }

private:
    int bind(int position, const QVariant &value)
    {
        if (value.isNull())
            return sqlite3_bind_null(m_statement, position);
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool: return sqlite3_bind_int64(m_statement, position, value.toLongLong());
        case QMetaType::Double: return sqlite3_bind_double(m_statement, position, value.toDouble());
        default: {
            const QByteArray text = value.toString().toUtf8();
            return sqlite3_bind_text(m_statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }

    Database &m_db;
    sqlite3 *m_handle;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace

FilesEngine::FilesEngine(DatabaseFile file, const QString &folder)
    : m_file(file)
    , m_folder(folder)
    , m_connectionName(nextConnectionName())
{
    const QString fileName = databaseFileName(file);
    const QString path = filePath(file, m_folder);
    if (!QFileInfo(path).isFile())
        throw DatabaseError(DatabaseError::Kind::Missing, fileName, m_folder, QStringLiteral("missing"));

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // mode=rw: open an existing file for reading and writing, never create one.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    m_db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        close(false);
        throw DatabaseError(kindOf(error), fileName, m_folder, error.text());
    }

    try {
        checkSchema(file, QStringLiteral("main"));
    } catch (...) {
        close(false);
        throw;
    }
}

FilesEngine::~FilesEngine()
{
    close(false);
}

void FilesEngine::checkSchema(DatabaseFile file, const QString &schemaName)
{
    const QString fileName = databaseFileName(file);
    int applicationId = 0;
    int version = 0;
    {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("PRAGMA %1.application_id").arg(schemaName)) || !q.next()) {
            const QSqlError error = q.lastError();
            q = QSqlQuery();
            throw DatabaseError(kindOf(error), fileName, m_folder, error.text());
        }
        applicationId = q.value(0).toInt();
        q.exec(QStringLiteral("PRAGMA %1.user_version").arg(schemaName));
        q.next();
        version = q.value(0).toInt();
    }
    if (applicationId != schema::kApplicationId || version < 1) {
        throw DatabaseError(DatabaseError::Kind::NotADatabase, fileName, m_folder,
                            QStringLiteral("not a database of this program"));
    }
    if (version > schema::kCurrentVersion) {
        throw DatabaseError(DatabaseError::Kind::TooNew, fileName, m_folder,
                            QStringLiteral("schema version %1").arg(version));
    }
    if (version < schema::kCurrentVersion)
        upgrade(file, schemaName, version);
}

void FilesEngine::upgrade(DatabaseFile file, const QString &schemaName, int fromVersion)
{
    // Every step and the new version number in one transaction: a file is
    // either upgraded entirely or left as it was.
    QList<UpgradeStep> steps;
    for (const QString &sql : schema::upgradeStatements(file, schemaName, fromVersion))
        steps.push_back({sql, {}});
    // The readings stored before there were alerts are checked once, as
    // the recording checks every new one.
    if (file == DatabaseFile::Dados && fromVersion < 5) {
        steps.push_back({{}, [&] {
                             QString error;
                             if (reading_alerts::checkStoredReadings(m_db, schemaName, &error) >= 0)
                                 return QString();
                             return error.isEmpty() ? QStringLiteral("the stored readings could not be checked")
                                                    : error;
                         }});
    }
    steps.push_back({QStringLiteral("PRAGMA %1.user_version = %2").arg(schemaName).arg(schema::kCurrentVersion), {}});
    const QString error = runUpgradeTransaction(m_db, QStringLiteral("BEGIN IMMEDIATE"), steps);
    if (!error.isEmpty())
        throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(file), m_folder, error);
}

void FilesEngine::attach(DatabaseFile file, const QString &alias, bool)
{
    const QString path = filePath(file, m_folder);
    if (!QFileInfo(path).isFile())
        throw DatabaseError(DatabaseError::Kind::Missing, databaseFileName(file), m_folder, QStringLiteral("missing"));
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias));
    q.addBindValue(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        throw DatabaseError(kindOf(error), databaseFileName(file), m_folder, error.text());
    }
    q = QSqlQuery();
    try {
        checkSchema(file, alias);
    } catch (...) {
        QSqlQuery(m_db).exec(QStringLiteral("DETACH DATABASE %1").arg(alias));
        throw;
    }
    m_attached.push_back(file);
}

void FilesEngine::close(bool inTransaction) noexcept
{
    if (m_connectionName.isEmpty())
        return;
    if (m_db.isOpen()) {
        if (inTransaction)
            m_db.rollback(); // a transaction left open by a failure ends here, undone
        m_db.close();
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

QString FilesEngine::path() const
{
    return filePath(m_file, m_folder);
}

sqlite3 *FilesEngine::handle()
{
    return *static_cast<sqlite3 *const *>(m_db.driver()->handle().constData());
}

DatabaseError FilesEngine::failure(const QSqlError &error) const
{
    const DatabaseError::Kind kind = kindOf(error);
    return DatabaseError(kind, databaseFileName(lockedFile(kind)), m_folder, error.text());
}

DatabaseFile FilesEngine::lockedFile(DatabaseError::Kind kind) const
{
    // A statement over several files (a commit above all) fails on
    // whichever of them another program holds; the engine does not say which.
    if (kind != DatabaseError::Kind::Locked || m_attached.empty())
        return m_file;
    if (lockedByAnotherProgram(filePath(m_file, m_folder)))
        return m_file;
    for (DatabaseFile file : m_attached) {
        if (lockedByAnotherProgram(filePath(file, m_folder)))
            return file;
    }
    return m_file;
}

void FilesEngine::checkWritable()
{
    // The engine opens a file it may not write read-only, without a word.
    if (sqlite3_db_readonly(handle(), "main") == 1)
        throw DatabaseError(DatabaseError::Kind::ReadOnly, databaseFileName(m_file), m_folder,
                            QStringLiteral("read-only"));
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        fail(q.lastError());
    q.exec(QStringLiteral("ROLLBACK"));
}

QStringList FilesEngine::columnsOf(Database &db, const QString &table)
{
    QStringList columns;
    QSqlQuery q = db.run(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

QStringList FilesEngine::tables(Database &db)
{
    return db.texts(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
}

void FilesEngine::keepScratchInMemory(Database &db)
{
    db.run(QStringLiteral("PRAGMA cache_size = -131072"));
    db.run(QStringLiteral("PRAGMA temp_store = MEMORY"));
}

std::unique_ptr<RowReader::Engine> FilesEngine::rowReader(Database &db, const QString &sql, const QVariantList &values)
{
    return std::make_unique<FileRowReader>(db, sql, values);
}

QStringList FilesEngine::damage(Database &db, const QString &schemaName)
{
    QStringList problems;
    QSqlQuery q = db.run(QStringLiteral("PRAGMA %1.integrity_check").arg(schemaName));
    while (q.next()) {
        if (q.value(0).toString() != QLatin1String("ok"))
            problems << q.value(0).toString();
    }
    return problems;
}

void FilesEngine::create(const QString &folder, const QList<FirstRow> &rows)
{
    for (DatabaseFile file : allDatabaseFiles()) {
        if (QFileInfo::exists(filePath(file, folder)))
            throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(file), folder,
                                QStringLiteral("already exists; nothing was created"));
    }
    if (!makeOwnerOnlyFolder(folder))
        throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(DatabaseFile::Definicoes), folder,
                            QStringLiteral("the folder cannot be created"));

    QStringList created;
    try {
        for (DatabaseFile file : allDatabaseFiles()) {
            const QString path = filePath(file, folder);
            createDatabaseFile(path, file, folder, created);
            const QString connection = nextConnectionName();
            // The statement that failed, and how.
            QSqlError error;
            QString failedSql;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
                db.setDatabaseName(path);
                if (db.open()) {
                    QStringList statements{QStringLiteral("BEGIN")};
                    statements << schema::createStatements(file)
                               << QStringLiteral("PRAGMA application_id = %1").arg(schema::kApplicationId)
                               << QStringLiteral("PRAGMA user_version = %1").arg(schema::kCurrentVersion);
                    QSqlQuery q(db);
                    for (const QString &sql : std::as_const(statements)) {
                        if (!q.exec(sql)) {
                            error = q.lastError();
                            failedSql = sql;
                            break;
                        }
                    }
                    for (const FirstRow &row : rows) {
                        if (error.isValid() || row.file != file)
                            continue;
                        q.prepare(row.statement);
                        for (const QVariant &value : row.values)
                            q.addBindValue(value);
                        if (!q.exec()) {
                            error = q.lastError();
                            failedSql = row.statement;
                        }
                    }
                    // Through a statement, so that the engine's result code
                    // (a full disk above all) comes with the error.
                    if (!error.isValid() && !q.exec(QStringLiteral("COMMIT")))
                        error = q.lastError();
                    q = QSqlQuery();
                } else {
                    error = db.lastError();
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(connection);
            if (error.isValid()) {
                const DatabaseError::Kind kind = kindOf(error);
                throw DatabaseError(kind, databaseFileName(file), folder, creationFailure(kind, error, failedSql));
            }
        }
    } catch (...) {
        // Leave nothing half made behind: only the files made here are removed.
        for (const QString &path : std::as_const(created))
            QFile::remove(path);
        throw;
    }
}

} // namespace brisvana
