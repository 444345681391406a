#pragma once

#include "store/database_error.h"
#include "store/engines/store_engine.h"

namespace brisvana {

struct ServerConfig;

// The store as three schemas of one PostgreSQL database that several
// workstations share, each with its own copies of the tables it fills for
// itself (dialect.h).
class ServerEngine final : public StoreEngine {
public:
    // Opens FILE's schema on CONFIG's server for the working folder FOLDER
    // (an absolute path). Throws DatabaseError as FilesEngine does, and when
    // the server cannot be reached.
    ServerEngine(DatabaseFile file, const QString &folder, const ServerConfig &config);
    ~ServerEngine() override;

    // Creates the three schemas on CONFIG's server, with ROWS; see createStore.
    static void create(const ServerConfig &config, const QString &folder, const QList<FirstRow> &rows);

    QString name() const override { return QStringLiteral("server"); }
    QString path() const override;
    QSqlDatabase &connection() override { return m_db; }
    sqlite3 *handle() override { return nullptr; }
    QString statement(const QString &sql) const override;
    // The server prepares only queries, not definitions.
    // The server's driver reads a forward-only query in single rows, which
    // the next statement on the connection throws away.
    bool streamsBesideOtherStatements() const override { return false; }
    bool preparesStatementsWithoutValues() const override { return false; }
    DatabaseError failure(const QSqlError &error) const override;
    void attach(DatabaseFile file, const QString &alias, bool inTransaction) override;
    void close(bool inTransaction) noexcept override;
    void checkWritable() override;
    QStringList columnsOf(Database &db, const QString &table) override;
    void continueRowNumbers(Database &db, const QString &table) override;
    QStringList tables(Database &db) override;
    QStringList definition(const QString &sql) const override;
    void keepScratchInMemory(Database &) override { } // the server sizes its own memory
    void holdUntilCommit(Database &db, const QString &name) override;
    std::unique_ptr<RowReader::Engine> rowReader(Database &db, const QString &sql, const QVariantList &values) override;
    // A server checks its own pages, and its administrator looks after them.
    QStringList damage(Database &, const QString &) override { return {}; }
    std::optional<int> ownPort(Database &definicoes) override;
    bool keepOwnPort(Database &definicoes, int porta) override;
    std::optional<qint32> takenUpdateNumber(Database &definicoes) override;
    bool releaseUpdateNumber(Database &definicoes) override;

private:
    [[noreturn]] void fail(const QSqlError &error) const { throw failure(error); }
    void checkSchema(DatabaseFile file, const QString &schemaName);
    void upgrade(DatabaseFile file, const QString &schemaName, int fromVersion);
    // Makes this workstation's own tables of FILE on the server.
    void prepareWorkstationTables(DatabaseFile file, bool inTransaction);
    // Makes again the copies in OWN of those TABLES of SHARED whose columns
    // an upgrade changed.
    void remakeOutdatedCopies(const QString &own, const QString &shared, const QStringList &tables, bool inTransaction);
    // Runs SQL, written as the server names things, on this connection.
    QSqlQuery exec(const QString &sql);

    DatabaseFile m_file;
    QString m_folder;
    QString m_workstation; // this folder's name among the workstations
    QString m_serverName;  // which server, for messages
    QString m_connectionName;
    QSqlDatabase m_db;
};

} // namespace brisvana
