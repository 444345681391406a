// The import of the earlier program's files into a new working folder,
// through the reader's interface fed with rows held in memory: each column
// type converted, the lists and alerts filled, the password hashed, and a
// file that lacks or differs in anything refused with nothing written.

#include "store/database.h"
#include "store/folder_check.h"
#include "store/legacy/legacy_import.h"
#include "store/password.h"
#include "store/reading_checks.h"
#include "support/legacy_memory_folder.h"
#include "support/working_folder.h"

#include <QDateTime>
#include <QtTest>

#include <map>

using namespace brisvana;
using namespace brisvana::legacy;
using namespace brisvana::test;

namespace {

// Opens the given database file of the folder for this one query and returns its first value.
QVariant valueIn(const QString &folder, DatabaseFile file, const QString &sql)
{
    Database db(file, folder);
    return db.value(sql);
}

// What a refused import must leave: the new folder as init made it.
void verifyUntouched(const QString &folder)
{
    // init leaves these tables empty, so any row a refused import wrote would show here.
    QCOMPARE(valueIn(folder, DatabaseFile::Definicoes, QStringLiteral("SELECT count(*) FROM Tbdef")).toInt(), 0);
    QCOMPARE(valueIn(folder, DatabaseFile::Dados, QStringLiteral("SELECT count(*) FROM TbActualizacoes")).toInt(), 0);
    QCOMPARE(valueIn(folder, DatabaseFile::Reports, QStringLiteral("SELECT count(*) FROM Total")).toInt(), 0);
    // The settings row init writes still has a password that matches an empty one; a successful
    // import puts the old file's hashed password there instead.
    QVERIFY(passwordMatches(
        QString(),
        valueIn(folder, DatabaseFile::Definicoes, QStringLiteral("SELECT pwd FROM \"TbComunicações\"")).toString()));
}

// The import's report, or the test's failure with its message.
QStringList imported(LegacyFolder &old, const QString &folder)
{
    // A refusal is logged with its text and an empty list is returned. Callers check for a
    // non-empty list, so the test fails with the reason in its log.
    try {
        return importLegacyFolder(old, folder);
    } catch (const ImportError &error) {
        qWarning("%s", qPrintable(error.userText()));
    }
    return {};
}

// Finds the column by exact, case-sensitive name and sets that cell of the given row. An unknown
// name ends the whole run through qFatal.
void setValue(MemoryTable &table, int row, const QString &column, const QVariant &value)
{
    for (qsizetype c = 0; c < table.columns.size(); ++c) {
        if (table.columns[c].name == column) {
            table.rows[row][c] = value;
            return;
        }
    }
    qFatal("no column %s", qPrintable(column));
}

// The earlier operator's files with nothing amiss: each reading with its
// daily takings (one row a day since the previous collection) and its
// report row, the register's counters what the readings added up to.
MemoryFolder consistentEarlierFolder()
{
    MemoryFolder old = earlierFolder();
    const QString dados = QStringLiteral("Dados.mdb");
    MemoryTable &readings = old.table(dados, QStringLiteral("TbActualizacoes"));
    setValue(readings, 1, QStringLiteral("Ndias"), 0);
    setValue(readings, 2, QStringLiteral("Ndias"), 0);
    MemoryTable &days = old.table(dados, QStringLiteral("TbDiario"));
    // Appends a copy of the last daily row as index 3, then gives it its own day and Valor 333, so
    // each reading has its daily takings.
    days.rows << days.rows.last();
    setValue(days, 3, QStringLiteral("data"), day(2026, 11, 3));
    setValue(days, 3, QStringLiteral("Data_Actualizacao"), day(2026, 11, 3));
    setValue(days, 3, QStringLiteral("Valor"), 333);
    // Gives Total's third row the date-time text that the other case names as lacking its report
    // row.
    setValue(old.table(QStringLiteral("Reports.mdb"), QStringLiteral("Total")), 2, QStringLiteral("Data_hora"),
             QStringLiteral("03-11-2026 às 10:00"));
    MemoryTable &tbdef = old.table(QStringLiteral("Definições.mdb"), QStringLiteral("Tbdef"));
    // The first Tbdef row's njogos becomes 3 * 419 = 1257, and the second row's Out1 becomes 0.
    setValue(tbdef, 0, QStringLiteral("njogos"), 3 * 419);
    setValue(tbdef, 1, QStringLiteral("Out1"), 0);
    return old;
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
        // The extra Memo column gets "x" in each row, so every row stays as long as the column
        // list.
        tbdef.columns.append({QStringLiteral("Notas antigas"), T::Memo});
        for (QVariantList &row : tbdef.rows)
            row << QStringLiteral("x");
        WorkingFolder folder;
        const QStringList report = imported(old, folder.path());
        QVERIFY(!report.isEmpty());

        // Every described table compared, and the extra column named.
        QCOMPARE(report.filter(QStringLiteral(" rows")).size(), 11);
        // The sums of Valor, Dia and percentagem over TbDiario's 3 rows must agree between file
        // and store, printed with two decimals.
        QVERIFY2(report.contains(QStringLiteral("Dados.mdb TbDiario: 3 rows; sums equal: Valor 2000.00, Dia 1.00, "
                                                "percentagem 150.00")),
                 qPrintable(report.join('\n')));
        QVERIFY(report.contains(QStringLiteral("Definições.mdb TbAuxiliar: 0 rows")));
        QVERIFY(report.contains(QStringLiteral("Definições.mdb Tbdef column Notas antigas: not kept, left out")));

        const QString f = folder.path();
        // Texts with their Portuguese letters and line breaks, Yes as 1.
        Database definicoes(DatabaseFile::Definicoes, f);
        // ORDER BY rowid keeps the order of insertion, so the first row read is the file's first
        // Tbdef row.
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
        // Releases the query before more statements run on definicoes.
        q = QSqlQuery();
        // The settings row replaces init's, its password as a hash.
        const QString pwd = definicoes.value(QStringLiteral("SELECT pwd FROM \"TbComunicações\"")).toString();
        QVERIFY(isPasswordHash(pwd));
        QVERIFY(passwordMatches(QStringLiteral("OLÁ"), pwd));
        // Exactly one row: init's settings row was replaced, not joined by a second one.
        QCOMPARE(definicoes.value(QStringLiteral("SELECT count(*) FROM \"TbComunicações\"")).toInt(), 1);
        QCOMPARE(definicoes.value(QStringLiteral("SELECT NActualizacoes FROM \"TbComunicações\"")).toInt(), 4);

        Database dados(DatabaseFile::Dados, f);
        // Days as days, single-precision values as stored.
        QCOMPARE(dados.value(QStringLiteral("SELECT data FROM TbDiario ORDER BY rowid")).toString(),
                 QStringLiteral("2026-10-31"));
        // The stored value equals 166.5f widened to double, so it is the float the file held.
        QCOMPARE(dados.value(QStringLiteral("SELECT receita FROM TbActualizacoes WHERE NActualizacao = 3")).toDouble(),
                 double(166.5f));
        QCOMPARE(dados.value(QStringLiteral("SELECT data_final FROM TbAuxiliar2")).toString(),
                 QStringLiteral("2026-10-31"));
        // The list of updates and the alerts, as an upgrade fills them: the
        // third reading's counter went back.
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbListaActualizacoes")).toInt(), 3);
        // alertKindCode gives the code kept in tipo, and the alert for a counter that went back
        // must point at reading 3.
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

    // The earlier program kept no raw record of a reading: the check takes
    // imported readings without one as they are, and names what the files
    // themselves lack.
    void theCheckPassesImportedReadingsAndNamesWhatTheFilesLack_data()
    {
        QTest::addColumn<bool>("consistent");
        // expected lists the problems that must appear; for consistent files, no problem may
        // appear at all.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("consistent files") << true << QStringList{};
        // The plain fixture: its reading at that time has neither a daily row nor a report row, so
        // the check must name both.
        QTest::newRow("a reading without its daily takings")
            << false
            << QStringList{QStringLiteral("reading without its daily takings: A010105, 03-11-2026 às 10:00"),
                           QStringLiteral("reading without its report row: A010105, 03-11-2026 às 10:00")};
    }

    void theCheckPassesImportedReadingsAndNamesWhatTheFilesLack()
    {
        QFETCH(bool, consistent);
        QFETCH(QStringList, expected);
        // The consistent case uses the amended fixture, the other case the plain one.
        MemoryFolder old = consistent ? consistentEarlierFolder() : earlierFolder();
        WorkingFolder folder;
        QVERIFY(!imported(old, folder.path()).isEmpty());
        const QStringList problems = checkWorkingFolder(folder.path());
        // Neither case may name a raw record, since all readings in both fixtures come from the
        // import.
        QVERIFY2(problems.filter(QStringLiteral("raw record")).isEmpty(), qPrintable(problems.join('\n')));
        for (const QString &line : expected)
            QVERIFY2(problems.contains(line), qPrintable(problems.join('\n')));
        // Consistent files must leave the check with nothing at all to name.
        if (consistent)
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // A reading the program records after the import still needs its raw
    // record.
    void aRecordedReadingWithoutItsRawRecordIsStillNamed()
    {
        MemoryFolder old = consistentEarlierFolder();
        WorkingFolder folder;
        QVERIFY(!imported(old, folder.path()).isEmpty());
        {
            // The block ends dados before the check reads the folder.
            Database dados(DatabaseFile::Dados, folder.path());
            // Reading 4 is inserted directly, as the program would record one, with no raw record
            // beside it.
            dados.run(QStringLiteral("INSERT INTO TbActualizacoes (NActualizacao, datasis, sn, DataHora, "
                                     "Total_acumulado) VALUES (4, '04-11-2026 @18:00:00', 'A010105', "
                                     "'04-11-2026 às 10:00', 1500)"));
        }
        const QStringList problems = checkWorkingFolder(folder.path());
        // Exactly one raw-record line, reading 4's, and none for the imported readings.
        QCOMPARE(problems.filter(QStringLiteral("raw record")),
                 QStringList{QStringLiteral("reading without its raw record: A010105, 04-11-2026 às 10:00")});
    }

    void aFileThatLacksOrDiffersIsRefusedWithNothingWritten_data()
    {
        // fault picks one of the ten changes made in the switch below. expected is a part that the
        // error's text must contain.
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
        // The file gains a row between the import's two readings, so the comparison counts 4 rows
        // in the file and 3 in the store.
        QTest::newRow("rows that changed before the comparison")
            << 7
            << "Dados.mdb TbDiario differs after the import: the count of rows is 4.00 in the file, 3.00 in the "
               "store";
        QTest::newRow("another program's file")
            << 8 << "/old/Definições.mdb: has no table TbComunicações, Tbdef, TbAuxiliar, TbAparelhos";
        // Only this row changes the new folder rather than the old files.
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
        // Removes Dados.mdb's second table, which the message names as TbDiario.
        case 1: old.files[dados].removeAt(1); break;
        case 2: {
            MemoryTable &t = old.table(defs, QStringLiteral("Tbdef"));
            // Checked first, so a changed fixture fails here instead of silently dropping another
            // column.
            const int at = 7;
            QCOMPARE(t.columns[at].name, QStringLiteral("Cliente_morada"));
            t.columns.removeAt(at);
            // Each row loses the same cell, so it stays as long as the column list.
            for (QVariantList &row : t.rows)
                row.removeAt(at);
            break;
        }
        // Column 5 of TbDiario, which the message names Valor, now claims to be Text.
        case 3: old.table(dados, QStringLiteral("TbDiario")).columns[5].type = T::Text; break;
        // Row index 1 is row 2 in the message; the eight-character sn exceeds the limit of 7.
        case 4: old.table(dados, QStringLiteral("TbActualizacoes")).rows[1][4] = QStringLiteral("A0101050"); break;
        // Puts 300 in row 1 of percentagem, above the 255 the message gives as its upper bound.
        case 5: old.table(QStringLiteral("Reports.mdb"), QStringLiteral("Total")).rows[0][6] = 300; break;
        case 6: {
            MemoryTable &t = old.table(defs, QStringLiteral("TbComunicações"));
            // Adds a copy of the settings row, so the table holds two.
            t.rows << t.rows.first();
            break;
        }
        case 7:
            // The hook gets Dados.mdb's tables at the second reading and appends a copy of the
            // first row to the second table, TbDiario.
            old.secondReading = [](const QString &file, QList<MemoryTable> &tables) {
                if (file == QStringLiteral("Dados.mdb"))
                    tables[1].rows << tables[1].rows.first();
            };
            break;
        // The settings file gets three tables, none of them the program's, so the error must list
        // all four tables it requires.
        case 8:
            // The tables of fruit.mdb, a file written by Access for another
            // program, under the name of the settings file.
            old.files[defs] = {table(QStringLiteral("Fruit"), {{"Fruit", T::Text}, {"Fiber", T::Long}}, {}),
                               table(QStringLiteral("Fruit Salad"), {{"Fruit", T::Text}}, {}),
                               table(QStringLiteral("Muffin/Bread"), {{"fruit", T::Text}}, {})};
            break;
        case 9: {
            // Writes a Tbdef row into the new folder before the import, which must then refuse the
            // folder.
            Database definicoes(DatabaseFile::Definicoes, folder.path());
            definicoes.run(QStringLiteral("INSERT INTO Tbdef (sn) VALUES ('A000001')"));
            break;
        }
        }
        try {
            // importLegacyFolder must throw ImportError; a return fails the test.
            importLegacyFolder(old, folder.path());
            QFAIL("imported");
        } catch (const ImportError &error) {
            QVERIFY2(error.userText().contains(expected), qPrintable(error.userText()));
        }
        // This case left its own Tbdef row, so verifyUntouched's count of 0 cannot hold. Every
        // other fault must leave the folder as init made it.
        if (fault == 9)
            return;
        verifyUntouched(folder.path());
    }

    void namesAreMatchedWithoutRegardToCase()
    {
        MemoryFolder old = earlierFolder();
        // Spells the table name with another case and sn as SN; both must still match the
        // program's names.
        old.table(QStringLiteral("Definições.mdb"), QStringLiteral("TbComunicações")).name =
            QStringLiteral("TBComunicações");
        old.table(QStringLiteral("Dados.mdb"), QStringLiteral("TbActualizacoes")).columns[4].name =
            QStringLiteral("SN");
        WorkingFolder folder;
        const QStringList report = imported(old, folder.path());
        QVERIFY(!report.isEmpty());
        // The report uses the file's own spelling of the table name.
        QVERIFY2(report.contains(QStringLiteral("Definições.mdb TBComunicações: 1 rows; sums equal: Porta 2.00, "
                                                "NActualizacoes 4.00")),
                 qPrintable(report.join('\n')));
        // All three readings' values still land in the store's sn column.
        QCOMPARE(valueIn(folder.path(), DatabaseFile::Dados,
                         QStringLiteral("SELECT count(*) FROM TbActualizacoes WHERE sn = 'A010105'"))
                     .toInt(),
                 3);
    }
};

QTEST_GUILESS_MAIN(TestLegacyImport)
#include "tst_legacy_import.moc"
