#pragma once

#include "store/database_error.h"
#include "store/database_file.h"
#include "store/row_reader.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

class QSqlError;
struct sqlite3;

namespace brisvana {

class Database;

// What one kind of store does its own way, behind one face: its connection,
// the SQL it runs (statements are written once, for the files, and each
// engine adapts them), its definitions and triggers, its locks, how rows are
// read, checked and upgraded. A Database owns the engine of its working
// folder; nothing outside the engines asks which engine it is.
class StoreEngine {
public:
    virtual ~StoreEngine() = default;

    // The engine's name, for the tests' reports: "files" or "server".
    virtual QString name() const = 0;

    // Where the opened file is, for messages.
    virtual QString path() const = 0;
    virtual QSqlDatabase &connection() = 0;
    // The engine's own handle, for the few places that read many rows at once
    // straight from the files; null on an engine that has none.
    virtual sqlite3 *handle() = 0;

    // SQL written for the files as this engine runs it.
    virtual QString statement(const QString &sql) const = 0;
    // Whether a query read row by row (forward only) may stay open while
    // other statements run on the same connection; where not, its rows are
    // fetched whole before the next statement runs.
    virtual bool streamsBesideOtherStatements() const = 0;
    // Whether a statement without values is prepared before it runs (an
    // engine may prepare only queries, not definitions).
    virtual bool preparesStatementsWithoutValues() const = 0;
    // What the engine's ERROR means, told about the opened file (or the
    // attached one another program holds).
    virtual DatabaseError failure(const QSqlError &error) const = 0;

    // Makes FILE of the same folder reachable as ALIAS (tables named
    // ALIAS.table), inside a transaction or not. Throws DatabaseError.
    virtual void attach(DatabaseFile file, const QString &alias, bool inTransaction) = 0;
    // Ends the connection; an open transaction is undone.
    virtual void close(bool inTransaction) noexcept = 0;
    // Throws DatabaseError when the opened file cannot be written.
    virtual void checkWritable() = 0;

    // See Database.
    virtual QStringList columnsOf(Database &db, const QString &table) = 0;
    virtual void continueRowNumbers(Database &db, const QString &table) = 0;
    virtual QStringList tables(Database &db) = 0;
    // A definition of a table, index or trigger written for the files, as
    // this engine's statements.
    virtual QStringList definition(const QString &sql) const = 0;
    virtual void keepScratchInMemory(Database &db) = 0;
    virtual void holdUntilCommit(Database &db, const QString &name) = 0;
    // Reads the rows of SQL with VALUES bound, for RowReader.
    virtual std::unique_ptr<RowReader::Engine> rowReader(Database &db, const QString &sql,
                                                         const QVariantList &values) = 0;
    // What the engine's own check finds wrong with the pages of the file
    // reached as SCHEMANAME; empty when sound, and on an engine whose
    // administrator looks after its pages.
    virtual QStringList damage(Database &db, const QString &schemaName) = 0;

    // The settings a workstation keeps to itself where several share one
    // store. The serial port this workstation chose, when it keeps its own.
    virtual std::optional<int> ownPort(Database &definicoes) = 0;
    // Keeps PORTA as this workstation's own; false where the settings row's
    // port is the one.
    virtual bool keepOwnPort(Database &definicoes, int porta) = 0;
    // The update number this workstation took for the update it is reading
    // (taken now when it has none); none where the settings row's number is
    // the one.
    virtual std::optional<qint32> takenUpdateNumber(Database &definicoes) = 0;
    // Lets the number taken go at the end of an update; false where the
    // settings row's number is the one.
    virtual bool releaseUpdateNumber(Database &definicoes) = 0;
};

// The engine of FOLDER's store, open on FILE: the server that FOLDER's
// servidor.conf names, else the files in FOLDER. Throws DatabaseError.
std::unique_ptr<StoreEngine> openStoreEngine(DatabaseFile file, const QString &folder);

// A row every new store starts with: STATEMENT, written for the files, run
// with VALUES on FILE.
struct FirstRow {
    DatabaseFile file;
    QString statement;
    QVariantList values;
};

// Makes FOLDER's store (see createDatabaseFiles) with every table and index
// and the ROWS. Throws DatabaseError.
void createStore(const QString &folder, const QList<FirstRow> &rows);

} // namespace brisvana
