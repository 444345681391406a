/*
 * Stands in for the import's file readers with plain lists of tables. MemoryFolder::open copies a
 * named file's tables into a MemoryFile, and can let secondReading rewrite that copy once the file
 * has been read before. Each MemoryFile counts its row readings through a pointer into the
 * folder's per-name counter. The table() helper builds rows from name-to-value maps, padding
 * absent columns by type, and earlierFolder() uses it to assemble a complete operator folder of
 * three files.
 */
#pragma once

// The earlier program's files held in memory, for the tests of their
// import: the reader's interface fed with rows, and the files of an
// operator of that program.

#include "store/legacy/legacy_file.h"

#include <QDateTime>
#include <QVariantMap>

#include <functional>
#include <map>

namespace brisvana::test {

using namespace brisvana::legacy;

using T = ColumnType;

// The values in each row are positional and follow the order of columns.
struct MemoryTable {
    QString name;
    QList<LegacyColumn> columns;
    QList<QVariantList> rows;
};

// A file of tables held in memory; READS counts the times its rows were read.
class MemoryFile : public LegacyFile {
public:
    // READS points at a counter owned by the folder that opened this file, so that folder must
    // outlive the file.
    explicit MemoryFile(QList<MemoryTable> tables, int *reads)
        : m_tables(std::move(tables))
        , m_reads(reads)
    {
    }
    // Names come back in the order the tables were given, with no sorting and no removal of
    // duplicates.
    QStringList tables() override
    {
        QStringList names;
        for (const MemoryTable &t : m_tables)
            names << t.name;
        return names;
    }
    // A name that matches no table throws ImportError, through find().
    QList<LegacyColumn> columns(const QString &table) override { return find(table).columns; }
    void readRows(const QString &table, const std::function<void(const QVariantList &)> &row) override
    {
        // The count rises before the lookup, so asking for a missing table still counts as a read
        // before the throw.
        ++*m_reads;
        for (const QVariantList &values : find(table).rows)
            row(values);
    }

private:
    // With two tables of the same name, the first one wins.
    const MemoryTable &find(const QString &name) const
    {
        for (const MemoryTable &t : m_tables) {
            if (t.name == name)
                return t;
        }
        throw ImportError(QStringLiteral("no table ") + name);
    }
    QList<MemoryTable> m_tables;
    int *m_reads;
};

class MemoryFolder : public LegacyFolder {
public:
    // A fixed path that matches the one used in open()'s error messages.
    QString path() const override { return QStringLiteral("/old"); }
    std::unique_ptr<LegacyFile> open(const QString &name) override
    {
        const auto it = files.find(name);
        if (it == files.end())
            throw ImportError(QStringLiteral("/old/%1: missing").arg(name));
        // The second reading of a file may be given other rows.
        int &reads = m_reads[name];
        // A copy, so secondReading changes only this opening and leaves files as it is for later
        // ones.
        QList<MemoryTable> tables = it->second;
        // The count is non-zero only after a file from an earlier open() has had readRows called.
        // Opening a file and listing its tables counts nothing.
        if (reads > 0 && secondReading)
            secondReading(name, tables);
        return std::make_unique<MemoryFile>(tables, &reads);
    }

    MemoryTable &table(const QString &file, const QString &name)
    {
        // files[file] inserts an empty list for an unknown file name, and the loop then falls
        // through to qFatal.
        for (MemoryTable &t : files[file]) {
            if (t.name == name)
                return t;
        }
        qFatal("no table %s", qPrintable(name));
    }

