// The rooms of src/ and the one rule between them: a file includes only
// files of its own room or of a room below it, and some rooms of one floor
// never meet. The programs in tools/ and bench/ stand beside app/ at the top,
// the tests above everything. The order is written here, once.
//
// A second check reads the build's link graph: a library of logic never
// links the widgets, directly or through another library.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The floor of every room, bottom to top. Rooms are the folders of src/;
// "tools", "bench" and "tests" are the folders of the same names, and
// "tests/support" the harness that tests and benchmarks share (the
// throwaway PostgreSQL server, recorders, file faults).
const QHash<QString, int> &floors()
{
    static const QHash<QString, int> floor{
        {QStringLiteral("base"), -1},    {QStringLiteral("platform"), 0},      {QStringLiteral("store"), 0},
        {QStringLiteral("context"), 1},  {QStringLiteral("link"), 2},          {QStringLiteral("reports"), 3},
        {QStringLiteral("register"), 4}, {QStringLiteral("queries"), 4},       {QStringLiteral("transfer"), 5},
        {QStringLiteral("shell"), 6},    {QStringLiteral("tests/support"), 7}, {QStringLiteral("app"), 8},
        {QStringLiteral("tools"), 8},    {QStringLiteral("bench"), 8},         {QStringLiteral("tests"), 9},
    };
    return floor;
}

// The rooms that are folders of src/.
QStringList sourceRooms()
{
    QStringList rooms;
    for (auto it = floors().cbegin(); it != floors().cend(); ++it)
        if (it.key() != QLatin1String("tools") && it.key() != QLatin1String("bench")
            && !it.key().startsWith(QLatin1String("tests")))
            rooms << it.key();
    rooms.sort();
    return rooms;
}

// Rooms that stay apart although one stands above the other or both on
// one floor: the queries read stored data and never the line; the
// program and its tools never use the tests' harness.
bool neverMeet(const QString &a, const QString &b)
{
    const auto pair = [&](const char *x, const char *y) {
        return (a == QLatin1String(x) && b == QLatin1String(y)) || (a == QLatin1String(y) && b == QLatin1String(x));
    };
    return pair("register", "queries") || pair("platform", "store") || pair("queries", "link") || pair("app", "tools")
           || pair("app", "bench") || pair("tools", "bench") || pair("app", "tests/support")
           || pair("tools", "tests/support");
}

// What is wrong with a file of room FROM including a file of room TO, or
// an empty text when nothing is.
QString fault(const QString &from, const QString &to)
{
    if (!floors().contains(from))
        return QStringLiteral("%1 is no known room").arg(from);
    if (!floors().contains(to))
        return QStringLiteral("%1 is no known room").arg(to);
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

// The checkout's top folder.
QDir top()
{
    QDir dir(QStringLiteral(BRISVANA_SOURCE_FOLDER));
    dir.cdUp();
    return dir;
}

// The room of PATH (relative to the top): the folder of src/ it is in, or
// its top folder.
QString roomOf(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() > 2 && parts.first() == QLatin1String("src"))
        return parts.at(1);
    if (parts.size() > 1 && parts.first() == QLatin1String("src"))
        return QStringLiteral("src");
    if (parts.size() > 2 && parts.first() == QLatin1String("tests") && parts.at(1) == QLatin1String("support"))
        return QStringLiteral("tests/support");
    return parts.first();
}

// The file an include names, relative to the top, as the build finds it:
// beside the including file, then under src/, tools/ and tests/. Empty
// when none of them holds it (a system header).
QString resolve(const QDir &root, const QString &includer, const QString &target)
{
    const QString beside = QFileInfo(includer).path() + QLatin1Char('/') + target;
    for (const QString &candidate : {beside, QStringLiteral("src/") + target, QStringLiteral("tools/") + target,
                                     QStringLiteral("tests/") + target}) {
        const QString clean = QDir::cleanPath(candidate);
        if (!clean.startsWith(QLatin1String("../")) && QFileInfo(root.filePath(clean)).isFile())
            return clean;
    }
    return {};
}

