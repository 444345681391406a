#include "store/engines/migration.h"

#include "store/backup.h"
#include "store/database.h"
#include "store/engines/dialect.h"
#include "store/folder_lock.h"
#include "store/server_config.h"
#include "store/working_folder_setup.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cmath>

namespace brisvana {

namespace {

// Rows read from a file before they go to the server, many a statement.
constexpr int kRowsPerChunk = 1000;

// Lists the server keeps by itself, from the rows of the tables they list.
bool derived(const QString &table)
{
    return table.compare(QLatin1String("TbListaActualizacoes"), Qt::CaseInsensitive) == 0
           || table.compare(QLatin1String("TbListaRelatorios"), Qt::CaseInsensitive) == 0;
}

// Tables a running revenue query sets aside for a moment: nothing to keep.
bool setAside(const QString &table)
{
    return table.endsWith(QLatin1String("Anterior"), Qt::CaseInsensitive);
}

// TABLE of FILE as the connection on Definições names it.
QString onTarget(DatabaseFile file, const QString &table)
{
    const QString quoted = QStringLiteral("\"%1\"").arg(table);
    return file == DatabaseFile::Definicoes ? quoted : dialect::schemaOf(file) + QLatin1Char('.') + quoted;
}

QString fileTitle(DatabaseFile file, const QString &table)
{
    return databaseFileName(file) + QLatin1Char(' ') + table;
}

// The number columns of TABLE on the server, whose sums are compared.
QStringList numberColumns(Database &target, const QString &table)
{
    QStringList columns;
    QSqlQuery q =
        target.run(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(?) AND attnum > 0 "
                                  "AND NOT attisdropped AND attname <> 'rowid' AND atttypid IN ('integer'::regtype, "
                                  "'bigint'::regtype, 'real'::regtype, 'double precision'::regtype) ORDER BY attnum"),
                   {QString(table).toLower().remove(QLatin1Char('"'))});
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

QList<double> countAndSums(Database &db, const QString &table, const QStringList &columns)
{
    QStringList parts{QStringLiteral("count(*)")};
    for (const QString &c : columns)
        // As doubles: the server would add single-precision incomes in
        // single precision.
        parts << QStringLiteral("coalesce(sum(CAST(\"%1\" AS DOUBLE PRECISION)), 0)").arg(c);
    QSqlQuery q = db.run(QStringLiteral("SELECT %1 FROM %2").arg(parts.join(QLatin1String(", ")), table));
    QList<double> values;
    if (q.next()) {
        for (int i = 0; i < parts.size(); ++i)
            values << q.value(i).toDouble();
    }
    return values;
}

// The first of the counts and sums that differ, or -1.
int firstDifference(const QList<double> &a, const QList<double> &b)
{
    if (a.size() != b.size())
        return 0;
    for (int i = 0; i < a.size(); ++i) {
        // Sums of single-precision incomes, added in another order.
        if (std::fabs(a[i] - b[i]) > 1e-6 * std::max(1.0, std::fabs(a[i])) + 0.01)
            return i;
    }
    return -1;
}

// Compares TABLE of FILE in the files' copy SOURCE with its copy on the
// server, throwing at the first count or sum that differs.
void compareCopy(Database &source, Database &target, DatabaseFile file, const QString &table, QStringList &report)
{
    const QString there = onTarget(file, table);
    const QString qualified =
        file == DatabaseFile::Definicoes ? dialect::schemaOf(file) + QLatin1Char('.') + there : there;
    const QStringList numbers = numberColumns(target, qualified);
    const QList<double> was = countAndSums(source, QStringLiteral("\"%1\"").arg(table), numbers);
    const QList<double> is = countAndSums(target, there, numbers);
    if (const int at = firstDifference(was, is); at >= 0)
        throw MigrationError(
            QStringLiteral("%1 differs after the copy: %2 is %3 in the file, %4 on the server")
                .arg(fileTitle(file, table), at == 0 ? QStringLiteral("the count of rows")
                                                     : QStringLiteral("the sum of %1").arg(numbers.value(at - 1)))
                .arg(was.value(at), 0, 'f', 2)
                .arg(is.value(at), 0, 'f', 2));
    report << QStringLiteral("%1: %2 rows, sums of %3 number columns equal")
                  .arg(fileTitle(file, table))
                  .arg(qint64(was.value(0)))
                  .arg(numbers.size());
}

} // namespace

QStringList migrateToServer(const QString &from, const QString &to)
{
    std::optional<ServerConfig> server;
    try {
        server = serverConfigOf(to);
    } catch (const ServerConfigError &error) {
        throw MigrationError(error.userText());
    }
    if (!server)
        throw MigrationError(QStringLiteral("%1 has no %2: it names no server").arg(to, serverConfigFileName()));
    if (holdsNoDatabase(from) || serverConfigOf(from))
        throw MigrationError(QStringLiteral("%1 holds no database files").arg(from));
    // Neither folder may be in use: what a program recorded in FROM meanwhile
    // would stay behind, and one in TO works on the server already.
    std::optional<FolderLock> heldFrom;
    std::optional<FolderLock> heldTo;
    try {
        heldFrom.emplace(from, QStringLiteral("brisvana-db migrate"));
        heldTo.emplace(to, QStringLiteral("brisvana-db migrate"));
    } catch (const FolderInUse &inUse) {
        throw MigrationError(inUse.userText());
    }

    QStringList report;
    try {
        // A consistent copy: the files themselves are only read, once.
        QTemporaryDir snapshotFolder;
        if (!snapshotFolder.isValid())
            throw MigrationError(QStringLiteral("no temporary folder for the copy of the files"));
        const QString snapshot = backupWorkingFolder(from, snapshotFolder.path());

        try {
            Database(DatabaseFile::Definicoes, to);
        } catch (const DatabaseError &error) {
            if (error.kind() != DatabaseError::Kind::Missing)
                throw;
            createDatabaseFiles(to);
        }
        Database target(DatabaseFile::Definicoes, to);
        target.attach(DatabaseFile::Dados, dialect::schemaOf(DatabaseFile::Dados));
        target.attach(DatabaseFile::Reports, dialect::schemaOf(DatabaseFile::Reports));
        target.beginTransaction();

        struct Copied {
            DatabaseFile file;
            QString table;
        };
        QList<Copied> copied;
        for (DatabaseFile file : allDatabaseFiles()) {
            Database source(file, snapshot);
            for (const QString &table : source.tables()) {
                if (setAside(table) || table.startsWith(QLatin1String("sqlite_")))
                    continue;
                const QString there = onTarget(file, table);
                const QStringList columns = source.columnsOf(table);
                if (target.columnsOf(there).isEmpty())
                    throw MigrationError(QStringLiteral("%1 has no table %2").arg(server->describe(), there));
                copied << Copied{file, table};
                if (derived(table))
                    continue;
                if (table == QStringLiteral("TbComunicações")) {
                    target.run(QStringLiteral("DELETE FROM %1").arg(there));
                } else if (target.value(QStringLiteral("SELECT count(*) FROM %1").arg(there)).toLongLong() != 0) {
                    throw MigrationError(QStringLiteral("%1 already holds rows in %2: migrate into an empty database")
                                             .arg(server->describe(), there));
                }
                QStringList names{QStringLiteral("rowid")};
                for (const QString &c : columns)
                    names << QStringLiteral("\"%1\"").arg(c);
                QSqlQuery rows = source.run(
                    QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(names.join(QLatin1Char(',')), table));
                const int width = int(names.size());
                QList<QVariantList> chunk;
                while (rows.next()) {
                    QVariantList values;
                    values.reserve(width);
                    for (int i = 0; i < width; ++i)
                        values << rows.value(i);
                    chunk.append(values);
                    if (chunk.size() == kRowsPerChunk) {
                        target.insertRows(there, names, chunk);
                        chunk.clear();
                    }
                }
                target.insertRows(there, names, chunk);
                target.continueRowNumbers(there);
            }
        }

        for (DatabaseFile file : allDatabaseFiles()) {
            Database source(file, snapshot);
            for (const Copied &c : std::as_const(copied)) {
                if (c.file == file)
                    compareCopy(source, target, file, c.table, report);
            }
        }
        target.commit();
        // The server plans its queries from what it knows of the tables: of
        // the program's own tables only, since a role that is not the
        // server's superuser may not analyze the server's own.
        QStringList analyzed;
        for (const Copied &c : std::as_const(copied))
            analyzed << onTarget(c.file, c.table);
        if (!analyzed.isEmpty())
            target.run(QStringLiteral("ANALYZE %1").arg(analyzed.join(QStringLiteral(", "))));
    } catch (const DatabaseError &error) {
        throw MigrationError(error.subject() + QStringLiteral(": ") + error.detail());
    } catch (const BackupError &error) {
        throw MigrationError(error.userText());
    }
    return report;
}

} // namespace brisvana
