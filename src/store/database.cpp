#include "store/database.h"

#include "store/password.h"
#include "store/private_files.h"
#include "store/row_reader.h"
#include "store/schema.h"
#include "store/server_config.h"
#include "store/server_connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <sqlite3.h>

#include <QSet>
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

// The SQLSTATE classes of a connection that is gone: 08, connection
// exception; 57P, the server shutting down or not taking connections.
bool isConnectionState(const QString &state)
{
    return state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"));
}

// The connection DB no longer reaches its server. Asked only after a
// failure the server said nothing about: a connection whose server went away
// fails every statement without a word from it.
bool connectionLost(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return true;
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT 1")))
        return false;
    const QString state = probe.lastError().nativeErrorCode();
    return state.isEmpty() || isConnectionState(state);
}

// What an error of the server on DB means for the user, from its SQLSTATE.
DatabaseError::Kind serverKindOf(const QSqlError &error, const QSqlDatabase &db)
{
    const QString state = error.nativeErrorCode();
    if (state == QLatin1String("25006")) // read-only transaction (a standby)
        return DatabaseError::Kind::ReadOnly;
    if (state == QLatin1String("55P03") || state == QLatin1String("40001") || state == QLatin1String("40P01"))
        return DatabaseError::Kind::Locked; // lock not available, serialization failure, deadlock
    if (state == QLatin1String("53100"))    // disk full
        return DatabaseError::Kind::DiskFull;
    if (isConnectionState(state))
        return DatabaseError::Kind::Unreachable; // connection lost, server shut down
    if (error.type() == QSqlError::ConnectionError)
        return DatabaseError::Kind::Unreachable;
    if (state.isEmpty() && connectionLost(db))
        return DatabaseError::Kind::Unreachable;
    return DatabaseError::Kind::Failed;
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

} // namespace

Database::Database(DatabaseFile file, const QString &folder)
    : m_file(file)
    , m_folder(QDir(folder).absolutePath())
    , m_connectionName(nextConnectionName())
{
    const QString fileName = databaseFileName(file);
    std::optional<ServerConfig> server;
    try {
        server = serverConfigOf(m_folder);
    } catch (const ServerConfigError &error) {
        throw DatabaseError(DatabaseError::Kind::Unreachable, fileName, m_folder, error.userText());
    }
    if (server) {
        openOnServer(*server);
        return;
    }
    const QString path = filePath(file, m_folder);
    if (!QFileInfo(path).isFile())
        throw DatabaseError(DatabaseError::Kind::Missing, fileName, m_folder, QStringLiteral("missing"));

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // mode=rw: open an existing file for reading and writing, never create one.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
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

void Database::openOnServer(const ServerConfig &config)
{
    m_kind = StoreKind::Server;
    m_serverName = config.describe();
    m_workstation = server_connection::workstationOf(m_folder);
    const QString fileName = databaseFileName(m_file);
    m_connectionName = server_connection::take(config, fileName, m_folder);
    m_db = QSqlDatabase::database(m_connectionName, false);
    try {
        checkSchema(m_file, dialect::schemaOf(m_file));
        prepareWorkstationTables(m_file);
        QSqlQuery q(m_db);
        // This workstation's own tables come before the shared ones.
        if (!q.exec(QStringLiteral("SET search_path TO %1, %2")
                        .arg(dialect::workstationSchema(m_workstation, m_file), dialect::schemaOf(m_file))))
            fail(q.lastError());
    } catch (...) {
        closeConnection();
        throw;
    }
}

void Database::prepareWorkstationTables(DatabaseFile file)
{
    // Made the first time this workstation uses FILE; a connection that
    // comes back from the idle ones has seen them already.
    static thread_local QSet<QString> ready;
    const QString own = dialect::workstationSchema(m_workstation, file);
    const QString shared = dialect::schemaOf(file);
    const QString key = m_connectionName + QLatin1Char('/') + own;
    QSqlQuery q(m_db);
    if (!ready.contains(key)) {
        if (!q.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(own)))
            fail(q.lastError());
        for (const QString &table : dialect::workstationTables(file)) {
            const QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS %1.\"%3\" (LIKE %2.\"%3\" INCLUDING ALL)")
                                    .arg(own, shared, table);
            if (!q.exec(sql))
                fail(q.lastError());
        }
        for (const QString &sql : dialect::workstationOnlyDefinitions(file, own)) {
            if (!q.exec(sql))
                fail(q.lastError());
        }
        remakeOutdatedCopies(own, shared, dialect::workstationTables(file));
        ready.insert(key);
    }
}

