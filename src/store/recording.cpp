#include "store/recording.h"

#include "store/database.h"
#include "store/money.h"
#include "store/reading_alerts.h"
#include "store/settings.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>

#include <optional>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace brisvana {

namespace {

constexpr int kMaxDailyRows = 40;

struct RegisterData {
    QString nome;
    QString localidade;
    int percentagem = 0;
    QString descricao;
};

// The register row of SN; with several rows, the last one counts.
std::optional<RegisterData> lookUp(Database &db, const QString &sn)
{
    QSqlQuery &q = db.runKept(QStringLiteral("SELECT Cliente_Nome, Cliente_localidade, percentagem, descricao "
                                             "FROM Tbdef WHERE sn = ? ORDER BY rowid DESC LIMIT 1"),
                              {sn});
    std::optional<RegisterData> found;
    if (q.next())
        found = RegisterData{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toString()};
    q.finish();
    return found;
}

// The reading was stored by another workstation while this one recorded it.
struct StoredMeanwhile { };

bool alreadyStored(Database &db, const RegistoRecolha &r, const QString &sn)
{
    return db
        .keptValue(QStringLiteral("SELECT 1 FROM dados.TbActualizacoes WHERE sn = ? AND DataHora = ? "
                                  "AND keysn = ? AND Total_acumulado = ? LIMIT 1"),
                   {sn, r.data_leitura_texto(), r.keysn, r.Total_acumulado})
        .isValid();
}

QString systemStamp(const QDateTime &now)
{
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" @ ")
           + locale.toString(now.time(), QLocale::ShortFormat);
}

void updateRegister(Database &db, const RegistoRecolha &r, const QString &sn)
{
    if (r.tipo_equipamento == 'A') {
        db.runKept(QStringLiteral("UPDATE Tbdef SET Total_acumulado = ?, nresets = nresets + ?, "
                                  "njogos = njogos + ?, nprogs = nprogs + ?, Data_ult_act = ? WHERE sn = ?"),
                   {r.Total_acumulado, r.nresets, r.njogos, r.nprogs, r.data_leitura_texto(), sn});
    } else {
        db.runKept(QStringLiteral("UPDATE Tbdef SET Total_acumulado = ?, Data_ult_act = ?, Out1 = Out1 + ?, "
                                  "Out2 = Out2 + ? WHERE sn = ?"),
                   {r.Total_acumulado, r.data_leitura_texto(), r.Out1, r.Out2, sn});
    }
}

