#include "store/database.h"

#include "store/password.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <sqlite3.h>

#include <atomic>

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

// Makes PATH, empty, for SQLite to fill, and notes it in CREATED. The files
// hold the password hash and the clients' addresses and tax numbers, so only
// their owner may read or write them, whatever the umask; SQLite gives its
// journal the same permissions. An existing file is never replaced.
void createOwnerOnlyFile(const QString &path, DatabaseFile file, const QString &folder, QStringList &created)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile blank(path);
    if (!blank.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
        throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(file), folder, blank.errorString());
    created << path;
    // The umask may have taken the owner's rights away at the creation.
    if (!blank.setPermissions(ownerOnly))
        throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(file), folder, blank.errorString());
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
    default:
        return DatabaseError::Kind::Failed;
    }
}

} // namespace

Database::Database(DatabaseFile file, const QString &folder)
    : m_file(file)
    , m_folder(QDir(folder).absolutePath())
    , m_connectionName(nextConnectionName())
{
    const QString fileName = databaseFileName(file);
    const QString path = filePath(file, m_folder);
    if (!QFileInfo(path).isFile())
        throw DatabaseError(DatabaseError::Kind::Missing, fileName, m_folder, QStringLiteral("missing"));

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // mode=rw: open an existing file for reading and writing, never create one.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    m_db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"));
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        closeConnection();
        throw DatabaseError(kindOf(error), fileName, m_folder, error.text());
    }

    try {
        checkSchema(file, QStringLiteral("main"));
    } catch (...) {
        closeConnection();
        throw;
    }
}

void Database::checkSchema(DatabaseFile file, const QString &schemaName)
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
    if (version < schema::kCurrentVersion) {
        QString error;
        if (!schema::upgrade(m_db, file, schemaName, version, &error)) {
            throw DatabaseError(DatabaseError::Kind::Failed, fileName, m_folder, error);
        }
    }
}

void Database::attach(DatabaseFile file, const QString &alias)
{
    const QString path = filePath(file, m_folder);
    if (!QFileInfo(path).isFile())
        throw DatabaseError(DatabaseError::Kind::Missing, databaseFileName(file), m_folder,
                            QStringLiteral("missing"));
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
}

Database::~Database()
{
    closeConnection();
}

void Database::closeConnection() noexcept
{
    if (m_connectionName.isEmpty())
        return;
    m_kept.clear(); // statements go before their connection
    if (m_db.isOpen()) {
        if (m_inTransaction)
            m_db.rollback(); // a transaction left open by a failure ends here, undone
        m_db.close();
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

QString Database::path() const
{
    return filePath(m_file, m_folder);
}

void Database::fail(const QString &detail) const
{
    throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(m_file), m_folder, detail);
}

void Database::fail(const QSqlError &error) const
{
    throw DatabaseError(kindOf(error), databaseFileName(m_file), m_folder, error.text());
}

QSqlQuery Database::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q.lastError());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError());
    return q;
}

QSqlQuery Database::prepare(const QString &sql)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q.lastError());
    return q;
}

QSqlQuery &Database::runKept(const QString &sql, const QVariantList &values)
{
    std::unique_ptr<QSqlQuery> &kept = m_kept[sql];
    if (!kept) {
        auto statement = std::make_unique<QSqlQuery>(m_db);
        statement->setForwardOnly(true);
        if (!statement->prepare(sql))
            fail(statement->lastError());
        kept = std::move(statement);
    }
    execute(*kept, values);
    return *kept;
}

void Database::execute(QSqlQuery &statement, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        statement.bindValue(i, values[i]);
    if (!statement.exec())
        fail(statement.lastError());
}

QVariant Database::value(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = run(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

void Database::checkWritable()
{
    // The engine opens a file it may not write read-only, without a word.
    if (sqlite3_db_readonly(engine(), "main") == 1)
        throw DatabaseError(DatabaseError::Kind::ReadOnly, databaseFileName(m_file), m_folder,
                            QStringLiteral("read-only"));
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        fail(q.lastError());
    q.exec(QStringLiteral("ROLLBACK"));
}

sqlite3 *Database::engine()
{
    return *static_cast<sqlite3 *const *>(m_db.driver()->handle().constData());
}

QStringList Database::texts(const QString &sql)
{
    sqlite3 *handle = engine();
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK)
        fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    QStringList list;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        list << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                                  sqlite3_column_bytes(statement, 0));
    }
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errmsg(handle)));
    return list;
}

void checkDatabaseFiles(const QString &folder)
{
    for (DatabaseFile file : allDatabaseFiles())
        Database(file, folder).checkWritable();
}

void Database::beginTransaction()
{
    if (!m_db.transaction())
        fail(m_db.lastError());
    m_inTransaction = true;
}

void Database::commit()
{
    // Through a statement of its own, so that the engine's result code (a
    // full disk above all) reaches the error; the driver's commit keeps only
    // the text.
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("COMMIT")))
        fail(q.lastError());
    m_inTransaction = false;
}

void Database::rollback() noexcept
{
    if (m_inTransaction)
        m_db.rollback();
    m_inTransaction = false;
}

void createDatabaseFiles(const QString &folder)
{
    const QString absolute = QDir(folder).absolutePath();
    for (DatabaseFile file : allDatabaseFiles()) {
        if (QFileInfo::exists(filePath(file, absolute)))
            throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(file), absolute,
                                QStringLiteral("already exists; nothing was created"));
    }
    if (!QDir().mkpath(absolute))
        throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(DatabaseFile::Definicoes),
                            absolute, QStringLiteral("the folder cannot be created"));

    // The password of a new installation is empty, kept as its hash like any
    // other, so that an empty password opens the queries until the
    // administrator sets one.
    const QString emptyPasswordHash = hashPassword(QString());

    QStringList created;
    try {
        for (DatabaseFile file : allDatabaseFiles()) {
            const QString path = filePath(file, absolute);
            createOwnerOnlyFile(path, file, absolute, created);
            const QString connection = nextConnectionName();
            QString error;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
                db.setDatabaseName(path);
                if (db.open()) {
                    QStringList statements = schema::createStatements(file);
                    statements << QStringLiteral("PRAGMA application_id = %1").arg(schema::kApplicationId)
                               << QStringLiteral("PRAGMA user_version = %1").arg(schema::kCurrentVersion);
                    db.transaction();
                    QSqlQuery q(db);
                    for (const QString &sql : std::as_const(statements)) {
                        if (!q.exec(sql)) {
                            error = q.lastError().text() + QStringLiteral(" in: ") + sql;
                            break;
                        }
                    }
                    // The one settings row.
                    if (error.isEmpty() && file == DatabaseFile::Definicoes) {
                        const QString sql = QStringLiteral(
                            "INSERT INTO \"TbComunicações\" (Porta, idioma, pwd, NActualizacoes) "
                            "VALUES (1, 'PT', ?, 1)");
                        q.prepare(sql);
                        q.addBindValue(emptyPasswordHash);
                        if (!q.exec())
                            error = q.lastError().text() + QStringLiteral(" in: ") + sql;
                    }
                    q = QSqlQuery();
                    if (error.isEmpty() && !db.commit())
                        error = db.lastError().text();
                } else {
                    error = db.lastError().text();
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(connection);
            if (!error.isEmpty())
                throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(file), absolute, error);
        }
    } catch (...) {
        // Leave nothing half made behind: only the files made here are removed.
        for (const QString &path : std::as_const(created))
            QFile::remove(path);
        throw;
    }
}

} // namespace brisvana