void Database::remakeOutdatedCopies(const QString &own, const QString &shared, const QStringList &tables)
{
    // The columns of a table as one text, to compare a copy with its table.
    static const QString columns =
        QStringLiteral("(SELECT string_agg(attname || ' ' || format_type(atttypid, atttypmod), ', ' ORDER BY attnum) "
                       "FROM pg_attribute WHERE attrelid = %1 AND attnum > 0 AND NOT attisdropped)");
    QSqlQuery q(m_db);
    q.prepare(
        QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE n.nspname = ? AND c.relname = ANY (string_to_array(?, ',')) AND %1 IS DISTINCT FROM %2")
            .arg(columns.arg(QStringLiteral("c.oid")),
                 columns.arg(QStringLiteral("to_regclass(quote_ident(?) || '.' || quote_ident(c.relname))"))));
    q.addBindValue(shared);
    q.addBindValue(tables.join(QLatin1Char(',')));
    q.addBindValue(own);
    if (!q.exec())
        fail(q.lastError());
    QStringList outdated;
    while (q.next())
        outdated << q.value(0).toString();
    q.finish();
    // Written as the server names things: the statements below name the
    // shared tables and their copies both, which forEngine would not keep apart.
    const auto exec = [this](const QString &sql) {
        QSqlQuery statement(m_db);
        if (!statement.exec(sql))
            fail(statement.lastError());
        return statement;
    };
    for (const QString &table : std::as_const(outdated)) {
        // Scratch rows could go, but the copies also hold the ports' devices
        // and the report of an update under way: the rows stay, in the
        // columns the new table still has.
        const QString copy = QStringLiteral("%1.\"%2\"").arg(own, table);
        const QString before = QStringLiteral("%1.\"%2_antes\"").arg(own, table);
        QSqlQuery common =
            exec(QStringLiteral("SELECT quote_ident(a.attname) FROM pg_attribute a WHERE a.attrelid = '%1'::regclass "
                                "AND a.attnum > 0 AND NOT a.attisdropped AND EXISTS (SELECT 1 FROM pg_attribute b "
                                "WHERE b.attrelid = '%2.\"%3\"'::regclass AND b.attname = a.attname "
                                "AND NOT b.attisdropped) ORDER BY a.attnum")
                     .arg(copy, shared, table));
        QStringList kept;
        while (common.next())
            kept << common.value(0).toString();
        common.finish();
        const bool ownTransaction = !m_inTransaction;
        if (ownTransaction && !m_db.transaction())
            fail(m_db.lastError());
        try {
            exec(QStringLiteral("ALTER TABLE %1 RENAME TO \"%2_antes\"").arg(copy, table));
            exec(QStringLiteral("CREATE TABLE %1 (LIKE %2.\"%3\" INCLUDING ALL)").arg(copy, shared, table));
            exec(QStringLiteral("INSERT INTO %1 (%3) SELECT %3 FROM %2 ORDER BY rowid")
                     .arg(copy, before, kept.join(QLatin1Char(','))));
            exec(QStringLiteral("DROP TABLE %1").arg(before));
            continueRowNumbers(copy);
            if (ownTransaction && !m_db.commit())
                fail(m_db.lastError());
        } catch (...) {
            if (ownTransaction)
                m_db.rollback();
            throw;
        }
    }
}

QString Database::forEngine(const QString &sql) const
{
    return m_kind == StoreKind::Server ? dialect::serverSql(sql, m_workstation) : sql;
}

