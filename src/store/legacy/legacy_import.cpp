/*
 * Copies the earlier program's files into a working folder's store and checks the copy.
 * describedTables lists each table and column the store keeps and what each column takes.
 * Importer::examine opens every file and matches that list against the file's tables and columns,
 * case-insensitively; it refuses a missing table or column, or a type the column cannot take,
 * before anything is written. importLegacyFolder then holds the folder's lock and, in one
 * transaction, writes every table's rows with their values converted and range-checked, marks and
 * checks the imported readings, and compares each table's row count and number sums with the files
 * before committing. Its result lists what was left out, then one line per compared table.
 */
#include "store/legacy/legacy_import.h"

#include "store/database.h"
#include "store/engines/dialect.h"
#include "store/folder_lock.h"
#include "store/password.h"
#include "store/reading_alerts.h"

#include <QDateTime>
#include <QDir>
#include <QSqlQuery>

#include <cmath>
#include <optional>
#include <vector>

namespace brisvana::legacy {

namespace {

// What a column of the store takes.
enum class Want {
    Text,   // Text or Memo
    Byte,   // 0 to 255
    Int16,  // a signed 16-bit count
    Word,   // a device's unsigned 16-bit count
    Long,   // a signed 32-bit number
    Flag,   // a Yes/No, or a number 0 or 1
    Single, // a single-precision number, as stored
    Number, // any number, kept in single precision
    Day,    // a date, kept as its day
};

// One column the store keeps: its name as the store spells it, matched case-insensitively against
// the file's columns, and the kind of value it takes.
struct Described {
    const char *name;
    Want want;
    int width = 0; // of a text, 0 when free
};

// The columns the store keeps of one table of one file, in the order they are written to the store
// and compared.
struct DescribedTable {
    DatabaseFile file;
    const char *name;
    std::vector<Described> columns;
};

// The tables of the earlier program's files, with the columns the program
// keeps of each, as the store names them.
const std::vector<DescribedTable> &describedTables()
{
    // Built once, on first use, and shared by every later call.
    static const std::vector<DescribedTable> tables = [] {
        // The report tables TbActualização and Total share this one column list.
        const std::vector<Described> reportRow{
            {"Datasys", Want::Text},     {"Nome", Want::Text},      {"Localidade", Want::Text},
            {"sn", Want::Text, 7},       {"descricao", Want::Text}, {"apuro", Want::Text},
            {"percentagem", Want::Byte}, {"receita", Want::Number}, {"Acumulado", Want::Text},
            {"Data_hora", Want::Text},   {"Ndias", Want::Byte}};
        // TbActualizacoes: the fixed columns, then the groups pushed below, in that order. That
        // order is the order of the names, the values and the comparison.
        std::vector<Described> readings{
            {"NActualizacao", Want::Long},      {"datasis", Want::Text},  {"Nome", Want::Text},
            {"Cliente_localidade", Want::Text}, {"sn", Want::Text, 7},    {"descricao", Want::Text},
            {"percentagem", Want::Byte},        {"apuro", Want::Long},    {"receita", Want::Single},
            {"Total_acumulado", Want::Long},    {"DataHora", Want::Text}, {"Ndias", Want::Byte}};
        for (const char *c : {"total_hor0", "total_hor1", "total_hor2", "total_hor3", "total_hor4"})
            readings.push_back({c, Want::Long});
        readings.push_back({"keysn", Want::Text, 12});
        for (const char *c : {"tars0", "tars1", "tars2", "tars3", "tars4", "tarf0", "tarf1", "tarf2", "tarf3", "tarf4"})
            readings.push_back({c, Want::Long});
        readings.push_back({"nresets", Want::Word});
        readings.push_back({"njogos", Want::Word});
        readings.push_back({"nprogs", Want::Byte});
        // Each of these 27 columns takes a Byte.
        for (const char *c :
             {"DOM_INI", "DOM_FIM", "DOM_HH", "SEG_INI", "SEG_FIM", "SEG_HH", "TER_INI", "TER_FIM", "TER_HH",
              "QUA_INI", "QUA_FIM", "QUA_HH", "QUI_INI", "QUI_FIM", "QUI_HH", "SEX_INI", "SEX_FIM", "SEX_HH",
              "SAB_INI", "SAB_FIM", "SAB_HH", "IN_50",   "IN_100",  "IN_200", "OUT_50",  "OUT_100", "OUT_200"})
            readings.push_back({c, Want::Byte});
        for (const char *c : {"n50", "n100", "n200", "Out1", "Out2"})
            readings.push_back({c, Want::Word});
        // Within each file, tables are examined, written and compared in this order. TbAuxiliar
        // appears under two files and is told apart by its file.
        return std::vector<DescribedTable>{
            {DatabaseFile::Definicoes,
             "TbComunicações",
             {{"Porta", Want::Int16}, {"idioma", Want::Text}, {"pwd", Want::Text}, {"NActualizacoes", Want::Long}}},
            {DatabaseFile::Definicoes,
             "Tbdef",
             {{"tipo", Want::Text, 1},
              {"sn", Want::Text, 7},
              {"percentagem", Want::Byte},
              {"descricao", Want::Text},
              {"Activo", Want::Flag},
              {"Cliente_Nome", Want::Text},
              {"Cliente_localidade", Want::Text},
              {"Cliente_morada", Want::Text},
              {"Cliente_telefone", Want::Text},
              {"Cliente_telemovel", Want::Text},
              {"Cliente_contacto", Want::Text},
              {"nc", Want::Text},
              {"obs", Want::Text},
              {"Data_ult_act", Want::Text},
              {"Total_acumulado", Want::Long},
              {"total_hor0", Want::Long},
              {"total_hor1", Want::Long},
              {"total_hor2", Want::Long},
              {"total_hor3", Want::Long},
              {"total_hor4", Want::Long},
              {"nresets", Want::Long},
              {"njogos", Want::Long},
              {"nprogs", Want::Long},
              {"Out1", Want::Long},
              {"Out2", Want::Long}}},
            {DatabaseFile::Definicoes,
             "TbAuxiliar",
             {{"Nome", Want::Text},
              {"Localidade", Want::Text},
              {"sn", Want::Text},
              {"descricao", Want::Text},
              {"Data_ult_act", Want::Text}}},
            {DatabaseFile::Definicoes,
             "TbAparelhos",
             {{"Nome", Want::Text},
              {"Localidade", Want::Text},
              {"sn", Want::Text},
              {"descricao", Want::Text},
              {"Data_ult_act", Want::Text},
              {"n_dias", Want::Text}}},
            {DatabaseFile::Dados, "TbActualizacoes", readings},
            {DatabaseFile::Dados,
             "TbDiario",
             {{"tipo", Want::Text, 1},
              {"Cliente_Nome", Want::Text},
              {"Cliente_localidade", Want::Text},
              {"sn", Want::Text, 7},
              {"data", Want::Day},
              {"Valor", Want::Long},
              {"Data_Actualizacao", Want::Day},
              {"Dia", Want::Int16},
              {"percentagem", Want::Byte}}},
            {DatabaseFile::Dados,
             "TbAuxiliar",
             {{"data", Want::Day},
              {"sn", Want::Text},
              {"percentagem", Want::Text},
              {"apuro", Want::Text},
              {"Nome", Want::Text},
              {"Localidade", Want::Text}}},
            {DatabaseFile::Dados,
             "TbAuxiliar1",
             {{"Nome", Want::Text}, {"Localidade", Want::Text}, {"sn", Want::Text}, {"total", Want::Number}}},
            {DatabaseFile::Dados,
             "TbAuxiliar2",
             {{"Nome", Want::Text},
              {"Localidade", Want::Text},
              {"sn", Want::Text},
              {"total", Want::Long},
              {"data_inicial", Want::Day},
              {"data_final", Want::Day}}},
            {DatabaseFile::Reports, "TbActualização", reportRow},
            {DatabaseFile::Reports, "Total", reportRow},
        };
    }();
    return tables;
}

// Which of the file's column types each wanted kind can be read from. A Long column also takes
// Byte and Integer, while Single takes only Single.
bool accepts(Want want, ColumnType type)
{
    switch (want) {
    case Want::Text: return type == ColumnType::Text || type == ColumnType::Memo;
    case Want::Byte: return type == ColumnType::Byte;
    case Want::Int16:
    case Want::Word: return type == ColumnType::Byte || type == ColumnType::Integer;
    case Want::Long: return type == ColumnType::Byte || type == ColumnType::Integer || type == ColumnType::Long;
    case Want::Flag: return type == ColumnType::Boolean || type == ColumnType::Byte || type == ColumnType::Integer;
    case Want::Single: return type == ColumnType::Single;
    case Want::Number:
        return type == ColumnType::Byte || type == ColumnType::Integer || type == ColumnType::Long
               || type == ColumnType::Single || type == ColumnType::Double || type == ColumnType::Currency;
    case Want::Day: return type == ColumnType::DateTime;
    }
    return false;
}

// The types of the file that WANT takes, for messages.
QString accepted(Want want)
{
    // Lists the types in ColumnType order and leaves Other out; for Want::Long this gives "Byte or
    // Integer or Long Integer".
    QStringList names;
    for (ColumnType t :
         {ColumnType::Boolean, ColumnType::Byte, ColumnType::Integer, ColumnType::Long, ColumnType::Currency,
          ColumnType::Single, ColumnType::Double, ColumnType::DateTime, ColumnType::Text, ColumnType::Memo}) {
        if (accepts(want, t))
            names << typeName(t);
    }
    return names.join(QStringLiteral(" or "));
}

// Every kind but Text and Day counts as a number, so compareTable sums Flag, Byte and Word columns
// too.
bool isNumber(Want want)
{
    return want != Want::Text && want != Want::Day;
}

// TABLE of FILE as the connection on Definições names it.
QString onTarget(DatabaseFile file, const QString &table)
{
    // Tables on Definições stand unqualified. Tables of the other files are reached through the
    // schema their file was attached under: the schema's name, a dot, then the quoted table name.
    const QString quoted = QStringLiteral("\"%1\"").arg(table);
    return file == DatabaseFile::Definicoes ? quoted : dialect::schemaOf(file) + QLatin1Char('.') + quoted;
}

// A described table as the file has it: where each described column is
// among the file's columns.
struct Found {
    // Points into describedTables(), whose static vector lives for the whole run.
    const DescribedTable *described;
    QString name;        // as the file spells it
    std::vector<int> at; // for each described column
    QStringList leftOut; // the file's columns beyond the described ones
};

// Holds what examine() found, so that write() and compare() read the same tables and columns.
// examine() must run first, since the other two only walk m_found. Each step reopens the files
// through the folder and closes them when it ends.
class Importer {
public:
    Importer(LegacyFolder &from)
        : m_from(from)
    {
    }

