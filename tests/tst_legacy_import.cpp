// The import of the earlier program's files into a new working folder,
// through the reader's interface fed with rows held in memory: each column
// type converted, the lists and alerts filled, the password hashed, and a
// file that lacks or differs in anything refused with nothing written.

#include "store/database.h"
#include "store/dialect.h"
#include "store/legacy/legacy_import.h"
#include "store/password.h"
#include "store/reading_checks.h"
#include "support/working_folder.h"

#include <QDateTime>
#include <QtTest>

#include <map>

using namespace brisvana;
using namespace brisvana::legacy;
using brisvana::test::WorkingFolder;

namespace {

using T = ColumnType;

struct MemoryTable {
    QString name;
    QList<LegacyColumn> columns;
    QList<QVariantList> rows;
};

// A file of tables held in memory; READS counts the times its rows were read.
class MemoryFile : public LegacyFile {
public:
    explicit MemoryFile(QList<MemoryTable> tables, int *reads)
        : m_tables(std::move(tables))
        , m_reads(reads)
    {
    }
    QStringList tables() override
    {
        QStringList names;
        for (const MemoryTable &t : m_tables)
            names << t.name;
        return names;
    }
    QList<LegacyColumn> columns(const QString &table) override { return find(table).columns; }
    void readRows(const QString &table, const std::function<void(const QVariantList &)> &row) override
    {
        ++*m_reads;
        for (const QVariantList &values : find(table).rows)
            row(values);
    }

private:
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
    QString path() const override { return QStringLiteral("/old"); }
    std::unique_ptr<LegacyFile> open(const QString &name) override
    {
        const auto it = files.find(name);
        if (it == files.end())
            throw ImportError(QStringLiteral("/old/%1: missing").arg(name));
        // The second reading of a file may be given other rows.
        int &reads = m_reads[name];
        QList<MemoryTable> tables = it->second;
        if (reads > 0 && secondReading)
            secondReading(name, tables);
        return std::make_unique<MemoryFile>(tables, &reads);
    }

    MemoryTable &table(const QString &file, const QString &name)
    {
        for (MemoryTable &t : files[file]) {
            if (t.name == name)
                return t;
        }
        qFatal("no table %s", qPrintable(name));
    }