void Database::checkSchema(DatabaseFile file, const QString &schemaName)
{
    const QString fileName = databaseFileName(file);
    if (m_kind == StoreKind::Server) {
        checkServerSchema(file, schemaName);
        return;
    }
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

void Database::checkServerSchema(DatabaseFile file, const QString &schemaName)
{
    const QString fileName = databaseFileName(file);
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT to_regclass('%1.brisvana_versao') IS NOT NULL, "
                               "EXISTS (SELECT 1 FROM pg_namespace WHERE nspname = '%1')")
                    .arg(schemaName))
        || !q.next())
        fail(q.lastError());
    if (!q.value(0).toBool()) {
        if (q.value(1).toBool())
            throw DatabaseError(DatabaseError::Kind::NotADatabase, fileName, m_folder,
                                m_serverName + QStringLiteral(": schema %1 is not of this program").arg(schemaName));
        throw DatabaseError(DatabaseError::Kind::Missing, fileName, m_folder,
                            m_serverName + QStringLiteral(": no schema %1").arg(schemaName));
    }
    if (!q.exec(QStringLiteral("SELECT aplicacao, versao FROM %1.brisvana_versao").arg(schemaName)) || !q.next())
        fail(q.lastError());
    const int applicationId = q.value(0).toInt();
    const int version = q.value(1).toInt();
    q = QSqlQuery();
    if (applicationId != schema::kApplicationId || version < 1)
        throw DatabaseError(DatabaseError::Kind::NotADatabase, fileName, m_folder,
                            m_serverName + QStringLiteral(": not a database of this program"));
    if (version > schema::kCurrentVersion)
        throw DatabaseError(DatabaseError::Kind::TooNew, fileName, m_folder,
                            m_serverName + QStringLiteral(": schema version %1").arg(version));
    if (version < schema::kCurrentVersion) {
        // New tables and triggers go into the shared schema.
        QSqlQuery(m_db).exec(QStringLiteral("SET search_path TO %1").arg(schemaName));
        QString error;
        if (!schema::upgrade(m_db, file, schemaName, version, &error, StoreKind::Server))
            throw DatabaseError(DatabaseError::Kind::Failed, fileName, m_folder,
                                m_serverName + QStringLiteral(": ") + error);
    }
}

void Database::attach(DatabaseFile file, const QString &alias)
{
    if (m_kind == StoreKind::Server) {
        // The three are schemas of one database: named by their schema, the
        // tables of FILE are already there.
        if (alias != dialect::schemaOf(file))
            fail(QStringLiteral("%1 is attached as %2, not as its schema %3")
                     .arg(databaseFileName(file), alias, dialect::schemaOf(file)));
        checkSchema(file, alias);
        prepareWorkstationTables(file);
        return;
    }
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

Database::~Database()
{
    closeConnection();
}

void Database::closeConnection() noexcept
{
    if (m_connectionName.isEmpty())
        return;
    m_kept.clear(); // statements go before their connection
    if (m_kind == StoreKind::Server) {
        if (m_inTransaction && m_db.isOpen())
            m_db.rollback();
        m_inTransaction = false;
        m_db = QSqlDatabase();
        server_connection::giveBack(m_connectionName);
        m_connectionName.clear();
        return;
    }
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
    if (m_kind == StoreKind::Server)
        return m_serverName + QLatin1Char('/') + dialect::schemaOf(m_file);
    return filePath(m_file, m_folder);
}

void Database::fail(const QString &detail) const
{
    throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(m_file), m_folder, detail);
}

void Database::fail(const QSqlError &error) const
{
    const DatabaseError::Kind kind = m_kind == StoreKind::Server ? serverKindOf(error, m_db) : kindOf(error);
    const QString detail =
        m_kind == StoreKind::Server ? m_serverName + QStringLiteral(": ") + error.text() : error.text();
    throw DatabaseError(kind, databaseFileName(lockedFile(kind)), m_folder, detail);
}

DatabaseFile Database::lockedFile(DatabaseError::Kind kind) const
{
    // A statement over several files (a commit above all) fails on
    // whichever of them another program holds; the engine does not say which.
    if (kind != DatabaseError::Kind::Locked || m_kind != StoreKind::Files || m_attached.empty())
        return m_file;
    if (lockedByAnotherProgram(filePath(m_file, m_folder)))
        return m_file;
    for (DatabaseFile file : m_attached) {
        if (lockedByAnotherProgram(filePath(file, m_folder)))
            return file;
    }
    return m_file;
}

QSqlQuery Database::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (values.isEmpty() && m_kind == StoreKind::Server) {
        // The server prepares only queries, not definitions.
        if (!q.exec(forEngine(sql)))
            fail(q.lastError());
        return q;
    }
    if (!q.prepare(forEngine(sql)))
        fail(q.lastError());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError());
    return q;
}

