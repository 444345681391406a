#pragma once

#include "store/database_error.h"
#include "store/engines/store_engine.h"

#include <vector>

namespace brisvana {

// The store as the three SQLite files of the working folder, one program
// writing them at a time.
class FilesEngine final : public StoreEngine {
public:
    // Opens FILE in FOLDER (an absolute path). Throws DatabaseError when the
    // file is missing, is not one of ours, or is too new; brings an older
    // one up to date.
    FilesEngine(DatabaseFile file, const QString &folder);
    ~FilesEngine() override;

    // Creates the three files in FOLDER with ROWS; see createStore.
    static void create(const QString &folder, const QList<FirstRow> &rows);

    QString name() const override { return QStringLiteral("files"); }
    QString path() const override;
    QSqlDatabase &connection() override { return m_db; }
    sqlite3 *handle() override;
    QString statement(const QString &sql) const override { return sql; }
    bool streamsBesideOtherStatements() const override { return true; }
    bool preparesStatementsWithoutValues() const override { return true; }
    DatabaseError failure(const QSqlError &error) const override;
    void attach(DatabaseFile file, const QString &alias, bool inTransaction) override;
    void close(bool inTransaction) noexcept override;
    void checkWritable() override;
    QStringList columnsOf(Database &db, const QString &table) override;
    void continueRowNumbers(Database &, const QString &) override { } // the files do so by themselves
    QStringList tables(Database &db) override;
    QStringList definition(const QString &sql) const override { return {sql}; }
    void keepScratchInMemory(Database &db) override;
    // One program writes a working folder of files: nothing to wait for.
    void holdUntilCommit(Database &, const QString &) override { }
    std::unique_ptr<RowReader::Engine> rowReader(Database &db, const QString &sql, const QVariantList &values) override;
    QStringList damage(Database &db, const QString &schemaName) override;
    // One program, one workstation: the settings row holds it all.
    std::optional<int> ownPort(Database &) override { return std::nullopt; }
    bool keepOwnPort(Database &, int) override { return false; }
    std::optional<qint32> takenUpdateNumber(Database &) override { return std::nullopt; }
    bool releaseUpdateNumber(Database &) override { return false; }

private:
    [[noreturn]] void fail(const QSqlError &error) const { throw failure(error); }
    // Checks that SCHEMANAME of this connection is one of our files at a
    // version this program knows; brings older versions up to date.
    void checkSchema(DatabaseFile file, const QString &schemaName);
    void upgrade(DatabaseFile file, const QString &schemaName, int fromVersion);
    // The file a failure of KIND is about: for a lock, the file another
    // program holds among those of this connection; else this one's own.
    DatabaseFile lockedFile(DatabaseError::Kind kind) const;

    DatabaseFile m_file;
    QString m_folder;
    QString m_connectionName;
    QSqlDatabase m_db;
    std::vector<DatabaseFile> m_attached; // files reached through ATTACH, in order
};

} // namespace brisvana