    std::map<QString, QList<MemoryTable>> files;
    std::function<void(const QString &, QList<MemoryTable> &)> secondReading;

private:
    std::map<QString, int> m_reads;
};

// A table whose rows give the values of VALUES by column name, and the
// column's empty value (an empty text, 0, No, no date) elsewhere.
MemoryTable table(const QString &name, const QList<LegacyColumn> &columns, const QList<QVariantMap> &rows)
{
    MemoryTable t{name, columns, {}};
    for (const QVariantMap &values : rows) {
        QVariantList row;
        for (const LegacyColumn &c : columns) {
            if (values.contains(c.name)) {
                row << values.value(c.name);
                continue;
            }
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

QList<LegacyColumn> columnsOf(std::initializer_list<const char *> names, T type)
{
    QList<LegacyColumn> columns;
    for (const char *n : names)
        columns.append({QString::fromUtf8(n), type});
    return columns;
}

QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// The three files of an operator of the earlier program: two devices, three
// readings (the last with its counter gone back), their days, and reports.
MemoryFolder earlierFolder()
{
    MemoryFolder folder;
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
        return QVariantMap{{"Datasys", QStringLiteral("02-11-2026 @ 18:00")},
                           {"Nome", QStringLiteral("Café São João")},
                           {"sn", QStringLiteral("A010105")},
                           {"apuro", QStringLiteral("10,00")},
                           {"percentagem", 50},
                           {"receita", receita},
                           {"Data_hora", QString::fromUtf8(dataHora)},
                           {"Ndias", 1}};
    };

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
    folder.files[QStringLiteral("Reports.mdb")] = {
        table(QStringLiteral("TbActualização"), reportRow, {report("02-11-2026 às 10:00", 5.0)}),
        table(QStringLiteral("Total"), reportRow,
              {report("01-11-2026 às 10:00", 5.0), report("02-11-2026 às 10:00", 5.0),
               report("02-11-2026 às 10:00", 1.665)}),
    };
    return folder;
}

QVariant valueIn(const QString &folder, DatabaseFile file, const QString &sql)
{
    Database db(file, folder);
    return db.value(sql);
}

// What a refused import must leave: the new folder as init made it.
void verifyUntouched(const QString &folder)
{
    QCOMPARE(valueIn(folder, DatabaseFile::Definicoes, QStringLiteral("SELECT count(*) FROM Tbdef")).toInt(), 0);
    QCOMPARE(valueIn(folder, DatabaseFile::Dados, QStringLiteral("SELECT count(*) FROM TbActualizacoes")).toInt(), 0);
    QCOMPARE(valueIn(folder, DatabaseFile::Reports, QStringLiteral("SELECT count(*) FROM Total")).toInt(), 0);
    QVERIFY(passwordMatches(
        QString(),
        valueIn(folder, DatabaseFile::Definicoes, QStringLiteral("SELECT pwd FROM \"TbComunicações\"")).toString()));
}

// The import's report, or the test's failure with its message.
QStringList imported(LegacyFolder &old, const QString &folder)
{
    try {
        return importLegacyFolder(old, folder);
    } catch (const ImportError &error) {
        qWarning("%s", qPrintable(error.userText()));
    }
    return {};
}

} // namespace

class TestLegacyImport : public QObject {
    Q_OBJECT

private slots:
    void everyTableImportsWithItsCountsAndSums()
    {
        MemoryFolder old = earlierFolder();
        // A column the program never kept.
        MemoryTable &tbdef = old.table(QStringLiteral("Definições.mdb"), QStringLiteral("Tbdef"));
        tbdef.columns.append({QStringLiteral("Notas antigas"), T::Memo});
        for (QVariantList &row : tbdef.rows)
            row << QStringLiteral("x");
        WorkingFolder folder;
        const QStringList report = imported(old, folder.path());
        QVERIFY(!report.isEmpty());

        // Every described table compared, and the extra column named.
        QCOMPARE(report.filter(QStringLiteral(" rows")).size(), 11);
        QVERIFY2(report.contains(QStringLiteral("Dados.mdb TbDiario: 3 rows; sums equal: Valor 2000.00, Dia 1.00, "
                                                "percentagem 150.00")),
                 qPrintable(report.join('\n')));
        QVERIFY(report.contains(QStringLiteral("Definições.mdb TbAuxiliar: 0 rows")));
        QVERIFY(report.contains(QStringLiteral("Definições.mdb Tbdef column Notas antigas: not kept, left out")));

        const QString f = folder.path();
        // Texts with their Portuguese letters and line breaks, Yes as 1.
        Database definicoes(DatabaseFile::Definicoes, f);
        QSqlQuery q = definicoes.run(
            QStringLiteral("SELECT descricao, Activo, Cliente_localidade, njogos, Out1 FROM Tbdef ORDER BY rowid"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Bilhar ç\nsala de trás"));
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toString(), QStringLiteral("Guimarães"));
        QCOMPARE(q.value(3).toInt(), 32000);
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toInt(), 0);
        QCOMPARE(q.value(4).toInt(), 14);
        q = QSqlQuery();
        // The settings row replaces init's, its password as a hash.
        const QString pwd = definicoes.value(QStringLiteral("SELECT pwd FROM \"TbComunicações\"")).toString();
        QVERIFY(isPasswordHash(pwd));
        QVERIFY(passwordMatches(QStringLiteral("OLÁ"), pwd));
        QCOMPARE(definicoes.value(QStringLiteral("SELECT count(*) FROM \"TbComunicações\"")).toInt(), 1);
        QCOMPARE(definicoes.value(QStringLiteral("SELECT NActualizacoes FROM \"TbComunicações\"")).toInt(), 4);

        Database dados(DatabaseFile::Dados, f);
        // Days as days, single-precision values as stored.
        QCOMPARE(dados.value(QStringLiteral("SELECT data FROM TbDiario ORDER BY rowid")).toString(),
                 QStringLiteral("2026-10-31"));
        QCOMPARE(dados.value(QStringLiteral("SELECT receita FROM TbActualizacoes WHERE NActualizacao = 3")).toDouble(),
                 double(166.5f));
        QCOMPARE(dados.value(QStringLiteral("SELECT data_final FROM TbAuxiliar2")).toString(),
                 QStringLiteral("2026-10-31"));
        // The list of updates and the alerts, as an upgrade fills them: the
        // third reading's counter went back.
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbListaActualizacoes")).toInt(), 3);
        QCOMPARE(dados
                     .value(QStringLiteral("SELECT NActualizacao FROM TbAlertas WHERE tipo = ?"),
                            {alertKindCode(AlertKind::CounterBack)})
                     .toInt(),
                 3);
        Database reports(DatabaseFile::Reports, f);
        QCOMPARE(reports.value(QStringLiteral("SELECT count(*) FROM TbListaRelatorios")).toInt(), 2);
        // Kept in single precision (the files hold it as a double).
        QCOMPARE(reports.value(QStringLiteral("SELECT receita FROM Total ORDER BY rowid DESC")).toFloat(), 1.665f);
    }

    void aFileThatLacksOrDiffersIsRefusedWithNothingWritten_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a missing file") << 0 << "/old/Reports.mdb: missing";
        QTest::newRow("a missing table")
            << 1 << "/old/Dados.mdb: has no table TbDiario: not a database of the earlier program";
        QTest::newRow("a missing column") << 2 << "/old/Definições.mdb table Tbdef: has no column Cliente_morada";
        QTest::newRow("a column of another type")
            << 3
            << "/old/Dados.mdb table TbDiario column Valor: is Text, the program keeps Byte or Integer or Long "
               "Integer there";
        QTest::newRow("a text too long")
            << 4 << "/old/Dados.mdb table TbActualizacoes column sn row 2: \"A0101050\" is longer than 7 characters";
        QTest::newRow("a number out of range")
            << 5 << "/old/Reports.mdb table Total column percentagem row 1: 300 is not between 0 and 255";
        QTest::newRow("two settings rows") << 6 << "/old/Definições.mdb table TbComunicações: holds 2 rows";
        QTest::newRow("rows that changed before the comparison")
            << 7
            << "Dados.mdb TbDiario differs after the import: the count of rows is 4.00 in the file, 3.00 in the "
               "store";
        QTest::newRow("another program's file")
            << 8 << "/old/Definições.mdb: has no table TbComunicações, Tbdef, TbAuxiliar, TbAparelhos";
        QTest::newRow("a folder with data already") << 9 << "already holds rows in Tbdef of Definições.mdb";
    }

    void aFileThatLacksOrDiffersIsRefusedWithNothingWritten()
    {
        QFETCH(int, fault);
        QFETCH(QString, expected);
        MemoryFolder old = earlierFolder();
        const QString defs = QStringLiteral("Definições.mdb");
        const QString dados = QStringLiteral("Dados.mdb");
        WorkingFolder folder;
        switch (fault) {
        case 0: old.files.erase(QStringLiteral("Reports.mdb")); break;
        case 1: old.files[dados].removeAt(1); break;
        case 2: {
            MemoryTable &t = old.table(defs, QStringLiteral("Tbdef"));
            const int at = 7;
            QCOMPARE(t.columns[at].name, QStringLiteral("Cliente_morada"));
            t.columns.removeAt(at);
            for (QVariantList &row : t.rows)
                row.removeAt(at);
            break;
        }
        case 3: old.table(dados, QStringLiteral("TbDiario")).columns[5].type = T::Text; break;
        case 4: old.table(dados, QStringLiteral("TbActualizacoes")).rows[1][4] = QStringLiteral("A0101050"); break;
        case 5: old.table(QStringLiteral("Reports.mdb"), QStringLiteral("Total")).rows[0][6] = 300; break;
        case 6: {
            MemoryTable &t = old.table(defs, QStringLiteral("TbComunicações"));
            t.rows << t.rows.first();
            break;
        }
        case 7:
            old.secondReading = [](const QString &file, QList<MemoryTable> &tables) {
                if (file == QStringLiteral("Dados.mdb"))
                    tables[1].rows << tables[1].rows.first();
            };
            break;
        case 8:
            // The tables of fruit.mdb, a file written by Access for another
            // program, under the name of the settings file.
            old.files[defs] = {table(QStringLiteral("Fruit"), {{"Fruit", T::Text}, {"Fiber", T::Long}}, {}),
                               table(QStringLiteral("Fruit Salad"), {{"Fruit", T::Text}}, {}),
                               table(QStringLiteral("Muffin/Bread"), {{"fruit", T::Text}}, {})};
            break;
        case 9: {
            Database definicoes(DatabaseFile::Definicoes, folder.path());
            definicoes.run(QStringLiteral("INSERT INTO Tbdef (sn) VALUES ('A000001')"));
            break;
        }
        }
        try {
            importLegacyFolder(old, folder.path());
            QFAIL("imported");
        } catch (const ImportError &error) {
            QVERIFY2(error.userText().contains(expected), qPrintable(error.userText()));
        }
        if (fault == 9)
            return;
        verifyUntouched(folder.path());
    }

    void namesAreMatchedWithoutRegardToCase()
    {
        MemoryFolder old = earlierFolder();
        old.table(QStringLiteral("Definições.mdb"), QStringLiteral("TbComunicações")).name =
            QStringLiteral("TBComunicações");
        old.table(QStringLiteral("Dados.mdb"), QStringLiteral("TbActualizacoes")).columns[4].name =
            QStringLiteral("SN");
        WorkingFolder folder;
        const QStringList report = imported(old, folder.path());
        QVERIFY(!report.isEmpty());
        QVERIFY2(report.contains(QStringLiteral("Definições.mdb TBComunicações: 1 rows; sums equal: Porta 2.00, "
                                                "NActualizacoes 4.00")),
                 qPrintable(report.join('\n')));
        QCOMPARE(valueIn(folder.path(), DatabaseFile::Dados,
                         QStringLiteral("SELECT count(*) FROM TbActualizacoes WHERE sn = 'A010105'"))
                     .toInt(),
                 3);
    }
};

QTEST_GUILESS_MAIN(TestLegacyImport)
#include "tst_legacy_import.moc"
