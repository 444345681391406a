#include "store/engines/server_engine.h"

#include "store/database.h"
#include "store/engines/dialect.h"
#include "store/engines/server_connection.h"
#include "store/engines/upgrade_transaction.h"
#include "store/schema.h"
#include "store/server_config.h"
#include "store/settings.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

namespace brisvana {

namespace {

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
DatabaseError::Kind kindOf(const QSqlError &error, const QSqlDatabase &db)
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

// The statements that create FILE's tables, indexes and triggers in the
// schema first on the search path, with the table that holds the version
// and our mark (brisvana_versao).
QStringList createStatements(DatabaseFile file)
{
    QStringList statements;
    for (const QString &sql : schema::createStatements(file))
        statements << dialect::serverDefinition(sql);
    statements << dialect::serverOnlyDefinitions(file);
    statements << dialect::serverDefinition(
        QStringLiteral("create table brisvana_versao (aplicacao integer not null, versao integer not null)"))
               << QStringLiteral("insert into brisvana_versao (aplicacao, versao) values (%1, %2)")
                      .arg(schema::kApplicationId)
                      .arg(schema::kCurrentVersion);
    return statements;
}

// Reads rows through the driver's row, converting each text once.
class ServerRowReader final : public RowReader::Engine {
public:
    ServerRowReader(Database &db, const QString &sql, const QVariantList &values)
        : m_query(db.run(sql, values))
    {
    }
    bool next() override
    {
        m_texts.clear();
        if (!m_query.next())
            return false;
        if (m_columns < 0)
            m_columns = m_query.record().count();
        m_texts.resize(size_t(m_columns));
        m_converted.assign(size_t(m_columns), false);
        return true;
    }
    std::string_view text(int column) const override
    {
        if (!m_converted[size_t(column)]) {
            m_texts[size_t(column)] = m_query.value(column).toString().toUtf8();
            m_converted[size_t(column)] = true;
        }
        const QByteArray &t = m_texts[size_t(column)];
        return std::string_view(t.constData(), size_t(t.size()));
    }
    qint64 integer(int column) const override { return m_query.value(column).toLongLong(); }
    double real(int column) const override { return m_query.value(column).toDouble(); }

private:
    QSqlQuery m_query;
    int m_columns = -1;
    mutable std::vector<QByteArray> m_texts;
    mutable std::vector<bool> m_converted;
};

} // namespace

ServerEngine::ServerEngine(DatabaseFile file, const QString &folder, const ServerConfig &config)
    : m_file(file)
    , m_folder(folder)
    , m_workstation(server_connection::workstationOf(folder))
    , m_serverName(config.describe())
    , m_connectionName(server_connection::take(config, databaseFileName(file), folder))
    , m_db(QSqlDatabase::database(m_connectionName, false))
{
    try {
        checkSchema(m_file, dialect::schemaOf(m_file));
        prepareWorkstationTables(m_file, false);
        QSqlQuery q(m_db);
        // This workstation's own tables come before the shared ones.
        if (!q.exec(QStringLiteral("SET search_path TO %1, %2")
                        .arg(dialect::workstationSchema(m_workstation, m_file), dialect::schemaOf(m_file))))
            fail(q.lastError());
    } catch (...) {
        close(false);
        throw;
    }
}

ServerEngine::~ServerEngine()
{
    close(false);
}

QSqlQuery ServerEngine::exec(const QString &sql)
{
    QSqlQuery statement(m_db);
    if (!statement.exec(sql))
        fail(statement.lastError());
    return statement;
}

void ServerEngine::prepareWorkstationTables(DatabaseFile file, bool inTransaction)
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
        remakeOutdatedCopies(own, shared, dialect::workstationTables(file), inTransaction);
        ready.insert(key);
    }
}