// What is wrong with the include of TARGET in FILE (both as written,
// FILE relative to the top); an include that names a room but no file
// is a fault too, so that a deleted header is not taken for a system one.
QString includeFault(const QDir &root, const QString &file, const QString &target)
{
    const QString found = resolve(root, file, target);
    if (found.isEmpty()) {
        const QString first = target.section(QLatin1Char('/'), 0, 0);
        if (target.contains(QLatin1Char('/')) && floors().contains(first))
            return QStringLiteral("%1 names a file that no room holds").arg(target);
        return {};
    }
    return fault(roomOf(file), roomOf(found));
}

const QStringList &sourcePatterns()
{
    static const QStringList patterns{QStringLiteral("*.h"),   QStringLiteral("*.hh"),  QStringLiteral("*.hpp"),
                                      QStringLiteral("*.hxx"), QStringLiteral("*.cpp"), QStringLiteral("*.cc"),
                                      QStringLiteral("*.cxx"), QStringLiteral("*.ipp"), QStringLiteral("*.inl")};
    return patterns;
}

// Every include fault under FOLDERS (relative to ROOT).
QStringList includeFaults(const QDir &root, const QStringList &folders)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"));
    QStringList faults;
    for (const QString &folder : folders) {
        QDirIterator it(root.filePath(folder), sourcePatterns(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString file = root.relativeFilePath(path);
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                faults << QStringLiteral("%1: cannot be read").arg(file);
                continue;
            }
            int lineNumber = 0;
            while (!f.atEnd()) {
                const QString line = QString::fromUtf8(f.readLine());
                ++lineNumber;
                const QRegularExpressionMatch m = include.match(line);
                if (!m.hasMatch())
                    continue;
                const QString why = includeFault(root, file, m.captured(1));
                if (!why.isEmpty())
                    faults
                        << QStringLiteral("%1:%2: #include %3: %4").arg(file).arg(lineNumber).arg(m.captured(1), why);
            }
        }
    }
    return faults;
}

// A little checkout written into a temporary folder: each entry is a
// path and its text.
bool plant(const QDir &root, const QList<std::pair<QString, QString>> &files)
{
    for (const auto &[path, text] : files) {
        if (!root.mkpath(QFileInfo(path).path()))
            return false;
        QFile f(root.filePath(path));
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) != text.toUtf8().size())
            return false;
    }
    return true;
}

// The libraries that may link the widgets: the window libraries of the
// rooms (named *_widgets), the chart drawing, and the rooms whose library
// is windows through and through.
bool drawsWindows(const QString &library)
{
    return library.endsWith(QLatin1String("_widgets")) || library == QLatin1String("brisvana_charts")
           || library == QLatin1String("brisvana_transfer") || library == QLatin1String("brisvana_shell");
}

bool isWidgetsModule(const QString &library)
{
    return library == QLatin1String("Qt6::Widgets") || library == QLatin1String("Qt6::PrintSupport")
           || library == QLatin1String("Qt6::Charts");
}

// The link graph the build wrote: one line per library, "name: a;b;c".
QHash<QString, QStringList> readLinkGraph(const QString &path, QString *error)
{
    QHash<QString, QStringList> graph;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return graph;
    }
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        QStringList links;
        for (const QString &link : line.mid(colon + 1).trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // $<LINK_ONLY:x> and other wrappers name x.
            static const QRegularExpression wrapped(QStringLiteral("^\\$<[A-Z_]+:([^>]+)>$"));
            const QRegularExpressionMatch m = wrapped.match(link.trimmed());
            links << (m.hasMatch() ? m.captured(1) : link.trimmed());
        }
        graph.insert(line.left(colon).trimmed(), links);
    }
    return graph;
}

// The way from LIBRARY to a widgets module through GRAPH ("a -> b ->
// Qt6::Widgets"), or an empty text when there is none.
QString widgetsPath(const QHash<QString, QStringList> &graph, const QString &library, QSet<QString> &seen)
{
    if (isWidgetsModule(library))
        return library;
    if (seen.contains(library))
        return {};
    seen.insert(library);
    for (const QString &next : graph.value(library)) {
        const QString rest = widgetsPath(graph, next, seen);
        if (!rest.isEmpty())
            return library + QStringLiteral(" -> ") + rest;
    }
    return {};
}