// Returns the rowid of the reading, or nothing when the same reading is
// stored already: on a server another workstation may have stored it since
// alreadyStored() looked, and the server's uniqueness refuses it.
std::optional<qint64> addReading(Database &db, const RegistoRecolha &r, const QString &sn, const RegisterData &reg,
                                 qint64 apuro, float income, const QString &datasis, qint32 numero)
{
    QStringList columns{"Nome",       "Cliente_localidade", "sn",         "apuro",     "percentagem", "descricao",
                        "receita",    "Total_acumulado",    "DataHora",   "Ndias",     "datasis",     "total_hor0",
                        "total_hor1", "total_hor2",         "total_hor3", "total_hor4"};
    QVariantList values{
        reg.nome,          reg.localidade,         sn,      apuro,  reg.percentagem, reg.descricao, double(income),
        r.Total_acumulado, r.data_leitura_texto(), r.Ndias, datasis};
    for (qint32 slot : r.total_hor)
        values << slot;
    if (r.tipo_equipamento == 'A') {
        for (int band = 0; band < 5; ++band) {
            columns << QStringLiteral("tars%1").arg(band);
            values << r.tars[band];
        }
        for (int band = 0; band < 5; ++band) {
            columns << QStringLiteral("tarf%1").arg(band);
            values << r.tarf[band];
        }
        columns << "nresets"
                << "njogos"
                << "nprogs";
        values << r.nresets << r.njogos << r.nprogs;
    } else {
        static const char *const days[] = {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SAB"};
        static const char *const parts[] = {"INI", "FIM", "HH"};
        for (int i = 0; i < 21; ++i) {
            columns << QStringLiteral("%1_%2").arg(QLatin1String(days[i / 3]), QLatin1String(parts[i % 3]));
            values << r.happy_hours[i];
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
        values << r.IN_50 << r.IN_100 << r.IN_200 << r.OUT_50 << r.OUT_100 << r.OUT_200 << r.n50 << r.n100 << r.n200;
    }
    columns << "keysn";
    values << r.keysn;
    if (r.tipo_equipamento != 'A') {
        columns << "Out1"
                << "Out2";
        values << r.Out1 << r.Out2;
    }
    columns << "NActualizacao";
    values << numero;
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QVariant rowid = db.keptValue(QStringLiteral("INSERT INTO dados.TbActualizacoes (%1) VALUES (%2) "
                                                       "ON CONFLICT DO NOTHING RETURNING rowid")
                                            .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                        values);
    return rowid.isValid() ? std::optional<qint64>(rowid.toLongLong()) : std::nullopt;
}

// One row per day, from the reading day backwards through the ring of daily
// values: Ndias + 1 days, 40 at most.
void addDailyTakings(Database &db, const RegistoRecolha &r, const QString &sn, const RegisterData &reg,
                     const QDate &readingDay)
{
    const int days = qMin<int>(r.Ndias, kMaxDailyRows - 1);
    int position = r.Ndias % kMaxDailyRows;
    const QString readingDayText = readingDay.toString(Qt::ISODate);
    static const QStringList columns{
        "tipo", "Cliente_Nome", "Cliente_localidade", "sn", "data", "Valor", "Data_Actualizacao", "Dia", "percentagem"};
    QList<QVariantList> rows;
    rows.reserve(days + 1);
    for (int d = 0; d <= days; ++d) {
        rows.append({sn.left(1), reg.nome, reg.localidade, sn, readingDay.addDays(-d).toString(Qt::ISODate),
                     r.valores_diarios[position], readingDayText, d, reg.percentagem});
        position = (position + kMaxDailyRows - 1) % kMaxDailyRows;
    }
    // All in one statement: one round trip to a server, not one a day.
    db.insertRows(QStringLiteral("dados.TbDiario"), columns, rows);
}

// The text every reading of an update carries from its first stored
// reading on: the update list and the route tell updates apart by it.
// Another update may have begun in the same second (another workstation on
// a server): this one then takes the next second no other update has. The
// choice waits for another workstation making its own, so both never take
// the same.
QString updateStamp(Database &db, QDateTime at, qint32 numero)
{
    db.holdUntilCommit(QStringLiteral("datasis"));
    for (;;) {
        const QString stamp = at.toString(QStringLiteral("dd-MM-yyyy @HH:mm:ss"));
        if (!db.keptValue(QStringLiteral("SELECT 1 FROM dados.TbActualizacoes WHERE datasis = ? "
                                         "AND NActualizacao <> ? LIMIT 1"),
                          {stamp, numero})
                 .isValid())
            return stamp;
        at = at.addSecs(1);
    }
}

// The stamps of update NUMERO, fixed by its first recorded device and kept
// by every later one, also by those of an attempt that retries the update
// (after a bad frame, an unregistered device or a restart): DATASIS of its
// readings, from the readings already stored under its number, and DATASYS
// of its report rows, from the rows of its report in progress. Empty when
// the update has recorded nothing yet.
QString storedUpdateStamp(Database &db, qint32 numero)
{
    return db
        .keptValue(QStringLiteral("SELECT datasis FROM dados.TbActualizacoes WHERE NActualizacao = ? "
                                  "ORDER BY rowid LIMIT 1"),
                   {numero})
        .toString();
}

QString storedReportStamp(Database &db, qint32 numero)
{
    return db
        .keptValue(QStringLiteral("SELECT Datasys FROM reports.TbRelatorioEmCurso WHERE NActualizacao = ? "
                                  "ORDER BY rowid LIMIT 1"),
                   {numero})
        .toString();
}

} // namespace

RecordingResult recordCollection(const QString &workingFolder, const RegistoRecolha &r, const QStringList &pages,
                                 qint32 numero, UpdateReportTotals &totals, const QDateTime &now)
{
    return Recorder(workingFolder).record(r, pages, numero, totals, now);
}

namespace {

// What the connection holds of a file: which file it is on the disk, and
// whether it may be written.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    bool writable = false;

    bool operator==(const FileIdentity &) const = default;
};

FileIdentity identityOf(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    FileIdentity id;
    struct stat st { };
    if (::stat(native.constData(), &st) != 0)
        return id;
    struct statvfs fs { };
    const bool readOnlyDisk = ::statvfs(native.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.mode = st.st_mode;
    id.writable = !readOnlyDisk && ::access(native.constData(), W_OK) == 0;
    return id;
}

} // namespace

struct Recorder::Connection {
    Database db;
    std::array<FileIdentity, 3> files;
    // The stamp of the report rows of an update, once a device of it was
    // recorded through this connection: the stamp of its first report row,
    // which later devices of the update keep, needs no asking again.
    std::optional<std::pair<qint32, QString>> reportStamp;

    explicit Connection(const QString &folder)
        : db(DatabaseFile::Definicoes, folder)
        , files(identities(folder))
    {
        db.attach(DatabaseFile::Dados, QStringLiteral("dados"));
        db.attach(DatabaseFile::Reports, QStringLiteral("reports"));
    }

    static std::array<FileIdentity, 3> identities(const QString &folder)
    {
        std::array<FileIdentity, 3> ids;
        for (int i = 0; i < 3; ++i)
            ids[i] = identityOf(QDir(folder).filePath(databaseFileName(allDatabaseFiles()[i])));
        return ids;
    }
};

Recorder::Recorder(QString workingFolder)
    : m_folder(std::move(workingFolder))
{
}

Recorder::~Recorder() = default;

Database &Recorder::connection()
{
    // Each device meets the files as they are now: a file that was removed,
    // replaced or made read-only since the last device is opened again, and
    // the opening tells what is wrong with it.
    if (m_connection && m_connection->files != Connection::identities(m_folder))
        m_connection.reset();
    if (!m_connection)
        m_connection = std::make_unique<Connection>(m_folder);
    return m_connection->db;
}

qint32 Recorder::updateNumber()
{
    try {
        return readUpdateNumber(connection());
    } catch (...) {
        m_connection.reset();
        throw;
    }
}

RecordingResult Recorder::record(const RegistoRecolha &r, const QStringList &pages, qint32 numero,
                                 UpdateReportTotals &totals, const QDateTime &now)
{
    RecordingResult result;
    result.sn = r.sn_texto();
    try {
        Database &db = connection();
        const std::optional<RegisterData> reg = lookUp(db, result.sn);
        if (!reg) {
            result.outcome = RecordingResult::Outcome::Unregistered;
            return result;
        }
        const QDate readingDay = r.readingDay();
        if (!r.isRealReading())
            throw RecordingError("the device's clock gave an impossible reading time");

        db.beginTransaction();
        if (onFile(DatabaseFile::Dados, [&] { return alreadyStored(db, r, result.sn); })) {
            db.rollback();
            ++totals.readingsSkipped;
            result.outcome = RecordingResult::Outcome::AlreadyStored;
            return result;
        }

        QString datasis = totals.data_sistema;
        if (datasis.isEmpty()) {
            datasis = onFile(DatabaseFile::Dados, [&] {
                const QString stored = storedUpdateStamp(db, numero);
                return stored.isEmpty() ? updateStamp(db, now, numero) : stored;
            });
        }
        // Every report row of the update carries one stamp: that of its
        // first row.
        std::optional<std::pair<qint32, QString>> &reportStamp = m_connection->reportStamp;
        QString datasys = reportStamp && reportStamp->first == numero
                              ? reportStamp->second
                              : onFile(DatabaseFile::Reports, [&] { return storedReportStamp(db, numero); });
        if (datasys.isEmpty())
            datasys = systemStamp(now);
        UpdateReportRow row;
        row.nome = reg->nome;
        row.localidade = reg->localidade;
        row.sn = result.sn;
        row.descricao = reg->descricao;
        row.apuro = r.apuro();
        row.percentagem = reg->percentagem;
        row.receita = receita(row.apuro, reg->percentagem);
        row.acumulado = r.Total_acumulado;
        row.dataHora = r.data_leitura_texto();
        row.ndias = r.Ndias;

        onFile(DatabaseFile::Reports,
               [&] { update_report::addRow(db, QStringLiteral("reports"), numero, row, datasys); });
        updateRegister(db, r, result.sn);
        onFile(DatabaseFile::Dados, [&] {
            // Checked against the reading stored before this one, in the
            // same transaction: a reading that is not stored leaves no alert.
            const std::optional<CheckedReading> previous =
                reading_alerts::previousReading(db, QStringLiteral("dados"), result.sn);
            const std::optional<qint64> added =
                addReading(db, r, result.sn, *reg, row.apuro, row.receita, datasis, numero);
            if (!added)
                throw StoredMeanwhile();
            const qint64 rowid = *added;
            if (previous) {
                result.alerts = checkReading(*previous, checkedReadingOf(r));
                reading_alerts::store(db, QStringLiteral("dados"),
                                      {result.sn, datasis, numero, r.data_leitura_texto(), rowid}, result.alerts);
            }
            addDailyTakings(db, r, result.sn, *reg, readingDay);
            db.runKept(QStringLiteral("INSERT INTO dados.TbRegistosBrutos (NActualizacao, sn, paginas, recebido) "
                                      "VALUES (?, ?, ?, ?)"),
                       {numero, result.sn, pages.join(QString()), now.toString(Qt::ISODate)});
        });
        db.commit();
        reportStamp = {numero, datasys};

        // Counted only once everything is stored.
        totals.count(row);
        totals.data_sistema = datasis;
        result.row = row;
        result.outcome = RecordingResult::Outcome::Recorded;
        return result;
    } catch (const StoredMeanwhile &) {
        m_connection->db.rollback();
        ++totals.readingsSkipped;
        result.outcome = RecordingResult::Outcome::AlreadyStored;
        return result;
    } catch (...) {
        // Nothing of the device stays; the next device starts from a fresh
        // connection.
        if (m_connection)
            m_connection->db.rollback();
        m_connection.reset();
        throw;
    }
}

} // namespace brisvana
