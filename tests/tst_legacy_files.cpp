// The reader of the earlier program's Access (Jet) files: every table of a
// file written by Access, read through it, against what mdbtools' own
// mdb-export prints for the same file.

#include "store/legacy/legacy_file.h"

#include <QDateTime>
#include <QProcess>
#include <QtTest>

using namespace brisvana::legacy;

namespace {

// The fields of CSV as mdb-export writes it: quoted texts with doubled
// quotes, which may hold line breaks.
QList<QStringList> parseCsv(const QString &csv)
{
    // Walks the text one character at a time with a flag for being inside quotes. Outside quotes,
    // a quote opens quoting, a comma closes a field and a newline closes a row; inside quotes,
    // commas and newlines are kept as text. For example a,"b""c" followed by a newline gives one
    // row holding a and b"c.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote. The bound check keeps a quote at
            // the very end of the text from reading past it, so that quote simply ends the
            // quoting.
            if (c == QLatin1Char('"') && i + 1 < csv.size() && csv[i + 1] == QLatin1Char('"')) {
                field += c;
                // Skips the second quote of the pair so the loop does not take it as the closing
                // one.
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            // Only an unquoted newline ends a row, so a memo field with line breaks stays one
            // field.
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // Text without a final newline still yields its last row. After a final newline both field and
    // row are empty, so no empty row is added.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

// A value as mdb-export prints it, with dates as asked for below.
QString exported(const QVariant &value, ColumnType type)
{
    // A null becomes the empty text, which equals only an empty CSV field.
    if (value.isNull())
        return {};
    switch (type) {
    case ColumnType::Boolean: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // The pattern has the same shape as the date and date-time formats given to mdb-export below,
    // so a date-time compares as text.
    case ColumnType::DateTime: return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return value.toString();
    }
}

// Both texts must parse as numbers. The tolerance is relative to the first, with a floor of 1 so
// values near zero get an absolute 1e-6. For 166.5 against 166.50001 the difference 0.00001 is
// within 0.0001665, so they count as the same.
bool sameNumber(const QString &a, const QString &b)
{
    bool okA = false;
    bool okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    return okA && okB && std::fabs(x - y) <= 1e-6 * std::max(1.0, std::fabs(x));
}

} // namespace

// Fetches the sample Access file once, in initTestCase, into a temporary folder kept for the
// object's lifetime; every test then reads it from m_folder.
class TestLegacyFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A file written by Access, as a package of the npm registry ships it.
        QProcess npm;
        npm.setWorkingDirectory(m_dir.path());
        npm.start(QStringLiteral("npm"),
                  {QStringLiteral("pack"), QStringLiteral("mdb@0.1.0"), QStringLiteral("--silent")});
        // Gives the download three minutes. A failure skips rather than fails, and a skip in
        // initTestCase skips every test of the class.
        if (!npm.waitForFinished(180000) || npm.exitStatus() != QProcess::NormalExit || npm.exitCode() != 0)
            QSKIP(qPrintable(QStringLiteral("npm could not fetch the package mdb (npm missing or the registry "
                                            "unreachable), so there is no Access file to read: %1")
                                 .arg(QString::fromLocal8Bit(npm.readAllStandardError()).trimmed())));
        QProcess tar;
        tar.setWorkingDirectory(m_dir.path());
        // Unpacks only the one member, under the package/ prefix npm gives its tarballs.
        tar.start(QStringLiteral("tar"),
                  {QStringLiteral("xzf"), QStringLiteral("mdb-0.1.0.tgz"), QStringLiteral("package/test/fruit.mdb")});
        QVERIFY(tar.waitForFinished() && tar.exitCode() == 0);
        m_folder = m_dir.filePath(QStringLiteral("package/test"));
        QVERIFY(QFile::exists(m_folder + QStringLiteral("/fruit.mdb")));
    }

