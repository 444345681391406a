// Issued settlement statements: kept as they were issued whatever comes
// later, periods of a client that never overlap, balances carried from one
// statement to the next with the payments made, and the second page the
// café checks the statement with.

#include "queries/settlement/settlement.h"
#include "queries/settlement/statement_issue.h"
#include "store/cash_counts.h"
#include "store/database.h"
#include "store/device_register.h"
#include "store/issued_statements.h"
#include "store/recording.h"
#include "support/row_texts.h"
#include "support/working_folder.h"

#include <QtTest>

#include <map>

using namespace brisvana;
using namespace brisvana::test;

namespace {

const QString kNome = QStringLiteral("Café Alfa");
const QString kLocalidade = QStringLiteral("Braga");

struct Device {
    const char *sn;
    int percentagem;
};
const Device kDevices[] = {{"A010101", 40}, {"A010102", 50}};

// A device read at the café in an update: its day, its accumulated counter
// and its daily takings from the reading day backwards (the days it counts
// beyond them took nothing).
struct Visit {
    int update;
    const char *sn;
    QDate day;
    qint32 counter;
    int ndias;
    QList<qint32> daily;
};

// January to March 2026 at the café, read at each month's end.
const Visit kRoute[] = {
    {1, "A010101", QDate(2026, 1, 1), 10000, 0, {0}},
    {1, "A010102", QDate(2026, 1, 1), 20000, 0, {0}},
    {2, "A010101", QDate(2026, 1, 31), 11000, 30, {1000}},
    {2, "A010102", QDate(2026, 1, 31), 22000, 30, {0, 0, 2000}},
    {3, "A010101", QDate(2026, 2, 28), 13000, 28, {500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1500}},
    {3, "A010102", QDate(2026, 2, 28), 22000, 28, {0}},
    {4, "A010101", QDate(2026, 3, 31), 13000, 31, {0}},
    {4, "A010102", QDate(2026, 3, 31), 23000, 31, {0, 1000}},
};

// A later key that reaches back into February: read on 2 March.
const Visit kLaterKey[] = {
    {5, "A010101", QDate(2026, 3, 2), 13900, 2, {300, 200, 400}},
};

int percentageOf(const QString &sn)
{
    for (const Device &d : kDevices) {
        if (QLatin1String(d.sn) == sn)
            return d.percentagem;
    }
    return 0;
}

void record(const QString &folder, const Visit &v)
{
    const QString sn = QString::fromLatin1(v.sn);
    RegistoRecolha r;
    r.tipo_equipamento = 'A';
    r.sn_par1 = quint8(sn.mid(1, 2).toInt());
    r.sn_par2 = quint8(sn.mid(3, 2).toInt());
    r.sn_par3 = quint8(sn.mid(5, 2).toInt());
    r.dia_leitura = quint8(v.day.day());
    r.mes_leitura = quint8(v.day.month());
    r.ano_leitura = quint8(v.day.year() - 2000);
    r.hora_leitura = 18;
    r.keysn = QStringLiteral("BA9876543210");
    r.Ndias = quint8(v.ndias);
    qint32 takings = 0;
    for (int d = 0; d < v.daily.size(); ++d) {
        r.valores_diarios[(v.ndias - d + 40) % 40] = v.daily[d];
        takings += v.daily[d];
    }
    r.total_hor = {takings, 0, 0, 0, 0};
    r.Total_acumulado = v.counter;
    const QStringList pages(6, QString(64, QLatin1Char('1')));
    UpdateReportTotals totals;
    const RecordingResult result = recordCollection(folder, r, pages, v.update, totals, QDateTime(v.day, QTime(19, 0)));
    QCOMPARE(result.outcome, RecordingResult::Outcome::Recorded);
}

struct Fixture {
    WorkingFolder folder;

    Fixture()
    {
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        for (const Device &d : kDevices) {
            RegisterEntry e;
            e.sn = QString::fromLatin1(d.sn);
            e.tipo = e.sn.left(1);
            e.percentagem = d.percentagem;
            e.nome = kNome;
            e.localidade = kLocalidade;
            e.descricao = QStringLiteral("Mesa");
            e.activo = 1;
            device_register::addDevice(definicoes, e);
        }
    }

    void recordRoute()
    {
        for (const Visit &v : kRoute)
            record(folder.path(), v);
    }