QStringList Database::columnsOf(const QString &table)
{
    const QString sql =
        m_kind == StoreKind::Server
            ? QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(?) AND attnum > 0 "
                             "AND NOT attisdropped AND attname <> 'rowid' ORDER BY attnum")
            : QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid");
    QString name = table;
    if (m_kind == StoreKind::Server) {
        // schema.table or table, each part quoted, as the server names it.
        QStringList parts = forEngine(table).remove(QLatin1Char('"')).split(QLatin1Char('.'));
        for (QString &part : parts)
            part = QStringLiteral("\"%1\"").arg(part);
        name = parts.join(QLatin1Char('.'));
    }
    QStringList columns;
    QSqlQuery q = run(sql, {name});
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

void Database::continueRowNumbers(const QString &table)
{
    if (m_kind != StoreKind::Server)
        return;
    const QString name = forEngine(table);
    run(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'rowid'), coalesce(max(rowid), 0) + 1, false) "
                       "FROM %1")
            .arg(name));
}

QStringList Database::tables()
{
    return texts(m_kind == StoreKind::Server
                     ? QStringLiteral("SELECT DISTINCT tablename FROM pg_tables "
                                      "WHERE schemaname = ANY (current_schemas(false)) ORDER BY tablename")
                     : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
}

void Database::define(const QString &definition)
{
    const QStringList statements =
        m_kind == StoreKind::Server ? dialect::serverDefinition(definition) : QStringList{definition};
    for (const QString &sql : statements) {
        QSqlQuery q(m_db);
        if (!q.exec(sql))
            fail(q.lastError());
    }
}

void Database::keepScratchInMemory()
{
    if (m_kind == StoreKind::Server)
        return; // the server sizes its own memory
    run(QStringLiteral("PRAGMA cache_size = -131072"));
    run(QStringLiteral("PRAGMA temp_store = MEMORY"));
}

QSqlQuery Database::prepare(const QString &sql)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(forEngine(sql)))
        fail(q.lastError());
    return q;
}

QSqlQuery &Database::runKept(const QString &sql, const QVariantList &values)
{
    std::unique_ptr<QSqlQuery> &kept = m_kept[sql];
    if (!kept) {
        auto statement = std::make_unique<QSqlQuery>(m_db);
        statement->setForwardOnly(true);
        if (!statement->prepare(forEngine(sql)))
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

void Database::holdUntilCommit(const QString &name)
{
    if (m_kind == StoreKind::Server)
        runKept(dialect::holdUntilCommit(), {name});
}

void Database::insertRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    constexpr qsizetype kRowsPerStatement = 100;
    const QString row =
        QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QLatin1Char(',')));
    qsizetype next = 0;
    if (rows.size() >= kRowsPerStatement) {
        const QString many = head + QStringList(kRowsPerStatement, row).join(QLatin1Char(','));
        QVariantList values;
        for (; next + kRowsPerStatement <= rows.size(); next += kRowsPerStatement) {
            values.clear();
            for (qsizetype r = next; r < next + kRowsPerStatement; ++r)
                values += rows[r];
            runKept(many, values);
        }
    }
    for (; next < rows.size(); ++next)
        runKept(head + row, rows[next]);
}

QVariant Database::keptValue(const QString &sql, const QVariantList &values)
{
    QSqlQuery &q = runKept(sql, values);
    const QVariant first = q.next() ? q.value(0) : QVariant();
    q.finish(); // a statement left open would hold its read lock
    return first;
}

QVariant Database::value(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = run(sql, values);
    return q.next() ? q.value(0) : QVariant();
}

void Database::checkWritable()
{
    if (m_kind == StoreKind::Server) {
        // A standby server, or a user the server lets read only.
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SELECT pg_is_in_recovery(), has_table_privilege('%1.brisvana_versao', 'UPDATE')")
                        .arg(dialect::schemaOf(m_file)))
            || !q.next())
            fail(q.lastError());
        if (q.value(0).toBool() || !q.value(1).toBool())
            throw DatabaseError(DatabaseError::Kind::ReadOnly, databaseFileName(m_file), m_folder,
                                m_serverName + QStringLiteral(": read-only"));
        return;
    }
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
    if (m_kind == StoreKind::Server)
        return nullptr;
    return *static_cast<sqlite3 *const *>(m_db.driver()->handle().constData());
}