    // Opens the three files and finds every described table and column.
    void examine()
    {
        for (DatabaseFile file : allDatabaseFiles()) {
            const QString fileName = databaseFileName(file);
            // Opening throws ImportError when a file is missing or is not a database of the
            // engine, which ends the import before anything is written.
            std::unique_ptr<LegacyFile> opened = m_from.open(fileName);
            const QStringList tables = opened->tables();
            QStringList missing;
            for (const DescribedTable &described : describedTables()) {
                if (described.file != file)
                    continue;
                const QString name = QString::fromUtf8(described.name);
                // Table names match regardless of case; the file's own spelling is kept for
                // reading and for messages.
                const auto it = std::find_if(tables.begin(), tables.end(), [&](const QString &t) {
                    return t.compare(name, Qt::CaseInsensitive) == 0;
                });
                if (it == tables.end())
                    missing << name;
                else
                    m_found.push_back(examineTable(*opened, described, *it));
            }
            // All the missing tables of one file are named together in one error.
            if (!missing.isEmpty())
                throw ImportError(QStringLiteral("%1: has no table %2: not a database of the earlier program")
                                      .arg(title(fileName), missing.join(QStringLiteral(", "))));
            // Tables of the file that no described table matched are only reported, not refused.
            for (const QString &t : tables) {
                const bool known = std::any_of(m_found.begin(), m_found.end(), [&](const Found &f) {
                    return f.described->file == file && f.name == t;
                });
                if (!known)
                    m_leftOut << QStringLiteral("%1 table %2: not kept, left out").arg(fileName, t);
            }
        }
    }