void ServerEngine::remakeOutdatedCopies(const QString &own, const QString &shared, const QStringList &tables,
                                        bool inTransaction)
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
    // shared tables and their copies both, which statement() would not keep
    // apart.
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
        const bool ownTransaction = !inTransaction;
        if (ownTransaction && !m_db.transaction())
            fail(m_db.lastError());
        try {
            exec(QStringLiteral("ALTER TABLE %1 RENAME TO \"%2_antes\"").arg(copy, table));
            exec(QStringLiteral("CREATE TABLE %1 (LIKE %2.\"%3\" INCLUDING ALL)").arg(copy, shared, table));
            exec(QStringLiteral("INSERT INTO %1 (%3) SELECT %3 FROM %2 ORDER BY rowid")
                     .arg(copy, before, kept.join(QLatin1Char(','))));
            exec(QStringLiteral("DROP TABLE %1").arg(before));
            exec(statement(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'rowid'), "
                                          "coalesce(max(rowid), 0) + 1, false) FROM %1")
                               .arg(statement(copy))));
            if (ownTransaction && !m_db.commit())
                fail(m_db.lastError());
        } catch (...) {
            if (ownTransaction)
                m_db.rollback();
            throw;
        }
    }
}

QString ServerEngine::statement(const QString &sql) const
{
    return dialect::serverSql(sql, m_workstation);
}

QStringList ServerEngine::definition(const QString &sql) const
{
    return dialect::serverDefinition(sql);
}

void ServerEngine::checkSchema(DatabaseFile file, const QString &schemaName)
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
        upgrade(file, schemaName, version);
    }
}

void ServerEngine::upgrade(DatabaseFile file, const QString &schemaName, int fromVersion)
{
    // Every step and the new version number in one transaction, which waits
    // for another workstation upgrading the same schema: the schema is
    // either upgraded entirely or left as it was. A server store starts at a
    // version with the alerts, whose readings need no check.
    QList<UpgradeStep> steps;
    steps.push_back(
        {{}, [&] {
             QSqlQuery lock(m_db);
             if (lock.exec(QStringLiteral("LOCK TABLE %1.brisvana_versao IN EXCLUSIVE MODE").arg(schemaName)))
                 return QString();
             return lock.lastError().text();
         }});
    for (const QString &definition : schema::upgradeStatements(file, schemaName, fromVersion))
        for (const QString &sql : dialect::serverDefinition(definition))
            steps.push_back({sql, {}});
    steps.push_back(
        {QStringLiteral("UPDATE %1.brisvana_versao SET versao = %2").arg(schemaName).arg(schema::kCurrentVersion), {}});
    const QString error = runUpgradeTransaction(m_db, QStringLiteral("BEGIN"), steps);
    if (!error.isEmpty())
        throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(file), m_folder,
                            m_serverName + QStringLiteral(": ") + error);
}

void ServerEngine::attach(DatabaseFile file, const QString &alias, bool inTransaction)
{
    // The three are schemas of one database: named by their schema, the
    // tables of FILE are already there.
    if (alias != dialect::schemaOf(file))
        throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(m_file), m_folder,
                            QStringLiteral("%1 is attached as %2, not as its schema %3")
                                .arg(databaseFileName(file), alias, dialect::schemaOf(file)));
    checkSchema(file, alias);
    prepareWorkstationTables(file, inTransaction);
}

void ServerEngine::close(bool inTransaction) noexcept
{
    if (m_connectionName.isEmpty())
        return;
    if (inTransaction && m_db.isOpen())
        m_db.rollback();
    m_db = QSqlDatabase();
    server_connection::giveBack(m_connectionName);
    m_connectionName.clear();
}

QString ServerEngine::path() const
{
    return m_serverName + QLatin1Char('/') + dialect::schemaOf(m_file);
}

DatabaseError ServerEngine::failure(const QSqlError &error) const
{
    return DatabaseError(kindOf(error, m_db), databaseFileName(m_file), m_folder,
                         m_serverName + QStringLiteral(": ") + error.text());
}

void ServerEngine::checkWritable()
{
    // A standby server, or a user the server lets read only.
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT pg_is_in_recovery(), has_table_privilege('%1.brisvana_versao', 'UPDATE')")
                    .arg(dialect::schemaOf(m_file)))
        || !q.next())
        fail(q.lastError());
    if (q.value(0).toBool() || !q.value(1).toBool())
        throw DatabaseError(DatabaseError::Kind::ReadOnly, databaseFileName(m_file), m_folder,
                            m_serverName + QStringLiteral(": read-only"));
}