QStringList Database::texts(const QString &sql)
{
    QStringList list;
    RowReader row(*this, sql);
    while (row.next()) {
        const std::string_view text = row.text(0);
        list << QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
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

namespace {

// The three schemas on the folder's server, made in one transaction: all
// of them or none.
void createServerStore(const ServerConfig &config, const QString &folder)
{
    const QString name = server_connection::take(config, databaseFileName(DatabaseFile::Definicoes), folder);
    QString error;
    DatabaseFile failedFile = DatabaseFile::Definicoes;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery q(db);
        QStringList schemas;
        for (DatabaseFile file : allDatabaseFiles())
            schemas << QStringLiteral("'%1'").arg(dialect::schemaOf(file));
        if (!q.exec(QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname IN (%1) ORDER BY nspname")
                        .arg(schemas.join(QLatin1Char(',')))))
            error = q.lastError().text();
        else if (q.next())
            error = QStringLiteral("schema %1 already exists on %2; nothing was created")
                        .arg(q.value(0).toString(), config.describe());
        if (error.isEmpty() && !q.exec(QStringLiteral("BEGIN")))
            error = q.lastError().text();
        for (DatabaseFile file : allDatabaseFiles()) {
            if (!error.isEmpty())
                break;
            failedFile = file;
            QStringList statements{QStringLiteral("CREATE SCHEMA %1").arg(dialect::schemaOf(file)),
                                   QStringLiteral("SET LOCAL search_path TO %1").arg(dialect::schemaOf(file))};
            statements << schema::createServerStatements(file);
            for (const QString &sql : std::as_const(statements)) {
                if (!q.exec(sql)) {
                    error = q.lastError().text() + QStringLiteral(" in: ") + sql;
                    break;
                }
            }
            if (error.isEmpty() && file == DatabaseFile::Definicoes) {
                q.prepare(QStringLiteral("INSERT INTO \"tbcomunicações\" (porta, idioma, pwd, nactualizacoes) "
                                         "VALUES (1, 'PT', ?, 1)"));
                q.addBindValue(hashPassword(QString()));
                if (!q.exec())
                    error = q.lastError().text();
            }
        }
        if (error.isEmpty() && !q.exec(QStringLiteral("COMMIT")))
            error = q.lastError().text();
        if (!error.isEmpty())
            q.exec(QStringLiteral("ROLLBACK"));
    }
    server_connection::giveBack(name);
    if (!error.isEmpty())
        throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(failedFile), folder,
                            config.describe() + QStringLiteral(": ") + error);
}

} // namespace

void createDatabaseFiles(const QString &folder)
{
    const QString absolute = QDir(folder).absolutePath();
    std::optional<ServerConfig> server;
    try {
        server = serverConfigOf(absolute);
    } catch (const ServerConfigError &error) {
        throw DatabaseError(DatabaseError::Kind::Unreachable, databaseFileName(DatabaseFile::Definicoes), absolute,
                            error.userText());
    }
    if (server) {
        createServerStore(*server, absolute);
        return;
    }
    for (DatabaseFile file : allDatabaseFiles()) {
        if (QFileInfo::exists(filePath(file, absolute)))
            throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(file), absolute,
                                QStringLiteral("already exists; nothing was created"));
    }
    if (!makeOwnerOnlyFolder(absolute))
        throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(DatabaseFile::Definicoes), absolute,
                            QStringLiteral("the folder cannot be created"));

    // The password of a new installation is empty, kept as its hash like any
    // other, so that an empty password opens the queries until the
    // administrator sets one.
    const QString emptyPasswordHash = hashPassword(QString());

    QStringList created;
    try {
        for (DatabaseFile file : allDatabaseFiles()) {
            const QString path = filePath(file, absolute);
            createDatabaseFile(path, file, absolute, created);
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
                    // The one settings row.
                    if (!error.isValid() && file == DatabaseFile::Definicoes) {
                        const QString sql =
                            QStringLiteral("INSERT INTO \"TbComunicações\" (Porta, idioma, pwd, NActualizacoes) "
                                           "VALUES (1, 'PT', ?, 1)");
                        q.prepare(sql);
                        q.addBindValue(emptyPasswordHash);
                        if (!q.exec()) {
                            error = q.lastError();
                            failedSql = sql;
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
                throw DatabaseError(kind, databaseFileName(file), absolute, creationFailure(kind, error, failedSql));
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