    QStringList leftOut() const
    {
        // Left-out tables come first, then each found table's left-out columns.
        QStringList lines = m_leftOut;
        for (const Found &f : m_found) {
            for (const QString &c : f.leftOut)
                lines << QStringLiteral("%1 %2 column %3: not kept, left out")
                             .arg(databaseFileName(f.described->file), f.name, c);
        }
        return lines;
    }

    // Writes every described table's rows through TARGET, in its transaction.
    void write(Database &target)
    {
        // Tables of one file are written while that file is open. A table that fails throws out of
        // the whole write, so the caller never reaches its commit.
        for (DatabaseFile file : allDatabaseFiles()) {
            std::unique_ptr<LegacyFile> opened = m_from.open(databaseFileName(file));
            for (const Found &found : m_found) {
                if (found.described->file == file)
                    writeTable(*opened, found, target);
            }
        }
    }

    // Reads the files again and compares each table with the store: the
    // count of rows and the sum of every number column. Returns the table
    // of what was compared.
    QStringList compare(Database &target)
    {
        QStringList lines;
        for (DatabaseFile file : allDatabaseFiles()) {
            std::unique_ptr<LegacyFile> opened = m_from.open(databaseFileName(file));
            for (const Found &found : m_found) {
                if (found.described->file == file)
                    lines << compareTable(*opened, found, target);
            }
        }
        return lines;
    }

private:
    // A file's path in the folder, for messages.
    QString title(const QString &fileName) const { return QDir(m_from.path()).filePath(fileName); }