    // Keyed by file name, for example "Dados.mdb". A test may edit these tables before calling
    // open().
    std::map<QString, QList<MemoryTable>> files;
    // Called with the file name and a copy of its tables on every opening after the first reading,
    // when it is set.
    std::function<void(const QString &, QList<MemoryTable> &)> secondReading;

private:
    std::map<QString, int> m_reads;
};

// A table whose rows give the values of VALUES by column name, and the
// column's empty value (an empty text, 0, No, no date) elsewhere.
inline MemoryTable table(const QString &name, const QList<LegacyColumn> &columns, const QList<QVariantMap> &rows)
{
    // Keys in VALUES that name no column are dropped. For example, columns {Nome Text, Valor Long}
    // with the row {Valor: 5} give {QString(), 5}.
    MemoryTable t{name, columns, {}};
    for (const QVariantMap &values : rows) {
        QVariantList row;
        for (const LegacyColumn &c : columns) {
            if (values.contains(c.name)) {
                row << values.value(c.name);
                continue;
            }
            // The padding follows the column type: Single gets a float 0 and Double or Currency a
            // double 0. DateTime gets a null QVariant, and Byte, Integer, Long and any other type
            // get an int 0.
            switch (c.type) {
            case T::Text:
            case T::Memo: row << QString(); break;
            case T::Boolean: row << false; break;
            case T::Single: row << 0.0f; break;
            case T::Double:
            case T::Currency: row << 0.0; break;
            case T::DateTime: row << QVariant(); break;
            default: row << 0;
            }
        }
        t.rows << row;
    }
    return t;
}

// Every name gets the same TYPE, in the order given.
inline QList<LegacyColumn> columnsOf(std::initializer_list<const char *> names, T type)
{
    QList<LegacyColumn> columns;
    for (const char *n : names)
        columns.append({QString::fromUtf8(n), type});
    return columns;
}

inline QDateTime day(int y, int m, int d)
{
    // Midnight in local time.
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// The three files of an operator of the earlier program: two devices, three
// readings (the last with its counter gone back), their days, and reports.
inline MemoryFolder earlierFolder()
{
    MemoryFolder folder;
    // Both report tables in Reports.mdb share this column list.
    const QList<LegacyColumn> reportRow{{"Datasys", T::Text},     {"Nome", T::Text},      {"Localidade", T::Text},
                                        {"sn", T::Text},          {"descricao", T::Text}, {"apuro", T::Text},
                                        {"percentagem", T::Byte}, {"receita", T::Double}, {"Acumulado", T::Text},
                                        {"Data_hora", T::Text},   {"Ndias", T::Byte}};
    QList<LegacyColumn> tbdef{
        {"tipo", T::Text}, {"sn", T::Text}, {"percentagem", T::Byte}, {"descricao", T::Memo}, {"Activo", T::Boolean}};
    tbdef += columnsOf({"Cliente_Nome", "Cliente_localidade", "Cliente_morada", "Cliente_telefone", "Cliente_telemovel",
                        "Cliente_contacto", "nc", "obs", "Data_ult_act"},
                       T::Text);
    tbdef +=
        columnsOf({"Total_acumulado", "total_hor0", "total_hor1", "total_hor2", "total_hor3", "total_hor4"}, T::Long);
    tbdef += columnsOf({"nresets", "njogos", "nprogs", "Out1", "Out2"}, T::Integer);

    // The column list is built piece by piece so the column order stays fixed, since rows are
    // positional.
    QList<LegacyColumn> readings{{"NActualizacao", T::Long},      {"datasis", T::Text},  {"Nome", T::Text},
                                 {"Cliente_localidade", T::Text}, {"sn", T::Text},       {"descricao", T::Text},
                                 {"percentagem", T::Byte},        {"apuro", T::Long},    {"receita", T::Single},
                                 {"Total_acumulado", T::Long},    {"DataHora", T::Text}, {"Ndias", T::Byte}};
    readings += columnsOf({"total_hor0", "total_hor1", "total_hor2", "total_hor3", "total_hor4"}, T::Long);
    readings.append({"keysn", T::Text});
    readings +=
        columnsOf({"tars0", "tars1", "tars2", "tars3", "tars4", "tarf0", "tarf1", "tarf2", "tarf3", "tarf4"}, T::Long);
    readings += columnsOf({"nresets", "njogos"}, T::Integer);
    readings.append({"nprogs", T::Byte});
    readings +=
        columnsOf({"DOM_INI", "DOM_FIM", "DOM_HH", "SEG_INI", "SEG_FIM", "SEG_HH", "TER_INI", "TER_FIM", "TER_HH",
                   "QUA_INI", "QUA_FIM", "QUA_HH", "QUI_INI", "QUI_FIM", "QUI_HH", "SEX_INI", "SEX_FIM", "SEX_HH",
                   "SAB_INI", "SAB_FIM", "SAB_HH", "IN_50",   "IN_100",  "IN_200", "OUT_50",  "OUT_100", "OUT_200"},
                  T::Byte);
    readings += columnsOf({"n50", "n100", "n200", "Out1", "Out2"}, T::Integer);

    // Besides the arguments, every reading has the same client, percentage, key and counters.
    // total_hor2 repeats apuro, so for example reading 1 has apuro 1000 and total_hor2 1000.
    const auto reading = [](int numero, const char *datasis, const char *sn, int apuro, float receita, int total,
                            const char *dataHora, int ndias) {
        return QVariantMap{{"NActualizacao", numero},
                           {"datasis", QString::fromUtf8(datasis)},
                           {"Nome", QStringLiteral("Café São João")},
                           {"Cliente_localidade", QStringLiteral("Guimarães")},
                           {"sn", QString::fromUtf8(sn)},
                           {"descricao", QStringLiteral("Bilhar ç")},
                           {"percentagem", 50},
                           {"apuro", apuro},
                           {"receita", receita},
                           {"Total_acumulado", total},
                           {"DataHora", QString::fromUtf8(dataHora)},
                           {"Ndias", ndias},
                           {"total_hor2", apuro},
                           {"keysn", QStringLiteral("3B000019E6C2")},
                           {"tars0", 500},
                           {"njogos", 419},
                           {"n50", 30}};
    };
    const auto daily = [](const char *sn, QDateTime data, int valor, QDateTime reading, int dia) {
        // tipo is the first letter of the serial, so "A010105" gives "A", which matches the Tbdef
        // row for that device.
        return QVariantMap{{"tipo", QString::fromUtf8(sn).left(1)},
                           {"Cliente_Nome", QStringLiteral("Café São João")},
                           {"Cliente_localidade", QStringLiteral("Guimarães")},
                           {"sn", QString::fromUtf8(sn)},
                           {"data", data},
                           {"Valor", valor},
                           {"Data_Actualizacao", reading},
                           {"Dia", dia},
                           {"percentagem", 50}};
    };
    const auto report = [](const char *dataHora, double receita) {
        // Only the update time and receita differ between calls. The serial, apuro text,
        // percentage and Ndias are the same in every row.
        return QVariantMap{{"Datasys", QStringLiteral("02-11-2026 @ 18:00")},
                           {"Nome", QStringLiteral("Café São João")},
                           {"sn", QStringLiteral("A010105")},
                           {"apuro", QStringLiteral("10,00")},
                           {"percentagem", 50},
                           {"receita", receita},
                           {"Data_hora", QString::fromUtf8(dataHora)},
                           {"Ndias", 1}};
    };

    // TbAuxiliar is empty. The second Tbdef device sets only Out1, so all its other columns are
    // padded, and in TbAparelhos n_dias is held as text.
    folder.files[QStringLiteral("Definições.mdb")] = {
        table(
            QStringLiteral("TbComunicações"),
            {{"Porta", T::Integer}, {"idioma", T::Text}, {"pwd", T::Text}, {"NActualizacoes", T::Long}},
            {{{"Porta", 2}, {"idioma", QStringLiteral("PT")}, {"pwd", QStringLiteral("olá")}, {"NActualizacoes", 4}}}),
        table(QStringLiteral("Tbdef"), tbdef,
              {{{"tipo", QStringLiteral("A")},
                {"sn", QStringLiteral("A010105")},
                {"percentagem", 50},
                {"descricao", QStringLiteral("Bilhar ç\nsala de trás")},
                {"Activo", true},
                {"Cliente_Nome", QStringLiteral("Café São João")},
                {"Cliente_localidade", QStringLiteral("Guimarães")},
                {"Data_ult_act", QStringLiteral("03-11-2026 às 10:00")},
                {"Total_acumulado", 1500},
                {"njogos", 32000}},
               {{"tipo", QStringLiteral("B")}, {"sn", QStringLiteral("B020311")}, {"Out1", 14}}}),
        table(QStringLiteral("TbAuxiliar"),
              columnsOf({"Nome", "Localidade", "sn", "descricao", "Data_ult_act"}, T::Text), {}),
        table(QStringLiteral("TbAparelhos"),
              columnsOf({"Nome", "Localidade", "sn", "descricao", "Data_ult_act", "n_dias"}, T::Text),
              {{{"Nome", QStringLiteral("Café São João")}, {"n_dias", QStringLiteral("30")}}}),
    };
    // Receita is half of apuro at 50 percent: 1000 gives 500 and 333 gives 166.5. Total_acumulado
    // runs 1000, 2000, then 1500, so reading 3 goes back.
    folder.files[QStringLiteral("Dados.mdb")] = {
        table(QStringLiteral("TbActualizacoes"), readings,
              {reading(1, "01-11-2026 @18:00:00", "A010105", 1000, 500.0f, 1000, "01-11-2026 às 10:00", 1),
               reading(2, "02-11-2026 @18:00:00", "A010105", 1000, 500.0f, 2000, "02-11-2026 às 10:00", 1),
               reading(3, "03-11-2026 @18:00:00", "A010105", 333, 166.5f, 1500, "03-11-2026 às 10:00", 1)}),
        table(QStringLiteral("TbDiario"),
              {{"tipo", T::Text},
               {"Cliente_Nome", T::Text},
               {"Cliente_localidade", T::Text},
               {"sn", T::Text},
               {"data", T::DateTime},
               {"Valor", T::Long},
               {"Data_Actualizacao", T::DateTime},
               {"Dia", T::Integer},
               {"percentagem", T::Byte}},
              {daily("A010105", day(2026, 10, 31), 400, day(2026, 11, 1), 1),
               daily("A010105", day(2026, 11, 1), 600, day(2026, 11, 1), 0),
               daily("A010105", day(2026, 11, 2), 1000, day(2026, 11, 2), 0)}),
        table(QStringLiteral("TbAuxiliar"),
              {{"data", T::DateTime},
               {"sn", T::Text},
               {"percentagem", T::Text},
               {"apuro", T::Text},
               {"Nome", T::Text},
               {"Localidade", T::Text}},
              {}),
        table(QStringLiteral("TbAuxiliar1"),
              {{"Nome", T::Text}, {"Localidade", T::Text}, {"sn", T::Text}, {"total", T::Double}},
              {{{"sn", QStringLiteral("A010105")}, {"total", 250.125}}}),
        table(QStringLiteral("TbAuxiliar2"),
              {{"Nome", T::Text},
               {"Localidade", T::Text},
               {"sn", T::Text},
               {"total", T::Long},
               {"data_inicial", T::DateTime},
               {"data_final", T::DateTime}},
              {{{"sn", QStringLiteral("A010105")},
                {"total", 250},
                {"data_inicial", day(2026, 10, 1)},
                {"data_final", day(2026, 10, 31)}}}),
    };
    // TbActualização holds one row. Total holds three rows with receita 5.0, 5.0 and 1.665.
    folder.files[QStringLiteral("Reports.mdb")] = {
        table(QStringLiteral("TbActualização"), reportRow, {report("02-11-2026 às 10:00", 5.0)}),
        table(QStringLiteral("Total"), reportRow,
              {report("01-11-2026 às 10:00", 5.0), report("02-11-2026 às 10:00", 5.0),
               report("02-11-2026 às 10:00", 1.665)}),
    };
    return folder;
}

} // namespace brisvana::test
