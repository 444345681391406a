// The rooms of src/ and the one rule between them: a file includes only
// files of its own room or of a room below it, and some rooms of one floor
// never meet. The order is written here, once.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The floor of every room, bottom to top.
const QHash<QString, int> &floors()
{
    static const QHash<QString, int> floor{
        {QStringLiteral("platform"), 0}, {QStringLiteral("store"), 0},    {QStringLiteral("context"), 1},
        {QStringLiteral("link"), 2},     {QStringLiteral("reports"), 3},  {QStringLiteral("register"), 4},
        {QStringLiteral("queries"), 4},  {QStringLiteral("transfer"), 5}, {QStringLiteral("shell"), 6},
        {QStringLiteral("app"), 7},
    };
    return floor;
}

// Rooms of one floor that stay apart.
bool neverMeet(const QString &a, const QString &b)
{
    const auto pair = [&](const char *x, const char *y) {
        return (a == QLatin1String(x) && b == QLatin1String(y)) || (a == QLatin1String(y) && b == QLatin1String(x));
    };
    return pair("register", "queries") || pair("platform", "store");
}

// What is wrong with FILE (a path inside src/) including TARGET (as the
// #include writes it), or an empty text when nothing is.
QString fault(const QString &file, const QString &target)
{
    const QString from = file.section(QLatin1Char('/'), 0, 0);
    const QString to = target.section(QLatin1Char('/'), 0, 0);
    if (!floors().contains(from))
        return QStringLiteral("%1 is in no known room").arg(file);
    if (!target.contains(QLatin1Char('/')) || !floors().contains(to))
        return QStringLiteral("%1 names no known room").arg(target);
    if (from == to)
        return {};
    if (neverMeet(from, to))
        return QStringLiteral("%1 and %2 never meet").arg(from, to);
    if (floors()[to] > floors()[from])
        return QStringLiteral("%1 is a room above %2").arg(to, from);
    if (floors()[to] == floors()[from])
        return QStringLiteral("%1 and %2 stand on one floor").arg(from, to);
    return {};
}

} // namespace

class TestLayering : public QObject {
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("own room") << QStringLiteral("link/receiver.cpp") << QStringLiteral("link/frame.h") << true;
        QTest::newRow("a room below") << QStringLiteral("transfer/transfer_sequence.cpp")
                                      << QStringLiteral("link/receiver.h") << true;
        QTest::newRow("ground from the top")
            << QStringLiteral("app/main.cpp") << QStringLiteral("platform/flex_grid.h") << true;
        QTest::newRow("a room above") << QStringLiteral("link/receiver.cpp")
                                      << QStringLiteral("transfer/transfer_sequence.h") << false;
        QTest::newRow("the shell from a query")
            << QStringLiteral("queries/client/form_consulta.cpp") << QStringLiteral("shell/form_inicio.h") << false;
        QTest::newRow("queries and register")
            << QStringLiteral("queries/revenue/form_consulta2.cpp") << QStringLiteral("register/x.h") << false;
        QTest::newRow("register and queries")
            << QStringLiteral("register/form_configuracao.cpp") << QStringLiteral("queries/x.h") << false;
        QTest::newRow("platform and store")
            << QStringLiteral("store/database.cpp") << QStringLiteral("platform/name_order.h") << false;
        QTest::newRow("a room nobody placed")
            << QStringLiteral("gadgets/x.cpp") << QStringLiteral("store/database.h") << false;
        QTest::newRow("a target without a room")
            << QStringLiteral("store/database.cpp") << QStringLiteral("database.h") << false;
    }

    void rule()
    {
        QFETCH(QString, file);
        QFETCH(QString, target);
        QFETCH(bool, allowed);
        QCOMPARE(fault(file, target).isEmpty(), allowed);
    }

    void everyIncludePointsDown()
    {
        const QDir src(QStringLiteral(BRISVANA_SOURCE_FOLDER));
        QVERIFY(src.exists());
        static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""));
        QStringList faults;
        int files = 0;
        QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString file = src.relativeFilePath(path);
            QFile f(path);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
            ++files;
            int lineNumber = 0;
            while (!f.atEnd()) {
                const QString line = QString::fromUtf8(f.readLine());
                ++lineNumber;
                const QRegularExpressionMatch m = include.match(line);
                if (!m.hasMatch())
                    continue;
                const QString why = fault(file, m.captured(1));
                if (!why.isEmpty())
                    faults << QStringLiteral("src/%1:%2: #include \"%3\": %4")
                                  .arg(file)
                                  .arg(lineNumber)
                                  .arg(m.captured(1), why);
            }
        }
        QVERIFY2(files > 0, "no source file found");
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestLayering)
#include "tst_layering.moc"