    Found examineTable(LegacyFile &file, const DescribedTable &described, const QString &name)
    {
        const QList<LegacyColumn> columns = file.columns(name);
        Found found{&described, name, {}, {}};
        QStringList missing;
        for (const Described &d : described.columns) {
            const QString wanted = QString::fromUtf8(d.name);
            int at = -1;
            // When two columns match the name regardless of case, the last one is taken.
            for (int i = 0; i < columns.size(); ++i) {
                if (columns[i].name.compare(wanted, Qt::CaseInsensitive) == 0)
                    at = i;
            }
            if (at < 0) {
                missing << wanted;
                continue;
            }
            // A column whose type the wanted kind cannot take stops the import at once, while
            // missing columns are gathered and told together.
            if (!accepts(d.want, columns[at].type))
                throw ImportError(QStringLiteral("%1 table %2 column %3: is %4, the program keeps %5 there")
                                      .arg(title(databaseFileName(described.file)), name, columns[at].name,
                                           typeName(columns[at].type), accepted(d.want)));
            found.at.push_back(at);
        }
        if (!missing.isEmpty())
            throw ImportError(
                QStringLiteral("%1 table %2: has no column %3")
                    .arg(title(databaseFileName(described.file)), name, missing.join(QStringLiteral(", "))));
        // Columns that no described column took are left out of the copy and told by leftOut().
        for (int i = 0; i < columns.size(); ++i) {
            if (std::find(found.at.begin(), found.at.end(), i) == found.at.end())
                found.leftOut << columns[i].name;
        }
        return found;
    }

    // VALUE of the described column D at row ROW (from 1) of FOUND, as the
    // store keeps it.
    QVariant converted(const Found &found, const Described &d, const QVariant &value, qint64 row) const
    {
        // Messages name the file's path, the table as the file spells it, the column and the row.
        const auto refuse = [&](const QString &why) {
            return ImportError(
                QStringLiteral("%1 table %2 column %3 row %4: %5")
                    .arg(title(databaseFileName(found.described->file)), found.name, QString::fromUtf8(d.name))
                    .arg(row)
                    .arg(why));
        };
        // A null number becomes 0. For Byte, a value of 300 is refused as not between 0 and 255.
        const auto inRange = [&](qint64 low, qint64 high) {
            const qint64 v = value.isNull() ? 0 : value.toLongLong();
            if (v < low || v > high)
                throw refuse(QStringLiteral("%1 is not between %2 and %3").arg(v).arg(low).arg(high));
            return QVariant(v);
        };
        switch (d.want) {
        case Want::Text: {
            // A null text reads as an empty string; the width is compared with the QString's
            // length.
            const QString text = value.toString();
            if (d.width > 0 && text.size() > d.width)
                throw refuse(QStringLiteral("\"%1\" is longer than %2 characters").arg(text).arg(d.width));
            return text;
        }
        case Want::Byte: return inRange(0, 255);
        case Want::Int16: return inRange(-32768, 32767);
        case Want::Word: return inRange(0, 65535);
        case Want::Long: return inRange(-2147483648LL, 2147483647LL);
        // A Yes/No becomes 1 or 0. A number is kept as it is when it fits 16 bits, so it is not
        // forced to 0 or 1.
        case Want::Flag:
            if (value.typeId() == QMetaType::Bool)
                return value.toBool() ? 1 : 0;
            return inRange(-32768, 32767);
        // Single values are kept as stored; a null one becomes 0.
        case Want::Single: return value.isNull() ? 0.0 : double(value.toFloat());
        // Rounded through float so that the store keeps what single precision holds: 0.1 is kept
        // as 0.100000001490116…. A value that is not finite, or beyond 3.4e38 in size, is refused.
        case Want::Number: {
            const double v = value.isNull() ? 0.0 : value.toDouble();
            if (!std::isfinite(v) || std::fabs(v) > 3.4e38)
                throw refuse(QStringLiteral("%1 does not fit a single-precision number").arg(v));
            return double(float(v));
        }
        // Only the day is kept, as yyyy-MM-dd; a null date stays null, unlike a null number.
        case Want::Day:
            if (value.isNull())
                return QVariant();
            if (!value.toDateTime().date().isValid())
                throw refuse(QStringLiteral("not a date"));
            return value.toDateTime().date().toString(Qt::ISODate);
        }
        return {};
    }