QStringList ServerEngine::columnsOf(Database &db, const QString &table)
{
    // schema.table or table, each part quoted, as the server names it.
    QStringList parts = statement(table).remove(QLatin1Char('"')).split(QLatin1Char('.'));
    for (QString &part : parts)
        part = QStringLiteral("\"%1\"").arg(part);
    QStringList columns;
    QSqlQuery q = db.run(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(?) "
                                        "AND attnum > 0 AND NOT attisdropped AND attname <> 'rowid' ORDER BY attnum"),
                         {parts.join(QLatin1Char('.'))});
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

void ServerEngine::continueRowNumbers(Database &db, const QString &table)
{
    db.run(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'rowid'), coalesce(max(rowid), 0) + 1, false) "
                          "FROM %1")
               .arg(statement(table)));
}

QStringList ServerEngine::tables(Database &db)
{
    return db.texts(QStringLiteral("SELECT DISTINCT tablename FROM pg_tables "
                                   "WHERE schemaname = ANY (current_schemas(false)) ORDER BY tablename"));
}

void ServerEngine::holdUntilCommit(Database &db, const QString &name)
{
    db.runKept(dialect::holdUntilCommit(), {name});
}

std::unique_ptr<RowReader::Engine> ServerEngine::rowReader(Database &db, const QString &sql, const QVariantList &values)
{
    return std::make_unique<ServerRowReader>(db, sql, values);
}

std::optional<int> ServerEngine::ownPort(Database &definicoes)
{
    // A workstation that chose a port keeps it; one that never did starts
    // on the port stored for all.
    if (const QVariant own = definicoes.value(QStringLiteral("SELECT porta FROM TbPortaPosto")); own.isValid())
        return own.toInt();
    return std::nullopt;
}

bool ServerEngine::keepOwnPort(Database &definicoes, int porta)
{
    definicoes.run(QStringLiteral("WITH earlier AS (DELETE FROM TbPortaPosto) "
                                  "INSERT INTO TbPortaPosto (porta) VALUES (?)"),
                   {porta});
    return true;
}

std::optional<qint32> ServerEngine::takenUpdateNumber(Database &definicoes)
{
    // Several workstations read updates at once: each takes its number when
    // it first asks for it, in one statement, and keeps it (a retried update
    // goes on with it) until its update ends. Asked at every frame of a
    // transfer, like the files' number.
    const QVariant kept = definicoes.keptValue(QStringLiteral("SELECT numero FROM TbNumeroReservado"));
    if (kept.isValid())
        return kept.toInt();
    const QVariant taken = definicoes.value(
        QStringLiteral("WITH taken AS (UPDATE \"TbComunicações\" SET NActualizacoes = NActualizacoes + 1 "
                       "WHERE rowid = ")
        + firstSettingsRow()
        + QStringLiteral(" RETURNING NActualizacoes - 1 AS numero) "
                         "INSERT INTO TbNumeroReservado (numero) SELECT numero FROM taken RETURNING numero"));
    if (!taken.isValid())
        definicoes.fail(QStringLiteral("the settings table TbComunicações has no row"));
    return taken.toInt();
}

bool ServerEngine::releaseUpdateNumber(Database &definicoes)
{
    // The number was taken when the update began.
    definicoes.run(QStringLiteral("DELETE FROM TbNumeroReservado"));
    return true;
}

void ServerEngine::create(const ServerConfig &config, const QString &folder, const QList<FirstRow> &rows)
{
    // The three schemas, made in one transaction: all of them or none.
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
            statements << createStatements(file);
            for (const QString &sql : std::as_const(statements)) {
                if (!q.exec(sql)) {
                    error = q.lastError().text() + QStringLiteral(" in: ") + sql;
                    break;
                }
            }
            for (const FirstRow &row : rows) {
                if (!error.isEmpty() || row.file != file)
                    continue;
                q.prepare(dialect::serverSql(row.statement, server_connection::workstationOf(folder)));
                for (const QVariant &value : row.values)
                    q.addBindValue(value);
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

} // namespace brisvana