    qint32 issue(const QDate &first, const QDate &last, const QString &localidade = kLocalidade)
    {
        return statement_issue::issue(folder.path(), first, last, kNome, localidade, QStringLiteral("ana"),
                                      QDateTime(QDate(2026, 4, 1), QTime(10, 0)));
    }

    QList<QStringList> rows(const QString &sql)
    {
        Database dados(DatabaseFile::Dados, folder.path());
        QSqlQuery q = dados.run(sql);
        QList<QStringList> list;
        while (q.next())
            list << rowTexts(q);
        return list;
    }

    // The statement as it is shown and as its printed rows stand after it is
    // put back for printing.
    std::pair<QList<QStringList>, QList<QStringList>> reprint(qint32 numero)
    {
        Database dados(DatabaseFile::Dados, folder.path());
        const statement_issue::Issued kept = statement_issue::load(dados, numero);
        statement_issue::restorePrinted(dados, kept.statement);
        return {statement_issue::issuedTable(kept).texts(), printedRows()};
    }

    QList<QStringList> printedRows() { return rows(QStringLiteral("SELECT * FROM TbAcertoContas ORDER BY sn")); }
};

// The days of a period each visit's ring reaches, with the café's takings of
// each: worked out from the route itself, as the recording spreads it.
std::map<QDate, qint64> dailyTakings(const QDate &first, const QDate &last)
{
    std::map<QDate, qint64> days;
    for (const Visit &v : kRoute) {
        for (int d = 0; d <= v.ndias; ++d) {
            const QDate day = v.day.addDays(-d);
            if (day >= first && day <= last)
                days[day] += d < v.daily.size() ? v.daily[d] : 0;
        }
    }
    return days;
}

// The café's part of a period: each day's takings less the operator's
// percentage of them (the route's amounts divide to the cent).
qint64 clientPartOf(const QDate &first, const QDate &last)
{
    qint64 part = 0;
    for (const Visit &v : kRoute) {
        for (int d = 0; d < v.daily.size(); ++d) {
            const QDate day = v.day.addDays(-d);
            if (day >= first && day <= last)
                part += v.daily[d] * (100 - percentageOf(QString::fromLatin1(v.sn))) / 100;
        }
    }
    return part;
}

QDate monthEnd(const QDate &first)
{
    return first.addMonths(1).addDays(-1);
}

} // namespace