    void writeTable(LegacyFile &file, const Found &found, Database &target)
    {
        const DescribedTable &described = *found.described;
        const QString there = onTarget(described.file, QString::fromUtf8(described.name));
        // TbComunicações holds the settings: the rows already there are deleted and replaced. Any
        // other table must be empty, so that no rows are added twice.
        const bool settings = QString::fromUtf8(described.name) == QStringLiteral("TbComunicações");
        if (settings) {
            target.run(QStringLiteral("DELETE FROM %1").arg(there));
        } else if (target.value(QStringLiteral("SELECT count(*) FROM %1").arg(there)).toLongLong() != 0) {
            throw ImportError(QStringLiteral("%1 already holds rows in %2 of %3: import into a new working folder "
                                             "(brisvana-db init)")
                                  .arg(m_to, QString::fromUtf8(described.name), databaseFileName(described.file)));
        }
        QStringList names;
        for (const Described &d : described.columns)
            names << QStringLiteral("\"%1\"").arg(QString::fromUtf8(d.name));
        // Rows go to the store 1000 at a time, and the rest go after the reading ends; that last
        // chunk may be empty.
        constexpr qsizetype kRowsPerChunk = 1000;
        QList<QVariantList> chunk;
        qint64 row = 0;
        file.readRows(found.name, [&](const QVariantList &values) {
            ++row;
            QVariantList out;
            out.reserve(qsizetype(described.columns.size()));
            for (size_t i = 0; i < described.columns.size(); ++i) {
                // found.at maps each described column to its position in the file's row;
                // values.value() gives a null QVariant for a position past the row's end.
                QVariant v = converted(found, described.columns[i], values.value(found.at[i]), row);
                // The settings row's password is kept as its hash only.
                if (settings && QString::fromUtf8(described.columns[i].name) == QStringLiteral("pwd")
                    && !isPasswordHash(v.toString()))
                    v = hashPassword(v.toString());
                out << v;
            }
            chunk << out;
            if (chunk.size() == kRowsPerChunk) {
                target.insertRows(there, names, chunk);
                chunk.clear();
            }
        });
        target.insertRows(there, names, chunk);
        // The row count is checked only after the rows are written; the throw keeps the caller
        // from committing them.
        if (settings && row != 1)
            throw ImportError(QStringLiteral("%1 table %2: holds %3 rows, the settings are one row")
                                  .arg(title(databaseFileName(described.file)), found.name)
                                  .arg(row));
    }

