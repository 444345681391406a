#pragma once

#include "store/database_error.h"
#include "store/database_file.h"
#include "store/engines/store_engine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <memory>
#include <unordered_map>

struct sqlite3;

namespace brisvana {

// One open database file. Every handler that touches a database opens the file
// it needs with this class, works, and lets it close when the handler returns;
// nothing stays open between handlers. The file must already exist: opening
// never creates or overwrites one (see createDatabaseFiles for that). What
// the store's engine does its own way, the engine does (store_engine.h).
class Database {
public:
    // Opens FILE in FOLDER, the program's working folder. Throws DatabaseError
    // when the file is missing, is not one of our databases, or is too new.
    Database(DatabaseFile file, const QString &folder);
    ~Database();

    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    DatabaseFile file() const { return m_file; }
    // The engine of the folder's store: its files, or a server.
    StoreEngine &storeEngine() { return *m_engine; }
    QString path() const;

    // Runs SQL with VALUES bound to its placeholders, in order. Throws
    // DatabaseError (kind Failed) when the statement fails. The query is
    // positioned before its first row.
    QSqlQuery run(const QString &sql, const QVariantList &values = {});

    // The columns of TABLE as this connection finds it, in order; empty when
    // there is no such table. The server's own insertion order is no column.
    QStringList columnsOf(const QString &table);
    // After rows were put into TABLE with their row numbers given: the next
    // row added gets the number after the highest (the files do so by
    // themselves).
    void continueRowNumbers(const QString &table);
    // The tables this connection reaches without naming a file.
    QStringList tables();
    // Runs a definition of a table, index or trigger written for the files,
    // as this connection's engine needs it.
    void define(const QString &definition);
    // Lets the scratch rows of a long query stay in memory until the commit
    // rather than being written out while it runs.
    void keepScratchInMemory();
    // Inside a transaction: waits while another connection's transaction
    // holds NAME, then holds it until this transaction ends. Files need no
    // such thing: one program writes a working folder of files.
    void holdUntilCommit(const QString &name);
    // A statement prepared once, to be run many times with execute().
    QSqlQuery prepare(const QString &sql);
    // Adds ROWS (each a value for each of COLUMNS, in order) to TABLE, in
    // order, many rows a statement: a statement a row would cost a round
    // trip to a server each.
    void insertRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows);
    void execute(QSqlQuery &statement, const QVariantList &values);

    // Runs SQL as run() does, through a statement that this connection
    // prepares the first time and keeps for every later run of the same SQL:
    // for a connection that serves many runs (a whole transfer). Read the
    // result before the same SQL runs again.
    QSqlQuery &runKept(const QString &sql, const QVariantList &values = {});

    // Runs SQL and returns the first column of its first row, or an invalid
    // QVariant when there is no row.
    QVariant value(const QString &sql, const QVariantList &values = {});
    // The same through a kept statement (see runKept), let go of at once.
    QVariant keptValue(const QString &sql, const QVariantList &values = {});

    // Makes FILE, from the same folder, reachable on this connection as
    // ALIAS (tables named ALIAS.table), so that one transaction can span
    // several files. Throws DatabaseError as the constructor does.
    void attach(DatabaseFile file, const QString &alias);

    // Takes the file's write lock and gives it back, writing nothing: throws
    // DatabaseError when the file is read-only or held by another program.
    void checkWritable();

    void beginTransaction();
    void commit();
    void rollback() noexcept;

    QSqlDatabase &connection() { return m_engine->connection(); }
    // The engine's own handle, for the few places that read many rows at
    // once (without a value object per cell); null on a server.
    sqlite3 *engine();

    // The first column of every row of SQL, as texts, read without a value
    // object per cell (RowReader). Throws DatabaseError.
    QStringList texts(const QString &sql);

    // Throws DatabaseError about this file: DETAIL with kind Failed, or what
    // the engine's ERROR means (a locked or read-only file, a full disk...).
    [[noreturn]] void fail(const QString &detail) const;
    [[noreturn]] void fail(const QSqlError &error) const;

private:
    // The statement as this connection's engine runs it.
    QString forEngine(const QString &sql) const { return m_engine->statement(sql); }

    DatabaseFile m_file;
    QString m_folder;
    std::unique_ptr<StoreEngine> m_engine;
    bool m_inTransaction = false;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_kept;
};

// Runs STEP, whose statements all touch FILE through an attachment, so that
// a failure names FILE rather than the file the connection was opened on.
template <typename Step>
decltype(auto) onFile(DatabaseFile file, Step &&step)
{
    try {
        return step();
    } catch (const DatabaseError &error) {
        throw error.about(databaseFileName(file));
    }
}

// Opens each of the three files of FOLDER and checks that it can be written,
// so that a file that is missing, foreign, read-only or held by another
// program is told before any work depends on it. Throws DatabaseError about
// the first one that cannot be used.
void checkDatabaseFiles(const QString &folder);

// Creates the three files in FOLDER with every table and index, each marked
// with the current schema version, and the one settings row; only their
// owner may read or write them. Refuses, changing nothing, when any of the
// three is already there. Throws DatabaseError.
void createDatabaseFiles(const QString &folder);

} // namespace brisvana
