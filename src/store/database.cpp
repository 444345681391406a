/*
 * Wraps one connection to a store file. Engine-specific work goes to the StoreEngine chosen when
 * the file is opened, and every failed statement becomes a DatabaseError. Statements run either
 * fresh through run or through prepared statements cached by their SQL text in m_kept; insertRows
 * and keptValue go through that cache. m_inTransaction is set by beginTransaction and cleared by
 * commit and rollback, and it is handed to the engine on attach and on close. The free functions
 * check or create a folder's three files.
 */
#include "store/database.h"

#include "store/password.h"
#include "store/row_reader.h"

#include <QDir>
#include <QSqlError>

namespace brisvana {

// m_engine uses m_folder, which works because m_folder is declared, and so initialised, before
// m_engine.
Database::Database(DatabaseFile file, const QString &folder)
    : m_file(file)
    , m_folder(QDir(folder).absolutePath())
    , m_engine(openStoreEngine(file, m_folder))
{
}

Database::~Database()
{
    m_kept.clear(); // statements go before their connection
    // Tells the engine whether a transaction is still open, as when an exception skipped both
    // commit and rollback.
    m_engine->close(m_inTransaction);
}

QString Database::path() const
{
    return m_engine->path();
}

void Database::fail(const QString &detail) const
{
    throw DatabaseError(DatabaseError::Kind::Failed, databaseFileName(m_file), m_folder, detail);
}

void Database::fail(const QSqlError &error) const
{
    throw m_engine->failure(error);
}

void Database::attach(DatabaseFile file, const QString &alias)
{
    m_engine->attach(file, alias, m_inTransaction);
}

QSqlQuery Database::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    // With no values, and an engine that does not need preparing, the SQL is executed directly.
    // Otherwise it is prepared and the values are bound by position in order.
    if (values.isEmpty() && !m_engine->preparesStatementsWithoutValues()) {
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
    return m_engine->columnsOf(*this, table);
}

void Database::continueRowNumbers(const QString &table)
{
    m_engine->continueRowNumbers(*this, table);
}

QStringList Database::tables()
{
    return m_engine->tables(*this);
}

void Database::define(const QString &definition)
{
    for (const QString &sql : m_engine->definition(definition)) {
        QSqlQuery q(connection());
        if (!q.exec(sql))
            fail(q.lastError());
    }
}

void Database::keepScratchInMemory()
{
    m_engine->keepScratchInMemory(*this);
}

QSqlQuery Database::prepare(const QString &sql)
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(forEngine(sql)))
        fail(q.lastError());
    return q;
}

QSqlQuery &Database::runKept(const QString &sql, const QVariantList &values)
{
    // operator[] creates an empty entry on first use. If preparing fails, the entry stays empty
    // and the next call with the same SQL tries again.
    std::unique_ptr<QSqlQuery> &kept = m_kept[sql];
    if (!kept) {
        auto statement = std::make_unique<QSqlQuery>(connection());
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
    // Binds by index, so each run replaces the values of the previous run of the same kept
    // statement.
    for (int i = 0; i < values.size(); ++i)
        statement.bindValue(i, values[i]);
    if (!statement.exec())
        fail(statement.lastError());
}

void Database::holdUntilCommit(const QString &name)
{
    m_engine->holdUntilCommit(*this, name);
}

void Database::insertRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    // Example: 250 rows run two 100-row statements through one kept SQL text, then one 50-row
    // statement. Every distinct remainder size is kept as its own statement.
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
    // No rows, or an exact multiple of 100, needs no remainder statement.
    if (next == rows.size())
        return;
    // The rows left, in one statement too.
    QVariantList values;
    for (qsizetype r = next; r < rows.size(); ++r)
        values += rows[r];
    runKept(head + QStringList(rows.size() - next, row).join(QLatin1Char(',')), values);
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
    // Only the first row is read; the query is released when it goes out of scope here.
    return q.next() ? q.value(0) : QVariant();
}

void Database::checkWritable()
{
    m_engine->checkWritable();
}

sqlite3 *Database::engine()
{
    return m_engine->handle();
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

void Database::beginTransaction()
{
    if (!connection().transaction())
        fail(connection().lastError());
    // The flag is set only once the driver has actually started the transaction.
    m_inTransaction = true;
}

void Database::commit()
{
    // Through a statement of its own, so that the engine's result code (a
    // full disk above all) reaches the error; the driver's commit keeps only
    // the text.
    QSqlQuery q(connection());
    if (!q.exec(QStringLiteral("COMMIT")))
        fail(q.lastError());
    // If COMMIT fails, fail throws before this line, so the flag stays set and a later rollback
    // still undoes the work.
    m_inTransaction = false;
}

void Database::rollback() noexcept
{
    // Without an open transaction this does nothing; the driver's result is ignored so that it
    // never throws.
    if (m_inTransaction)
        connection().rollback();
    m_inTransaction = false;
}

void checkDatabaseFiles(const QString &folder)
{
    // Each file is opened, checked and closed in turn, and the first failure stops the loop.
    for (DatabaseFile file : allDatabaseFiles())
        Database(file, folder).checkWritable();
}

void createDatabaseFiles(const QString &folder)
{
    // The password of a new installation is empty, kept as its hash like any
    // other, so that an empty password opens the queries until the
    // administrator sets one.
    const FirstRow settings{DatabaseFile::Definicoes,
                            QStringLiteral("INSERT INTO \"TbComunicações\" (Porta, idioma, pwd, NActualizacoes) "
                                           "VALUES (1, 'PT', ?, 1)"),
                            {hashPassword(QString())}};
    // The folder is made absolute before the store is created, as the constructor does when
    // opening.
    createStore(QDir(folder).absolutePath(), {settings});
}

} // namespace brisvana