    // Sums each number column of the file in double, counting a Yes/No as 1 or 0 and a null as 0.
    // It then asks the store for its count and sums in one query. A difference beyond the
    // tolerance throws; otherwise one line with the count and the sums is returned.
    QString compareTable(LegacyFile &file, const Found &found, Database &target)
    {
        const DescribedTable &described = *found.described;
        std::vector<size_t> numbers;
        for (size_t i = 0; i < described.columns.size(); ++i) {
            if (isNumber(described.columns[i].want))
                numbers.push_back(i);
        }
        // The count, then each number column's sum, as the files have them.
        std::vector<double> was(numbers.size() + 1, 0.0);
        file.readRows(found.name, [&](const QVariantList &values) {
            was[0] += 1;
            for (size_t n = 0; n < numbers.size(); ++n) {
                const QVariant v = values.value(found.at[numbers[n]]);
                was[n + 1] += v.typeId() == QMetaType::Bool ? (v.toBool() ? 1 : 0) : v.toDouble();
            }
        });
        QStringList parts{QStringLiteral("count(*)")};
        for (size_t n : numbers)
            parts << QStringLiteral("coalesce(sum(CAST(\"%1\" AS DOUBLE PRECISION)), 0)")
                         .arg(QString::fromUtf8(described.columns[n].name));
        QSqlQuery q = target.run(
            QStringLiteral("SELECT %1 FROM %2")
                .arg(parts.join(QLatin1String(", ")), onTarget(described.file, QString::fromUtf8(described.name))));
        // A query that returns no row leaves every figure at 0, so a non-empty table then fails
        // the count.
        std::vector<double> is(was.size(), 0.0);
        if (q.next()) {
            for (size_t i = 0; i < is.size(); ++i)
                is[i] = q.value(int(i)).toDouble();
        }
        const QString table = QStringLiteral("%1 %2").arg(databaseFileName(described.file), found.name);
        QStringList sums;
        // The tolerance is a millionth of the file's figure (at least of 1), plus 0.01: for a sum
        // of 1000000 it allows a difference of up to 1.01.
        for (size_t i = 0; i < was.size(); ++i) {
            // Sums of single-precision values, added in another order.
            if (std::fabs(was[i] - is[i]) > 1e-6 * std::max(1.0, std::fabs(was[i])) + 0.01) {
                const QString what = i == 0 ? QStringLiteral("the count of rows")
                                            : QStringLiteral("the sum of column %1")
                                                  .arg(QString::fromUtf8(described.columns[numbers[i - 1]].name));
                throw ImportError(QStringLiteral("%1 differs after the import: %2 is %3 in the file, %4 in the store")
                                      .arg(table, what)
                                      .arg(was[i], 0, 'f', 2)
                                      .arg(is[i], 0, 'f', 2));
            }
            if (i > 0)
                sums << QStringLiteral("%1 %2").arg(QString::fromUtf8(described.columns[numbers[i - 1]].name),
                                                    QString::number(was[i], 'f', 2));
        }
        // The count is printed as a whole number, the sums with two decimals.
        QString line = QStringLiteral("%1: %2 rows").arg(table).arg(qint64(was[0]));
        if (!sums.isEmpty())
            line += QStringLiteral("; sums equal: ") + sums.join(QStringLiteral(", "));
        return line;
    }

public:
    // The working folder imported into; the message about a table that already holds rows names
    // it.
    QString m_to;

private:
    // The folder is referenced, not owned, and must outlive the importer.
    LegacyFolder &m_from;
    std::vector<Found> m_found;
    QStringList m_leftOut;
};

} // namespace

// Returns the left-out lines, then one compared line per table. Every failure reaches the caller
// as ImportError, including a folder lock already taken and a database error.
QStringList importLegacyFolder(LegacyFolder &from, const QString &to)
{
    Importer importer(from);
    importer.m_to = to;
    // Everything the files lack is told before anything is written.
    importer.examine();

    // The lock is held until the function returns, through every write and the commit.
    std::optional<FolderLock> held;
    try {
        held.emplace(to, QStringLiteral("brisvana-db import-access"));
    } catch (const FolderInUse &inUse) {
        throw ImportError(inUse.userText());
    }
    QStringList report;
    try {
        // Definições is opened directly and the other files are attached under their schemas,
        // matching how onTarget names their tables.
        Database target(DatabaseFile::Definicoes, to);
        target.attach(DatabaseFile::Dados, dialect::schemaOf(DatabaseFile::Dados));
        target.attach(DatabaseFile::Reports, dialect::schemaOf(DatabaseFile::Reports));
        // Writing, marking, checking and comparing all happen in this one transaction, so a
        // failure at any step leaves nothing committed.
        target.beginTransaction();
        importer.write(target);
        // The earlier program kept no raw record of a reading: each imported
        // reading is marked as such, so that it is not taken for a recorded
        // one that lost its record.
        const QString dados = dialect::schemaOf(DatabaseFile::Dados);
        // Must follow write(), so that every TbActualizacoes row is marked by its rowid.
        target.run(QStringLiteral("INSERT INTO %1.TbLeiturasImportadas (leitura) SELECT rowid FROM %1.TbActualizacoes")
                       .arg(dados));
        // The readings are checked once, as an upgrade checks those stored
        // before there were alerts.
        QString error;
        // A negative result means the check failed, with ERROR saying why.
        if (reading_alerts::checkStoredReadings(target, dados, &error) < 0)
            throw ImportError(QStringLiteral("%1: the imported readings could not be checked: %2").arg(to, error));
        // Comparing inside the transaction sees the rows just written before they are committed.
        report << importer.compare(target);
        target.commit();
    } catch (const DatabaseError &error) {
        // The error's subject is taken as a path within the working folder.
        throw ImportError(QDir(to).filePath(error.subject()) + QStringLiteral(": ") + error.detail());
    }
    return importer.leftOut() + report;
}

} // namespace brisvana::legacy