QStringList linkFaults(const QHash<QString, QStringList> &graph)
{
    QStringList faults;
    for (auto it = graph.cbegin(); it != graph.cend(); ++it) {
        if (drawsWindows(it.key()))
            continue;
        QSet<QString> seen;
        const QString way = widgetsPath(graph, it.key(), seen);
        if (!way.isEmpty())
            faults << QStringLiteral("%1 is logic and links the widgets: %2").arg(it.key(), way);
    }
    faults.sort();
    return faults;
}

} // namespace

class TestLayering : public QObject {
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("own room") << "link"
                                  << "link" << true;
        QTest::newRow("a room below") << "transfer"
                                      << "link" << true;
        QTest::newRow("ground from the top") << "app"
                                             << "platform" << true;
        QTest::newRow("the failure type from the store") << "store"
                                                         << "base" << true;
        QTest::newRow("the ground from the failure type") << "base"
                                                          << "platform" << false;
        QTest::newRow("a tool reads the queries") << "tools"
                                                  << "queries" << true;
        QTest::newRow("a test reads a tool") << "tests"
                                             << "tools" << true;
        QTest::newRow("a bench starts the test server") << "bench"
                                                        << "tests/support" << true;
        QTest::newRow("a tool and the test harness") << "tools"
                                                     << "tests/support" << false;
        QTest::newRow("the harness and a tool") << "tests/support"
                                                << "tools" << false;
        QTest::newRow("a room above") << "link"
                                      << "transfer" << false;
        QTest::newRow("the shell from a query") << "queries"
                                                << "shell" << false;
        QTest::newRow("queries and register") << "queries"
                                              << "register" << false;
        QTest::newRow("register and queries") << "register"
                                              << "queries" << false;
        QTest::newRow("platform and store") << "store"
                                            << "platform" << false;
        QTest::newRow("queries and the line") << "queries"
                                              << "link" << false;
        QTest::newRow("a tool and the program") << "tools"
                                                << "app" << false;
        QTest::newRow("the program and a bench") << "app"
                                                 << "bench" << false;
        QTest::newRow("a room from a test's helper") << "store"
                                                     << "tests" << false;
        QTest::newRow("a room nobody placed") << "gadgets"
                                              << "store" << false;
        QTest::newRow("a target without a room") << "store"
                                                 << "src" << false;
    }

    void rule()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        QCOMPARE(fault(from, to).isEmpty(), allowed);
    }

    // Faults planted in a little checkout, in each form an include can
    // take; every one must be found, and the sound includes beside them
    // must not.
    void plantedFaultsAreFound_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("quoted, down") << "src/transfer/a.cpp"
                                      << "#include \"link/l.h\"\n"
                                      << false;
        QTest::newRow("beside itself") << "src/link/b.cpp"
                                       << "#include \"l.h\"\n"
                                       << false;
        QTest::newRow("a system header") << "src/link/c.cpp"
                                         << "#include <vector>\n#include <QString>\n"
                                         << false;
        QTest::newRow("a tool's own header") << "tools/t.cpp"
                                             << "#include \"report/r.h\"\n"
                                             << false;
        QTest::newRow("a test's support") << "tests/tst_x.cpp"
                                          << "#include \"support/s.h\"\n"
                                          << false;
        QTest::newRow("a bench's test server") << "bench/b.cpp"
                                               << "#include \"support/s.h\"\n"
                                               << false;
        QTest::newRow("angle brackets, up") << "src/queries/q.cpp"
                                            << "#include <shell/form_inicio.h>\n"
                                            << true;
        QTest::newRow("in a .hpp") << "src/store/s.hpp"
                                   << "#include \"transfer/t.h\"\n"
                                   << true;
        QTest::newRow("spaced hash") << "src/store/s.cpp"
                                     << "  #  include \"transfer/t.h\"\n"
                                     << true;
        QTest::newRow("queries and the line") << "src/queries/r.cpp"
                                              << "#include \"link/l.h\"\n"
                                              << true;
        QTest::newRow("a tool and the program") << "tools/u.cpp"
                                                << "#include \"app/main.h\"\n"
                                                << true;
        QTest::newRow("a bench and a tool") << "bench/b.cpp"
                                            << "#include \"report/r.h\"\n"
                                            << true;
        QTest::newRow("a tool and the harness") << "tools/h.cpp"
                                                << "#include \"support/s.h\"\n"
                                                << true;
        QTest::newRow("a test helper from a room") << "src/store/v.cpp"
                                                   << "#include \"support/s.h\"\n#include \"../../tests/support/s.h\"\n"
                                                   << true;
        QTest::newRow("a deleted room") << "src/store/w.cpp"
                                        << "#include \"context/gone.h\"\n"
                                        << true;
        QTest::newRow("a room nobody placed") << "src/gadgets/g.cpp"
                                              << "#include \"store/s.h\"\n"
                                              << true;
    }

    void plantedFaultsAreFound()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(bool, found);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QDir root(dir.path());
        QVERIFY(plant(root, {{QStringLiteral("src/link/l.h"), QString()},
                             {QStringLiteral("src/shell/form_inicio.h"), QString()},
                             {QStringLiteral("src/transfer/t.h"), QString()},
                             {QStringLiteral("src/app/main.h"), QString()},
                             {QStringLiteral("src/store/s.h"), QString()},
                             {QStringLiteral("tools/report/r.h"), QString()},
                             {QStringLiteral("tests/support/s.h"), QString()},
                             {path, text}}));
        const QStringList faults = includeFaults(
            root, {QStringLiteral("src"), QStringLiteral("tools"), QStringLiteral("bench"), QStringLiteral("tests")});
        QVERIFY2(faults.isEmpty() != found, qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The rooms written above are the folders of src/, no more, no fewer.
    void theRoomsAreTheFolders()
    {
        QStringList folders = QDir(QStringLiteral(BRISVANA_SOURCE_FOLDER)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        folders.sort();
        QCOMPARE(folders, sourceRooms());
    }

    void everyIncludePointsDown()
    {
        const QDir root = top();
        QVERIFY(QFileInfo(root.filePath(QStringLiteral("src"))).isDir());
        const QStringList faults = includeFaults(
            root, {QStringLiteral("src"), QStringLiteral("tools"), QStringLiteral("bench"), QStringLiteral("tests")});
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }

    void linkGraphRule_data()
    {
        QTest::addColumn<QString>("graph");
        QTest::addColumn<bool>("sound");
        QTest::newRow("logic on logic") << "brisvana_store: Qt6::Core;Qt6::Sql\nbrisvana_queries: brisvana_store\n"
                                        << true;
        QTest::newRow("windows on widgets") << "brisvana_queries_widgets: brisvana_queries;Qt6::Widgets\n" << true;
        QTest::newRow("logic on widgets") << "brisvana_queries: Qt6::Widgets\n" << false;
        QTest::newRow("logic through a window library")
            << "brisvana_reports: brisvana_platform_widgets\nbrisvana_platform_widgets: Qt6::Widgets\n"
            << false;
        QTest::newRow("logic through a wrapped link")
            << "brisvana_link: $<LINK_ONLY:brisvana_charts>\nbrisvana_charts: Qt6::Charts\n"
            << false;
    }

    void linkGraphRule()
    {
        QFETCH(QString, graph);
        QFETCH(bool, sound);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("graph.txt"));
        QVERIFY(plant(QDir(dir.path()), {{QStringLiteral("graph.txt"), graph}}));
        QString error;
        const QStringList faults = linkFaults(readLinkGraph(path, &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(faults.isEmpty() == sound, qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void noLogicLibraryLinksTheWidgets()
    {
        QString error;
        const QHash<QString, QStringList> graph = readLinkGraph(QStringLiteral(BRISVANA_LINK_GRAPH), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(graph.contains(QStringLiteral("brisvana_store")) && graph.contains(QStringLiteral("brisvana_queries")),
                 "the build wrote no link graph of the rooms' libraries");
        const QStringList faults = linkFaults(graph);
        QVERIFY2(faults.isEmpty(), qPrintable(QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestLayering)
#include "tst_layering.moc"
