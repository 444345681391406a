/*
 * Writes device readings straight through SQL, over either raw SQLite (FilesConnection) or the
 * toolkit's driver through Database (DriverConnection). Both connections open the definitions file
 * and attach the data and reports files as dados and reports, so the same SQL text runs on either.
 * RecordingFloor prepares all its statements once and then calls record() for each device, each in
 * its own transaction: it looks up the device, checks for duplicates, and writes report rows, the
 * device's totals, the reading, alerts, daily values and a raw record. transfer() makes every
 * device of one call share a single datasis stamp. recordedContents() sums each table into a text
 * line so two stores can be compared, and copyStore() duplicates a store's files.
 */
#include "recording_floor.h"

#include "store/database.h"
#include "store/money.h"
#include "store/reading_checks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <optional>

namespace brisvana::bench {

// Six pages of 64 '0' characters each, joined into one 384-character text for every raw record.
const QStringList kBenchPages(6, QString(64, QLatin1Char('0')));

namespace {

class FilesConnection final : public FloorConnection {
public:
    explicit FilesConnection(const QString &folder)
    {
        const auto path = [&](DatabaseFile file) {
            return QFile::encodeName(QDir(folder).filePath(databaseFileName(file)));
        };
        // Opens read-write without SQLITE_OPEN_CREATE, so a folder without the store fails rather
        // than yielding an empty database.
        if (sqlite3_open_v2(path(DatabaseFile::Definicoes).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            fail(QStringLiteral("floor: cannot open the files of %1").arg(folder));
        // Waits up to 5000 ms for a lock held elsewhere before a statement reports busy.
        sqlite3_busy_timeout(m_db, 5000);
        // Attaches the data and reports files under the schema names the statements use, such as
        // dados.TbActualizacoes.
        exec(m_db, ("ATTACH '" + path(DatabaseFile::Dados) + "' AS dados").constData());
        exec(m_db, ("ATTACH '" + path(DatabaseFile::Reports) + "' AS reports").constData());
    }
    // Statements must be finalized before this close, which is why RecordingFloor releases its
    // statements first.
    ~FilesConnection() override { sqlite3_close(m_db); }

    std::unique_ptr<Statement> prepare(const QByteArray &sql) override
    {
        return std::make_unique<RawStatement>(m_db, sql.constData());
    }
    // Plain BEGIN and COMMIT: a failing step between them ends the process rather than rolling
    // back.
    void begin() override { exec(m_db, "BEGIN"); }
    void commit() override { exec(m_db, "COMMIT"); }

private:
    sqlite3 *m_db = nullptr;
};

// Adapts a QSqlQuery to Statement. Bindings are collected first, and the query is executed on the
// first next().
class DriverStatement final : public Statement {
public:
    explicit DriverStatement(QSqlQuery query)
        : m_query(std::move(query))
    {
    }

    bool next() override
    {
        // m_executed makes later next() calls step through rows instead of executing the query
        // again.
        if (!m_executed) {
            if (!m_query.exec())
                fail(m_query.lastError().text() + QStringLiteral(" in: ") + m_query.lastQuery());
            m_executed = true;
        }
        return m_query.next();
    }
    void run(int changes) override
    {
        while (next()) { }
        if (changes >= 0 && m_query.numRowsAffected() != changes) {
            fail(QStringLiteral("%1 rows changed instead of %2 by: %3")
                     .arg(m_query.numRowsAffected())
                     .arg(changes)
                     .arg(m_query.lastQuery()));
        }
        reset();
    }
    void reset() override
    {
        // Unlike RawStatement::reset(), finish() releases the active result but leaves the bound
        // values in place.
        m_query.finish();
        m_executed = false;
    }
    qint64 integer(int column) const override { return m_query.value(column).toLongLong(); }
    QString text(int column) const override { return m_query.value(column).toString(); }

protected:
    // Statement indices start at 1, as in SQLite, while the toolkit's positional bindValue starts
    // at 0, hence index - 1.
    void bindText(int index, const QByteArray &text) override { m_query.bindValue(index - 1, QString::fromUtf8(text)); }
    void bindInteger(int index, qint64 value) override { m_query.bindValue(index - 1, value); }
    void bindReal(int index, double value) override { m_query.bindValue(index - 1, value); }
    void bindNothing(int index) override { m_query.bindValue(index - 1, QVariant()); }

private:
    QSqlQuery m_query;
    bool m_executed = false;
};

class DriverConnection final : public FloorConnection {
public:
    explicit DriverConnection(const QString &folder)
        : m_db(DatabaseFile::Definicoes, folder)
    {
        m_db.attach(DatabaseFile::Dados, QStringLiteral("dados"));
        m_db.attach(DatabaseFile::Reports, QStringLiteral("reports"));
    }

    std::unique_ptr<Statement> prepare(const QByteArray &sql) override
    {
        return std::make_unique<DriverStatement>(m_db.prepare(QString::fromUtf8(sql)));
    }
    void begin() override { m_db.beginTransaction(); }
    void commit() override { m_db.commit(); }

private:
    Database m_db;
};

// The column order must match the order in which record() binds the reading: the common fields,
// then the block for the type, then keysn, then Out1 and Out2 for types other than A, and
// NActualizacao last. Type A has 16 + 13 + 1 + 1 = 31 columns, and other types 16 + 21 + 9 + 1 + 2
// + 1 = 50.
QStringList readingColumns(char tipo)
{
    QStringList columns{"Nome",       "Cliente_localidade", "sn",         "apuro",     "percentagem", "descricao",
                        "receita",    "Total_acumulado",    "DataHora",   "Ndias",     "datasis",     "total_hor0",
                        "total_hor1", "total_hor2",         "total_hor3", "total_hor4"};
    if (tipo == 'A') {
        columns << "tars0"
                << "tars1"
                << "tars2"
                << "tars3"
                << "tars4"
                << "tarf0"
                << "tarf1"
                << "tarf2"
                << "tarf3"
                << "tarf4"
                << "nresets"
                << "njogos"
                << "nprogs";
    } else {
        // Gives DOM_INI, DOM_FIM, DOM_HH and the same three for each following day: 21 columns in
        // day order.
        for (const char *day : {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB"}) {
            for (const char *part : {"INI", "FIM", "HH"})
                columns << QStringLiteral("%1_%2").arg(QLatin1String(day), QLatin1String(part));
        }
        columns << "IN_50"
                << "IN_100"
                << "IN_200"
                << "OUT_50"
                << "OUT_100"
                << "OUT_200"
                << "n50"
                << "n100"
                << "n200";
    }
    columns << "keysn";
    if (tipo != 'A')
        columns << "Out1"
                << "Out2";
    columns << "NActualizacao";
    return columns;
}

QByteArray readingInsert(char tipo)
{
    const QStringList columns = readingColumns(tipo);
    // With ON CONFLICT DO NOTHING, RETURNING rowid yields a row only when the insert happened, so
    // a conflict shows as no row. There is one '?' per column.
    return QStringLiteral("INSERT INTO dados.TbActualizacoes (%1) VALUES (%2) ON CONFLICT DO NOTHING RETURNING rowid")
        .arg(columns.join(QLatin1Char(',')), QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')))
        .toUtf8();
}

} // namespace

std::unique_ptr<FloorConnection> filesFloorConnection(const QString &folder)
{
    return std::make_unique<FilesConnection>(folder);
}

std::unique_ptr<FloorConnection> serverFloorConnection(const QString &folder)
{
    return std::make_unique<DriverConnection>(folder);
}

// Holding the statements in one object lets the destructor release them all together, before the
// connection.
struct RecordingFloor::Statements {
    std::unique_ptr<Statement> lookUp, stored, updateStamp, stampTaken, reportStamp, updateRows, totalRows, inProgress,
        registerA, registerB, previous, readingA, readingB, alert, daily, raw;
};

// Everything is prepared once here, so record() only binds and runs. A table or column missing
// from the store ends the process during construction.
RecordingFloor::RecordingFloor(std::unique_ptr<FloorConnection> connection)
    : m_connection(std::move(connection))
    , m_s(std::make_unique<Statements>())
{
    FloorConnection &c = *m_connection;
    m_s->lookUp = c.prepare("SELECT Cliente_Nome, Cliente_localidade, percentagem, descricao FROM Tbdef "
                            "WHERE sn = ? ORDER BY rowid DESC LIMIT 1");
    m_s->stored = c.prepare("SELECT 1 FROM dados.TbActualizacoes WHERE sn = ? AND DataHora = ? AND keysn = ? "
                            "AND Total_acumulado = ? LIMIT 1");
    m_s->updateStamp = c.prepare("SELECT datasis FROM dados.TbActualizacoes WHERE NActualizacao = ? "
                                 "ORDER BY rowid LIMIT 1");
    m_s->stampTaken = c.prepare("SELECT 1 FROM dados.TbActualizacoes WHERE datasis = ? AND NActualizacao <> ? "
                                "LIMIT 1");
    m_s->reportStamp = c.prepare("SELECT Datasys FROM reports.TbRelatorioEmCurso WHERE NActualizacao = ? "
                                 "ORDER BY rowid LIMIT 1");
    const char *reportColumns = " (Datasys, Nome, Localidade, sn, descricao, apuro, percentagem, receita, Acumulado, "
                                "Data_hora, Ndias) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    m_s->updateRows = c.prepare(QByteArray("INSERT INTO reports.\"TbActualização\"") + reportColumns);
    m_s->totalRows = c.prepare(QByteArray("INSERT INTO reports.Total") + reportColumns);
    m_s->inProgress = c.prepare("INSERT INTO reports.TbRelatorioEmCurso (NActualizacao, Datasys, Nome, Localidade, "
                                "sn, descricao, apuro, percentagem, receita, Acumulado, Data_hora, Ndias) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    m_s->registerA = c.prepare("UPDATE Tbdef SET Total_acumulado = ?, nresets = nresets + ?, njogos = njogos + ?, "
                               "nprogs = nprogs + ?, Data_ult_act = ? WHERE sn = ?");
    m_s->registerB = c.prepare("UPDATE Tbdef SET Total_acumulado = ?, Data_ult_act = ?, Out1 = Out1 + ?, "
                               "Out2 = Out2 + ? WHERE sn = ?");
    m_s->previous = c.prepare("SELECT DataHora, Total_acumulado FROM dados.TbActualizacoes WHERE sn = ? "
                              "ORDER BY rowid DESC LIMIT 1");
    m_s->readingA = c.prepare(readingInsert('A'));
    m_s->readingB = c.prepare(readingInsert('B'));
    m_s->alert = c.prepare("INSERT INTO dados.TbAlertas (sn, datasis, NActualizacao, DataHora, dia, leitura, tipo, "
                           "esperado, lido) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
    m_s->daily = c.prepare("INSERT INTO dados.TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, data, Valor, "
                           "Data_Actualizacao, Dia, percentagem) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    m_s->raw = c.prepare("INSERT INTO dados.TbRegistosBrutos (NActualizacao, sn, paginas, recebido) "
                         "VALUES (?, ?, ?, ?)");
}

RecordingFloor::~RecordingFloor()
{
    m_s.reset(); // the statements before their connection
}

// datasis starts empty and the first record() fills it, so every device of one transfer gets the
// same stamp.
void RecordingFloor::transfer(const std::vector<RegistoRecolha> &devices)
{
    QString datasis;
    for (const RegistoRecolha &r : devices)
        record(r, datasis);
}

void RecordingFloor::record(const RegistoRecolha &r, QString &datasis)
{
    Statements &s = *m_s;
    const QDateTime now = QDateTime::currentDateTime();
    const QString sn = r.sn_texto();
    const QString when = r.data_leitura_texto();
    s.lookUp->bind(1, sn);
    // The newest Tbdef row for the serial supplies name, place, percentage and description. An
    // unregistered serial ends the benchmark.
    if (!s.lookUp->next())
        fail(QStringLiteral("floor: %1 is not registered").arg(sn));
    const QString nome = s.lookUp->text(0);
    const QString localidade = s.lookUp->text(1);
    const int percentagem = int(s.lookUp->integer(2));
    const QString descricao = s.lookUp->text(3);
    s.lookUp->reset();

    // Everything from the duplicate check to the raw record runs in one transaction per device.
    m_connection->begin();
    s.stored->bind(1, sn).bind(2, when).bind(3, r.keysn).bind(4, qint64(r.Total_acumulado));
    // A reading counts as already stored when serial, reading time, key and accumulated total all
    // match. Finding one ends the process, so each run needs a store without these readings.
    if (s.stored->next())
        fail(QStringLiteral("floor: %1 was stored already").arg(sn));
    s.stored->reset();
    // First reuses the datasis of the earliest reading already stored under kBenchUpdate. Failing
    // that, it tries the current second, then each following second, until a stamp no other update
    // uses is found. The format is day-month-year @hours:minutes:seconds.
    if (datasis.isEmpty()) {
        s.updateStamp->bind(1, kBenchUpdate);
        if (s.updateStamp->next())
            datasis = s.updateStamp->text(0);
        s.updateStamp->reset();
        for (QDateTime at = now; datasis.isEmpty(); at = at.addSecs(1)) {
            const QString stamp = at.toString(QStringLiteral("dd-MM-yyyy @HH:mm:ss"));
            s.stampTaken->bind(1, stamp).bind(2, kBenchUpdate);
            if (!s.stampTaken->next())
                datasis = stamp;
            s.stampTaken->reset();
        }
    }
    s.reportStamp->bind(1, kBenchUpdate);
    // The report stamp also comes from an earlier in-progress row of the same update. Otherwise it
    // is built from the system locale's short date and short time joined by " @ ".
    QString datasys = s.reportStamp->next() ? s.reportStamp->text(0) : QString();
    s.reportStamp->reset();
    if (datasys.isEmpty()) {
        const QLocale locale = QLocale::system();
        datasys = locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" @ ")
                  + locale.toString(now.time(), QLocale::ShortFormat);
    }

    const qint64 apuro = r.apuro();
    // receita() derives the income from the takings and the device's percentage. The two report
    // tables get apuro and the total through formata_valor() and the income through
    // eurosRounded(); the in-progress row gets the plain numbers.
    const float income = receita(apuro, percentagem);
    for (Statement *report : {s.updateRows.get(), s.totalRows.get()}) {
        report->bind(1, datasys)
            .bind(2, nome)
            .bind(3, localidade)
            .bind(4, sn)
            .bind(5, descricao)
            .bind(6, formata_valor(apuro))
            .bind(7, percentagem)
            .bind(8, eurosRounded(income))
            .bind(9, formata_valor(r.Total_acumulado))
            .bind(10, when)
            .bind(11, int(r.Ndias))
            .run(1);
    }
    s.inProgress->bind(1, kBenchUpdate)
        .bind(2, datasys)
        .bind(3, nome)
        .bind(4, localidade)
        .bind(5, sn)
        .bind(6, descricao)
        .bind(7, apuro)
        .bind(8, percentagem)
        .bind(9, double(income))
        .bind(10, qint64(r.Total_acumulado))
        .bind(11, when)
        .bind(12, int(r.Ndias))
        .run(1);
    // Type A devices add their reset, game and program counts to the registered totals, and other
    // types add Out1 and Out2. Both set the new total and the time of the last reading, and each
    // update must change exactly one row.
    if (r.tipo_equipamento == 'A') {
        s.registerA->bind(1, qint64(r.Total_acumulado))
            .bind(2, qint64(r.nresets))
            .bind(3, qint64(r.njogos))
            .bind(4, qint64(r.nprogs))
            .bind(5, when)
            .bind(6, sn)
            .run(1);
    } else {
        s.registerB->bind(1, qint64(r.Total_acumulado))
            .bind(2, when)
            .bind(3, qint64(r.Out1))
            .bind(4, qint64(r.Out2))
            .bind(5, sn)
            .run(1);
    }

    // The previous reading is fetched before the new one is inserted, so it is this serial's
    // latest earlier row. Without one, no alerts are checked.
    s.previous->bind(1, sn);
    std::optional<CheckedReading> previous;
    if (s.previous->next()) {
        previous = CheckedReading{};
        previous->sn = sn;
        previous->dataHora = s.previous->text(0);
        previous->total_acumulado = s.previous->integer(1);
    }
    s.previous->reset();

    Statement &reading = r.tipo_equipamento == 'A' ? *s.readingA : *s.readingB;
    // Each helper increments column before binding, so the first value goes to index 1. The calls
    // must follow readingColumns() one for one.
    int column = 0;
    const auto text = [&](const QString &value) { reading.bind(++column, value); };
    const auto number = [&](qint64 value) { reading.bind(++column, value); };
    text(nome);
    text(localidade);
    text(sn);
    number(apuro);
    number(percentagem);
    text(descricao);
    // Income is bound directly as a double, because number() takes only integers.
    reading.bind(++column, double(income));
    number(r.Total_acumulado);
    text(when);
    number(r.Ndias);
    text(datasis);
    for (qint32 slot : r.total_hor)
        number(slot);
    if (r.tipo_equipamento == 'A') {
        for (qint32 t : r.tars)
            number(t);
        for (qint32 t : r.tarf)
            number(t);
        number(r.nresets);
        number(r.njogos);
        number(r.nprogs);
    } else {
        for (quint8 h : r.happy_hours)
            number(h);
        for (qint64 v : {qint64(r.IN_50), qint64(r.IN_100), qint64(r.IN_200), qint64(r.OUT_50), qint64(r.OUT_100),
                         qint64(r.OUT_200), qint64(r.n50), qint64(r.n100), qint64(r.n200)})
            number(v);
    }
    text(r.keysn);
    if (r.tipo_equipamento != 'A') {
        number(r.Out1);
        number(r.Out2);
    }
    number(kBenchUpdate);
    // The RETURNING row must exist, so a conflict that skipped the insert ends the process here.
    // The rowid is read before run() steps to the end and resets the statement.
    if (!reading.next())
        fail(QStringLiteral("floor: the reading of %1 was not stored").arg(sn));
    const qint64 rowid = reading.integer(0);
    reading.run(1);

    if (previous) {
        const QDate day = readingDayOf(when);
        // Each alert found by comparing the previous reading with this one becomes a row tied to
        // the new reading's rowid. A reading time whose day cannot be read stores a NULL day.
        for (const ReadingAlert &alert : checkReading(*previous, checkedReadingOf(r))) {
            s.alert->bind(1, sn).bind(2, datasis).bind(3, kBenchUpdate).bind(4, when);
            if (day.isValid())
                s.alert->bind(5, day.toString(Qt::ISODate));
            else
                s.alert->bindNull(5);
            s.alert->bind(6, rowid)
                .bind(7, alertKindCode(alert.kind))
                .bind(8, alert.expected)
                .bind(9, alert.found)
                .run(1);
        }
    }

    const QDate readingDay = r.readingDay();
    const QString readingDayText = readingDay.toString(Qt::ISODate);
    const QString tipo = sn.left(1);
    // Writes one daily row for each day covered, at most kDays rows. The daily values form a ring:
    // position starts at Ndias mod kDays and steps back one slot per day, wrapping around. If
    // kDays were 7 and Ndias 9, days would be 6, and the positions would run 2, 1, 0, 6, 5, 4, 3.
    const int days = qMin<int>(r.Ndias, RegistoRecolha::kDays - 1);
    int position = r.Ndias % RegistoRecolha::kDays;
    // d counts days back from the reading day and is stored as Dia.
    for (int d = 0; d <= days; ++d) {
        s.daily->bind(1, tipo)
            .bind(2, nome)
            .bind(3, localidade)
            .bind(4, sn)
            .bind(5, readingDay.addDays(-d).toString(Qt::ISODate))
            .bind(6, qint64(r.valores_diarios[position]))
            .bind(7, readingDayText)
            .bind(8, d)
            .bind(9, percentagem)
            .run(1);
        position = (position + RegistoRecolha::kDays - 1) % RegistoRecolha::kDays;
    }
    // One raw record per device, stamped with the time record() began.
    s.raw->bind(1, kBenchUpdate)
        .bind(2, sn)
        .bind(3, kBenchPages.join(QString()))
        .bind(4, now.toString(Qt::ISODate))
        .run(1);
    m_connection->commit();
}

QStringList recordedContents(const QString &folder)
{
    Database db(DatabaseFile::Definicoes, folder);
    db.attach(DatabaseFile::Dados, QStringLiteral("dados"));
    db.attach(DatabaseFile::Reports, QStringLiteral("reports"));
    QStringList all;
    // Each query yields counts, sums or distinct counts for one table, so two stores that recorded
    // the same work can be compared line by line.
    for (const char *sql :
         {"SELECT count(*), sum(Total_acumulado), max(Data_ult_act), sum(nresets), sum(Out1) FROM Tbdef",
          "SELECT count(*), sum(apuro), sum(Total_acumulado), count(DISTINCT datasis) FROM dados.TbActualizacoes",
          "SELECT count(*), sum(Valor), max(data) FROM dados.TbDiario",
          "SELECT count(*), sum(esperado), sum(lido), count(DISTINCT tipo) FROM dados.TbAlertas",
          "SELECT count(*), sum(length(paginas)) FROM dados.TbRegistosBrutos",
          "SELECT count(*), count(DISTINCT Datasys), count(DISTINCT apuro) FROM reports.\"TbActualização\"",
          "SELECT count(*), sum(percentagem), count(DISTINCT Acumulado) FROM reports.Total",
          "SELECT count(*), sum(apuro), count(DISTINCT Datasys) FROM reports.TbRelatorioEmCurso"}) {
        QSqlQuery q = db.run(QString::fromUtf8(sql));
        QStringList row;
        // Each query is an aggregate with no grouping, so it gives exactly one row.
        q.next();
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        all << row.join(QLatin1Char('|'));
    }
    return all;
}

void copyStore(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (DatabaseFile file : allDatabaseFiles()) {
        const QString name = databaseFileName(file);
        // Any existing target file is removed first, because QFile::copy does not overwrite.
        QFile::remove(QDir(to).filePath(name));
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            fail(QStringLiteral("cannot copy %1 to %2").arg(name, to));
    }
}

} // namespace brisvana::bench