    void everyTableReadsAsMdbExportPrintsIt()
    {
        auto folder = jetFolder(m_folder);
        auto file = folder->open(QStringLiteral("fruit.mdb"));
        // The list is compared in order, so the reader must give the tables in exactly this order.
        const QStringList tables = file->tables();
        // Names with spaces and a slash, and no table of the engine's own.
        QCOMPARE(tables,
                 (QStringList{QStringLiteral("Fruit"), QStringLiteral("Fruit Salad"), QStringLiteral("Veggie Salad"),
                              QStringLiteral("Muffin/Bread"), QStringLiteral("Dried")}));
        for (const QString &table : tables) {
            QProcess exporter;
            // Both the date option and the date-time option get the pattern that exported() writes
            // for DateTime.
            exporter.start(QStringLiteral("mdb-export"),
                           {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-T"),
                            QStringLiteral("%Y-%m-%d %H:%M:%S"), m_folder + QStringLiteral("/fruit.mdb"), table});
            QVERIFY2(exporter.waitForFinished() && exporter.exitCode() == 0, "mdb-export failed");
            const QList<QStringList> expected = parseCsv(QString::fromUtf8(exporter.readAllStandardOutput()));
            QVERIFY(!expected.isEmpty());

            const QList<LegacyColumn> columns = file->columns(table);
            QStringList names;
            for (const LegacyColumn &c : columns)
                names << c.name;
            QCOMPARE(names, expected.first());

            QList<QVariantList> rows;
            // readRows calls the lambda once per row, and the lambda collects the rows in order.
            file->readRows(table, [&](const QVariantList &values) { rows << values; });
            QCOMPARE(rows.size(), expected.size() - 1);
            for (qsizetype r = 0; r < rows.size(); ++r) {
                QCOMPARE(rows[r].size(), columns.size());
                for (qsizetype c = 0; c < columns.size(); ++c) {
                    const QString mine = exported(rows[r][c], columns[c].type);
                    // value() yields an empty text where mdb-export's row is shorter, so a missing
                    // field compares as empty instead of reading out of range.
                    const QString theirs = expected[r + 1].value(c);
                    // Single and Double are compared as numbers within sameNumber's tolerance,
                    // since the two sides may print the same float with different digits.
                    const bool floating =
                        columns[c].type == ColumnType::Single || columns[c].type == ColumnType::Double;
                    // The message gives the table, the data row counted from 1, the column and
                    // both texts.
                    QVERIFY2(floating ? sameNumber(mine, theirs) : mine == theirs,
                             qPrintable(QStringLiteral("%1 row %2 %3: read %4, mdb-export %5")
                                            .arg(table)
                                            .arg(r + 1)
                                            .arg(columns[c].name, mine, theirs)));
                }
            }
        }
        // The sample's numbers are whole: Long Integer columns as ints.
        QCOMPARE(file->columns(QStringLiteral("Fruit")).value(1).type, ColumnType::Long);
    }

    // An Access file of another program under the names of the earlier
    // program's files: brisvana-db names the tables it lacks and writes
    // nothing.
    void anotherProgramsFileIsRefusedByTheImport()
    {
        // Copies of the one foreign file go under the three names the import opens. Each file
        // exists, so the refusal must come from what the files hold.
        QTemporaryDir old;
        for (const char *name : {"Definições.mdb", "Dados.mdb", "Reports.mdb"})
            QVERIFY(QFile::copy(m_folder + QStringLiteral("/fruit.mdb"), old.filePath(QString::fromUtf8(name))));
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("new"));
        QProcess tool;
        // init makes the new working folder first. BRISVANA_DB_TOOL expands to the string literal
        // naming the program to start.
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("init"), folder});
        QVERIFY(tool.waitForFinished(60000) && tool.exitCode() == 0);
        tool.start(QStringLiteral(BRISVANA_DB_TOOL), {QStringLiteral("import-access"), old.path(), folder});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 1);
        // The message names the settings file and the four tables it lacks, and ends with a
        // newline.
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()),
                 QStringLiteral("brisvana-db: %1: has no table TbComunicações, Tbdef, TbAuxiliar, TbAparelhos: not a "
                                "database of the earlier program; nothing was imported\n")
                     .arg(old.filePath(QStringLiteral("Definições.mdb"))));
        QVERIFY(tool.readAllStandardOutput().isEmpty());
    }

    void filesThatAreNoAccessDatabaseAreNamed_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("missing");
        // The length is given because the bytes hold NULs, where a plain C string would end early.
        QTest::newRow("an SQLite file") << QByteArray("SQLite format 3\0\x10\0\x01\x01", 21)
                                        << QStringLiteral("not an Access (Jet) database");
        QTest::newRow("empty") << QByteArray("") << QStringLiteral("not an Access (Jet) database");
        // A file that begins with the Jet mark and holds nothing else must still be refused.
        QTest::newRow("a Jet mark and nothing else")
            << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) << QStringLiteral("Access (Jet) database");
    }

    void filesThatAreNoAccessDatabaseAreNamed()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString name = QStringLiteral("Definições.mdb");
        if (QTest::currentDataTag() != QByteArray("missing")) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // f closes when it leaves the block, so the bytes are on disk before the reader opens
            // the file.
            f.write(content);
        }
        auto folder = jetFolder(dir.path());
        try {
            // open must throw ImportError. A return fails the test, and any other exception
            // escapes the catch.
            folder->open(name);
            QFAIL("opened");
        } catch (const ImportError &error) {
            // The text must hold both the file's full path and the expected phrase; on failure the
            // whole text is shown.
            QVERIFY2(error.userText().contains(dir.filePath(name)) && error.userText().contains(expected),
                     qPrintable(error.userText()));
        }
    }

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

QTEST_GUILESS_MAIN(TestLegacyFiles)
#include "tst_legacy_files.moc"