class TestIssuedStatements : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // What was issued is shown and printed again as it was, whatever was
    // read or changed afterwards; a statement reckoned afresh shows the change.
    void reprintIsAsIssued_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("a further key read") << 0;
        QTest::newRow("the takings changed") << 1;
        QTest::newRow("the percentage and the counted cash changed") << 2;
    }
    void reprintIsAsIssued()
    {
        QFETCH(int, change);
        Fixture f;
        f.recordRoute();
        {
            Database dados(DatabaseFile::Dados, f.folder.path());
            cash_counts::record(dados, {CashCount{3, kNome, kLocalidade, Money(1900), {}}}, QStringLiteral("ana"),
                                QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        }
        const QDate first(2026, 2, 1);
        const QDate last = monthEnd(first);
        const qint32 numero = f.issue(first, last);
        const QList<QStringList> printedAtIssue = f.printedRows();
        QVERIFY(!printedAtIssue.isEmpty());
        const auto before = f.reprint(numero);
        QCOMPARE(before.second, printedAtIssue);

        SettlementSelection one{false, kNome, kLocalidade};
        Database dados(DatabaseFile::Dados, f.folder.path());
        const ResultTable checkBefore = statement_issue::checkTables(f.folder.path(), first, last, one);
        switch (change) {
        case 0:
            for (const Visit &v : kLaterKey)
                record(f.folder.path(), v);
            break;
        case 1: dados.run(QStringLiteral("UPDATE TbDiario SET Valor = Valor + 100 WHERE data = '2026-02-28'")); break;
        case 2:
            dados.run(QStringLiteral("UPDATE TbDiario SET percentagem = 30"));
            dados.run(QStringLiteral("UPDATE TbContagens SET Contado = 2500"));
            break;
        }
        const ResultTable checkAfter = statement_issue::checkTables(f.folder.path(), first, last, one);
        const QList<QStringList> printedAfresh = f.printedRows();
        QVERIFY(printedAfresh != printedAtIssue || checkAfter.texts() != checkBefore.texts());

        const auto after = f.reprint(numero);
        QCOMPARE(after.first, before.first);
        QCOMPARE(after.second, printedAtIssue);
    }

    // A period that shares a day with one issued to the same client is
    // refused, naming that statement, and nothing is stored.
    void overlappingPeriodRefused_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("localidade");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the same period") << QDate(2026, 2, 1) << QDate(2026, 2, 28) << kLocalidade << true;
        QTest::newRow("inside it") << QDate(2026, 2, 10) << QDate(2026, 2, 12) << kLocalidade << true;
        QTest::newRow("around it") << QDate(2026, 1, 15) << QDate(2026, 3, 15) << kLocalidade << true;
        QTest::newRow("its last day") << QDate(2026, 2, 28) << QDate(2026, 3, 31) << kLocalidade << true;
        QTest::newRow("its first day") << QDate(2026, 1, 1) << QDate(2026, 2, 1) << kLocalidade << true;
        QTest::newRow("the day after it") << QDate(2026, 3, 1) << QDate(2026, 3, 31) << kLocalidade << false;
        QTest::newRow("the day before it") << QDate(2026, 1, 1) << QDate(2026, 1, 31) << kLocalidade << false;
        QTest::newRow("another town") << QDate(2026, 2, 1) << QDate(2026, 2, 28) << QStringLiteral("Porto") << false;
    }
    void overlappingPeriodRefused()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, localidade);
        QFETCH(bool, refused);
        Fixture f;
        f.recordRoute();
        const qint32 february = f.issue(QDate(2026, 2, 1), QDate(2026, 2, 28));
        const auto stored = [&f] {
            return f.rows(QStringLiteral("SELECT count(*) FROM TbAcertosEmitidos")).value(0)
                   + f.rows(QStringLiteral("SELECT count(*) FROM TbAcertosEmitidosLinhas")).value(0);
        };
        const QStringList before = stored();
        try {
            const qint32 numero = f.issue(first, last, localidade);
            QVERIFY2(!refused, "issued over another statement's period");
            QCOMPARE(numero, february + 1);
        } catch (const StatementRefused &e) {
            QVERIFY2(refused, qPrintable(e.userText()));
            QVERIFY(e.overlapping());
            QCOMPARE(e.overlapping()->numero, february);
            QVERIFY2(e.userText().contains(QString::number(february))
                         && e.userText().contains(QLocale().toString(QDate(2026, 2, 1), QLocale::ShortFormat))
                         && e.userText().contains(QLocale().toString(QDate(2026, 2, 28), QLocale::ShortFormat)),
                     qPrintable(e.userText()));
            QCOMPARE(stored(), before);
        }
    }

    // Each statement carries what the one of the period before it leaves,
    // whatever order they were issued in; a payment lowers what its
    // statement leaves and so what the next one carries.
    void balancesCarriedFromStatementToStatement()
    {
        Fixture f;
        f.recordRoute();
        const QDate months[] = {QDate(2026, 1, 1), QDate(2026, 3, 1), QDate(2026, 2, 1)}; // issued in this order
        std::map<QDate, qint32> numbers;
        for (const QDate &m : months)
            numbers[m] = f.issue(m, monthEnd(m));
        const qint64 paid = 2000;
        Database dados(DatabaseFile::Dados, f.folder.path());
        issued_statements::recordPayment(
            dados, {numbers[QDate(2026, 2, 1)], QDate(2026, 3, 5), paid, QStringLiteral("ana"), QStringLiteral("t")});

        qint64 left = 0;
        std::optional<qint32> previous;
        for (const auto &[month, numero] : numbers) {
            const qint64 part = clientPartOf(month, monthEnd(month));
            QVERIFY(part > 0);
            const qint64 payments = month == QDate(2026, 2, 1) ? paid : 0;
            const StatementBalance b = issued_statements::balance(dados, numero);
            QCOMPARE(b.previous, previous);
            QCOMPARE(b.carried, left);
            QCOMPARE(b.clientPart, part);
            QCOMPARE(b.paid, payments);
            left += part - payments;
            QCOMPARE(b.left, left);
            previous = numero;
        }
        // The list of the client's statements shows the same, by period.
        const QList<QStringList> list = statement_issue::listTable(dados, kNome, kLocalidade).texts();
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.last().last(), euroText(left));
        QCOMPARE(list.at(1).first(), QString::number(numbers[QDate(2026, 1, 1)]));
        QCOMPARE(list.at(2).first(), QString::number(numbers[QDate(2026, 2, 1)]));
    }

    // A payment that cannot be stored is refused and leaves nothing.
    void badPaymentRefused_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("no such statement") << 9 << QDate(2026, 3, 1) << qint64(100);
        QTest::newRow("no day") << 1 << QDate() << qint64(100);
        QTest::newRow("nothing paid") << 1 << QDate(2026, 3, 1) << qint64(0);
    }
    void badPaymentRefused()
    {
        QFETCH(int, numero);
        QFETCH(QDate, day);
        QFETCH(qint64, cents);
        Fixture f;
        f.recordRoute();
        f.issue(QDate(2026, 1, 1), QDate(2026, 1, 31));
        Database dados(DatabaseFile::Dados, f.folder.path());
        QVERIFY_THROWS_EXCEPTION(
            StatementRefused,
            issued_statements::recordPayment(dados, {numero, day, cents, QStringLiteral("ana"), QStringLiteral("t")}));
        QCOMPARE(dados.value(QStringLiteral("SELECT count(*) FROM TbAcertosPagamentos")).toInt(), 0);
    }

    // The second page: each device's counter where the period starts and
    // ends, and the café's takings of each day with the cash counted beside
    // the day its update read the café.
    void secondPageAgainstTheRoute_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::newRow("January") << QDate(2026, 1, 1);
        QTest::newRow("February") << QDate(2026, 2, 1);
        QTest::newRow("March") << QDate(2026, 3, 1);
    }
    void secondPageAgainstTheRoute()
    {
        QFETCH(QDate, first);
        const QDate last = monthEnd(first);
        Fixture f;
        f.recordRoute();
        const qint64 counted = 1900;
        Database dados(DatabaseFile::Dados, f.folder.path());
        cash_counts::record(dados, {CashCount{3, kNome, kLocalidade, Money(counted), {}}}, QStringLiteral("ana"),
                            QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        const QDate countedDay(2026, 2, 28); // the day update 3 read the café

        const statement_issue::CheckPage page = statement_issue::checkPage(
            dados, first, last, kNome, kLocalidade, {QStringLiteral("A010102"), QStringLiteral("A010101")});
        QCOMPARE(page.devices.size(), size_t(2));
        for (const statement_issue::DeviceCounters &d : page.devices) {
            std::optional<qint64> start;
            std::optional<qint64> end;
            QDate startDay;
            QDate endDay;
            for (const Visit &v : kRoute) {
                if (QLatin1String(v.sn) != d.sn)
                    continue;
                if (v.day < first && (!startDay.isValid() || v.day >= startDay)) {
                    startDay = v.day;
                    start = v.counter;
                }
                if (v.day <= last && (!endDay.isValid() || v.day >= endDay)) {
                    endDay = v.day;
                    end = v.counter;
                }
            }
            QCOMPARE(d.start, start);
            QCOMPARE(d.end, end);
        }
        QCOMPARE(page.devices.front().sn, QStringLiteral("A010101"));

        const std::map<QDate, qint64> days = dailyTakings(first, last);
        QCOMPARE(page.days.size(), days.size());
        size_t i = 0;
        for (const auto &[day, takings] : days) {
            QCOMPARE(page.days[i].day, day);
            QCOMPARE(page.days[i].takings, takings);
            QCOMPARE(page.days[i].counted, day == countedDay ? std::optional<qint64>(counted) : std::nullopt);
            ++i;
        }

        // Issued, the second page is kept and shown as it was reckoned.
        const qint32 numero = f.issue(first, last);
        const QList<QStringList> shown = statement_issue::issuedTable(statement_issue::load(dados, numero)).texts();
        const QList<QStringList> check =
            statement_issue::checkTable(page, QString()).texts().mid(1); // without its headings
        // The statement's grid is wider: its rows hold the second page's cells first.
        QList<QStringList> kept = shown.mid(shown.size() - check.size() - 1, check.size());
        for (QStringList &row : kept)
            row = row.mid(0, check.front().size());
        QCOMPARE(kept, check);
    }
};

QTEST_MAIN(TestIssuedStatements)
#include "tst_issued_statements.moc"
