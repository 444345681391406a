// The report renderer and the four shipped templates: each template over a
// fixture table, page by page and as a PDF file; templates that break the
// format; printing from the update report window, and its failures.

#include "context/app_context.h"
#include "platform/message_service.h"
#include "reports/report_document.h"
#include "reports/report_error.h"
#include "reports/report_template.h"
#include "reports/update_report_table.h"
#include "store/database.h"
#include "store/money.h"
#include "support/message_recorder.h"
#include "support/print_recorder.h"
#include "support/report_templates.h"
#include "support/working_folder.h"
#include "transfer/form_rel_act.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// The print time used by every report here: 6 December 2026 at 09:30. printedText formats it the
// way the page header shows it.
const QDateTime kPrintedAt(QDate(2026, 12, 6), QTime(9, 30));

QString printedText()
{
    // Date and time use the system locale's short formats, joined by one space, as the "Impresso
    // em" header expects.
    const QLocale locale = QLocale::system();
    return locale.toString(kPrintedAt.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + locale.toString(kPrintedAt.time(), QLocale::ShortFormat);
}

QString two(int n)
{
    // Pads to two digits with zeros. For example, 7 becomes "07" and 12 stays "12".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString cents(int c)
{
    // Writes cents as euros with a comma. For example, 1001 becomes "10,01" and 5 becomes "0,05".
    return QStringLiteral("%1,%2").arg(c / 100).arg(two(c % 100));
}

// The update report's rows: device I of N has takings of 1000 + I cents at
// 40 %. Returns the report lines the rows must give, in order.
QStringList fillUpdateReport(const QString &folder, int n)
{
    // Worked row for i = 1: takings 1001 shown as "10,01", income 1001 × 0.4 / 100 = 4.004 shown
    // as "4.004", accumulated 101001 shown as "1010,01", time "10:01", 1 day, town Guimarães (odd
    // i). For 45 rows the takings add up to 46035 cents, which gives the "460,35" and "184.140" of
    // the total.
    Database reports(DatabaseFile::Reports, folder);
    QStringList expected;
    for (int i = 1; i <= n; ++i) {
        const int apuro = 1000 + i;
        const QString row[] = {QStringLiteral("Cliente %1").arg(two(i)),
                               i % 2 ? QStringLiteral("Guimarães") : QStringLiteral("Braga"),
                               QStringLiteral("A01%1").arg(i, 4, 10, QLatin1Char('0')),
                               QStringLiteral("Mesa"),
                               cents(apuro),
                               QStringLiteral("40"),
                               QString::number(apuro * 0.4 / 100, 'f', 3),
                               cents(100000 + apuro),
                               QStringLiteral("05-12-2026 às 10:%1").arg(two(i % 60)),
                               QString::number(i % 40)};
        // The percentage is fixed at 40 in the SQL, and Datasys is fixed so the subtitle always
        // reads "05/12/26 @ 10:31". Income is bound as a number, while the expected line holds its
        // 3-decimal text.
        reports.run(QStringLiteral("INSERT INTO \"TbActualização\" (Nome, Localidade, sn, descricao, apuro, "
                                   "percentagem, receita, Acumulado, Data_hora, Ndias, Datasys) "
                                   "VALUES (?, ?, ?, ?, ?, 40, ?, ?, ?, ?, '05/12/26 @ 10:31')"),
                    {row[0], row[1], row[2], row[3], row[4], apuro * 0.4 / 100, row[7], row[8], i % 40});
        // Each expected line is the row's cells joined by tabs, as the report's lines are.
        expected << QStringList(std::begin(row), std::end(row)).join(QLatin1Char('\t'));
    }
    return expected;
}

// The revenue rows: device I of N belongs to one of three clients, in turn,
// with a revenue of 500 + I cents. Returns the report lines of the client
// groups, which come sorted by name and locality, with their subtotals.
QStringList fillRevenue(const QString &folder, int n)
{
    // Device i goes to client i % 3. The client order below is 1, 2, 0 (Bar Avenida in Braga, then
    // Café Central in Braga, then Café Central in Guimarães), which is the groups sorted by name
    // and then town.
    const std::pair<const char *, const char *> clients[] = {
        {"Café Central", "Guimarães"}, {"Bar Avenida", "Braga"}, {"Café Central", "Braga"}};
    const int sortedOrder[] = {1, 2, 0};
    Database dados(DatabaseFile::Dados, folder);
    QList<QStringList> groups(3);
    QList<int> sums(3, 0);
    for (int i = 1; i <= n; ++i) {
        const int c = i % 3;
        const QString sn = QStringLiteral("B02%1").arg(i, 4, 10, QLatin1Char('0'));
        // Every row has the same period, 1 to 5 December 2026, which the subtitle shows.
        dados.run(QStringLiteral("INSERT INTO TbAuxiliar2 (Nome, Localidade, sn, total, data_inicial, data_final) "
                                 "VALUES (?, ?, ?, ?, '2026-12-01', '2026-12-05')"),
                  {QString::fromUtf8(clients[c].first), QString::fromUtf8(clients[c].second), sn, 500 + i});
        // A row line starts with two tabs, because a group's name and town appear only on its
        // heading line.
        groups[c] << QStringLiteral("\t\t%1\t%2 €").arg(sn, cents(500 + i));
        // For 120 rows the three groups together hold 60000 + 7260 = 67260 cents, which is the
        // "672,60 €" of the all-clients total.
        sums[c] += 500 + i;
    }
    QStringList expected;
    for (int c : sortedOrder) {
        // Groups with no rows are skipped. With n = 1 only Bar Avenida appears, and with n = 0
        // nothing does.
        if (groups[c].isEmpty())
            continue;
        expected << QStringLiteral("%1\t%2").arg(QString::fromUtf8(clients[c].first),
                                                 QString::fromUtf8(clients[c].second))
                 << groups[c] << QStringLiteral("Total\t%1 €").arg(cents(sums[c]));
    }
    return expected;
}

// The priority visits: device I of N of client "Cliente I", last read on
// 2 October 2026, listed for 30 days.
QStringList fillPriorityVisits(const QString &folder, int n)
{
    // Rows go into TbAparelhos of the Definicoes file. n_dias is stored as the text '30', the
    // limit the subtitle names.
    Database definicoes(DatabaseFile::Definicoes, folder);
    QStringList expected;
    for (int i = 1; i <= n; ++i) {
        const QString row[] = {QStringLiteral("Cliente %1").arg(two(i)), QStringLiteral("Braga"),
                               QStringLiteral("A03%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Mesa"),
                               QStringLiteral("02-10-2026 às 09:15")};
        definicoes.run(QStringLiteral("INSERT INTO TbAparelhos (Nome, Localidade, sn, descricao, Data_ult_act, "
                                      "n_dias) VALUES (?, ?, ?, ?, ?, '30')"),
                       {row[0], row[1], row[2], row[3], row[4]});
        expected << QStringList(std::begin(row), std::end(row)).join(QLatin1Char('\t'));
    }
    return expected;
}

// Reads every column of every row, in rowid order, as QVariants. Comparing two snapshots detects
// any change to a table's data or order.
QList<QVariantList> tableRows(const QString &folder, DatabaseFile file, const QString &table)
{
    Database db(file, folder);
    QSqlQuery q = db.run(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.record().count(); ++c)
            row << q.value(c);
        rows << row;
    }
    return rows;
}

// The file is truncated first, so a shorter text replaces a longer one completely.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Everything drawn on PAGES, one line a shape, positions in hundredths of a point.
QStringList drawn(const QList<ReportPage> &pages)
{
    // Every coordinate is written with exactly two decimals, so the dump compares as text against
    // the golden file.
    const auto n = [](double v) { return QString::number(v, 'f', 2); };
    QStringList out;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        out << QStringLiteral("page %1").arg(p + 1);
        // Fills, then rules, then texts, each in the page's own order, so a change of drawing
        // order also shows up as a difference.
        for (const ReportPage::Fill &f : pages[p].fills)
            out << QStringLiteral("fill %1 %2 %3 %4 %5")
                       .arg(n(f.rect.x()), n(f.rect.y()), n(f.rect.width()), n(f.rect.height()), f.colour.name());
        for (const ReportPage::Rule &r : pages[p].rules)
            out << QStringLiteral("rule %1 %2 %3 %4 %5 %6")
                       .arg(n(r.line.x1()), n(r.line.y1()), n(r.line.x2()), n(r.line.y2()), n(r.width),
                            r.colour.name());
        for (const ReportPage::Text &t : pages[p].texts)
            out << QStringLiteral("text %1 %2 %3 %4 %5 %6 %7")
                       .arg(n(t.rect.x()), n(t.rect.y()), n(t.rect.width()), n(t.rect.height()))
                       .arg(int(t.font))
                       .arg(int(t.alignment))
                       .arg(t.text);
    }
    return out;
}

// Everything a template says, with its texts in the language IDIOMA.
QStringList templateDescription(const ReportTemplate &t, int idioma)
{
    // Flattens a template into strings in one language. Comparing two descriptions as lists shows
    // the first field that differs. A missing subtotal or total appears as a marker text instead
    // of being left out.
    QStringList d{t.fileName,
                  databaseFileName(t.database),
                  t.table,
                  t.order.join(QLatin1Char(' ')),
                  t.paper,
                  QString::number(int(t.landscape)),
                  QString::number(t.marginMillimetres),
                  QString::number(t.fontSize),
                  t.title.in(idioma),
                  t.subtitle.in(idioma),
                  t.groupFields.join(QLatin1Char(' ')),
                  t.subtotal ? t.subtotal->in(idioma) : QStringLiteral("(no subtotal)"),
                  QString::number(int(t.pagePerGroup)),
                  t.total ? t.total->in(idioma) : QStringLiteral("(no total)"),
                  t.empty.in(idioma)};
    for (const ReportText &text : t.header)
        d << text.in(idioma);
    for (const ReportText &text : t.footer)
        d << text.in(idioma);
    for (const ReportText &text : t.signatures)
        d << text.in(idioma);
    // Each column becomes one line of nine '|'-separated fields, from its field name to whether it
    // is summed.
    for (const ReportColumn &c : t.columns)
        d << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                 .arg(c.field, c.heading.in(idioma))
                 .arg(c.width)
                 .arg(int(c.alignment))
                 .arg(int(c.format.kind))
                 .arg(c.format.decimals)
                 .arg(c.format.takingsField, c.format.shareField)
                 .arg(int(c.sum));
    return d;
}

const QByteArray kValidStart = "brisvana-report 1\n"
                               "database Dados.mdb\n"
                               "table TbAuxiliar2\n"
                               "title \"Receitas\"\n"
                               "column sn \"SN\"\n";

} // namespace

class TestReports : public QObject {
    Q_OBJECT
private slots:
    void eachTemplateOverItsTable_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<int>("idioma");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("top");  // title, subtitle and headings of every page
        QTest::addColumn<QStringList>("tail"); // the lines after the rows

        const QStringList updateTop{"Relatório de Actualização", "Leituras registadas em 05/12/26 @ 10:31",
                                    "Nome\tLocalidade\tSNº\tDescrição\tApuro (€)\t%\tReceita (€)\tAcumulado (€)\t"
                                    "Data/Hora\tNº Dias"};
        // 45 rows fill more than one page. The tail's numbers are traced in fillUpdateReport.
        QTest::newRow("update report") << "actualização.rpt" << 0 << 45 << updateTop
                                       << QStringList{"Total (45 equipamentos)\t460,35\t\t184.140"};
        // With no rows, the subtitle line is absent: the top holds only the title and the
        // headings.
        QTest::newRow("update report, no device")
            << "actualização.rpt" << 0 << 0 << QStringList{updateTop[0], updateTop[2]}
            << QStringList{"Nenhum equipamento nesta actualização.", "Total (0 equipamentos)\t0,00\t\t0.000"};
        QTest::newRow("update report in English")
            << "actualização.rpt" << 1 << 3
            << QStringList{"Update Report", "Readings recorded on 05/12/26 @ 10:31",
                           "Name\tLocation\tSNº\tDescription\tTakings (€)\t%\tIncome (€)\tTotal (€)\tDate/Time\t"
                           "N. Days"}
            << QStringList{"Total (3 devices)\t30,06\t\t12.024"};

        // The period is rendered with the system locale's short date format, as the template's
        // subtitle renders it.
        const QString period = QLocale::system().toString(QDate(2026, 12, 1), QLocale::ShortFormat)
                               + QStringLiteral(" a ")
                               + QLocale::system().toString(QDate(2026, 12, 5), QLocale::ShortFormat);
        const QString revenueHeadings = QStringLiteral("Cliente\tLocalidade\tSN\tReceita");
        QTest::newRow("all clients") << "consultadatas.rpt" << 0 << 120
                                     << QStringList{"Receitas entre Datas", "Todos os clientes, de " + period,
                                                    revenueHeadings}
                                     << QStringList{"Total de Todos os Clientes\t672,60 €"};
        QTest::newRow("all clients, nothing found")
            << "consultadatas.rpt" << 0 << 0 << QStringList{"Receitas entre Datas", revenueHeadings}
            << QStringList{"Nenhuma receita neste período.", "Total de Todos os Clientes\t0,00 €"};
        QTest::newRow("one client or town")
            << "Consultadatas1.rpt" << 0 << 120 << QStringList{"Receitas entre Datas", "De " + period, revenueHeadings}
            << QStringList{"Total\t672,60 €"};
        // Four English rows give 2000 + 10 = 2010 cents, shown as "20,10 €".
        QTest::newRow("one client or town in English")
            << "Consultadatas1.rpt" << 1 << 4
            << QStringList{"Income by Date",
                           "From " + QLocale::system().toString(QDate(2026, 12, 1), QLocale::ShortFormat) + " to "
                               + QLocale::system().toString(QDate(2026, 12, 5), QLocale::ShortFormat),
                           "Client\tLocation\tSN\tIncome"}
            << QStringList{"Total\t20,10 €"};

        const QStringList visitsTop{"Visitas Prioritárias", "Equipamentos não actualizados há mais de 30 dias",
                                    "Cliente\tLocalidade\tSN\tDescrição\tÚltima Actualização"};
        QTest::newRow("priority visits") << "disp_a_actualizar.rpt" << 0 << 70 << visitsTop
                                         << QStringList{"70 equipamentos por visitar"};
        QTest::newRow("priority visits, none")
            << "disp_a_actualizar.rpt" << 0 << 0 << QStringList{visitsTop[0], visitsTop[2]}
            << QStringList{"Nenhum equipamento à espera de visita.", "0 equipamentos por visitar"};
    }

    // The lines of every page: the page header, the title block and the
    // headings on top, the page number at the foot, and between them the
    // rows in order, a group that goes on over a page break repeating its
    // heading; then the PDF file holds every page.
    void eachTemplateOverItsTable()
    {
        QFETCH(QString, templateName);
        QFETCH(int, idioma);
        QFETCH(int, rows);
        QFETCH(QStringList, top);
        QFETCH(QStringList, tail);
        WorkingFolder folder;
        copyReportTemplates(folder.path());
        QStringList expected;
        // The fixture is chosen by template name. Both revenue templates share fillRevenue.
        if (templateName == QStringLiteral("actualização.rpt"))
            expected = fillUpdateReport(folder.path(), rows);
        else if (templateName == QLatin1String("disp_a_actualizar.rpt"))
            expected = fillPriorityVisits(folder.path(), rows);
        else
            expected = fillRevenue(folder.path(), rows);
        expected << tail;

        const std::shared_ptr<ReportDocument> report = makeReport(folder.path(), templateName, idioma, kPrintedAt);
        const QList<ReportPage> pages = report->pages(report->pageLayout());
        QVERIFY(!pages.isEmpty());
        // More than 40 rows must spill onto a second page. The page-break handling below is only
        // exercised then.
        if (rows > 40)
            QVERIFY2(pages.size() >= 2, "the fixture fills more than one page");

        const QString continued = idioma == 1 ? QStringLiteral(" (continued)") : QStringLiteral(" (continuação)");
        // The page header is "Brisvana Remote", a tab, then the printed-on text in the report's
        // language.
        const QString header = QStringLiteral("Brisvana Remote\t")
                               + (idioma == 1 ? QStringLiteral("Printed on ") : QStringLiteral("Impresso em "))
                               + printedText();
        QStringList body;
        int repeatedHeadings = 0;
        for (int p = 0; p < pages.size(); ++p) {
            QStringList lines = pages[p].lines;
            // Every page starts with the header line followed by the title block and headings
            // given in the data row.
            QCOMPARE(lines.mid(0, top.size() + 1), QStringList{header} + top);
            // The last line of every page is its number out of the total, for example "Página 2 de
            // 3".
            QCOMPARE(lines.last(), idioma == 1 ? QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())
                                               : QStringLiteral("Página %1 de %2").arg(p + 1).arg(pages.size()));
            lines = lines.mid(top.size() + 1, lines.size() - top.size() - 2);
            QVERIFY2(!lines.isEmpty(), "no page without rows");
            // A page whose first body line's first cell ends in the "continued" marker repeats a
            // group heading. With the marker removed, it must equal the last line collected so far
            // that does not start with a tab, which is that group's heading.
            if (lines.first().section(QLatin1Char('\t'), 0, 0).endsWith(continued)) {
                QVERIFY(p > 0);
                // The heading of the group whose rows go on.
                const QString heading = lines.takeFirst().replace(continued, QString());
                QCOMPARE(heading, QString(body.filter(QRegularExpression(QStringLiteral("^[^\\t]"))).last()));
                ++repeatedHeadings;
            }
            body << lines;
        }
        QCOMPARE(body, expected);
        // "onsultadatas" matches both revenue templates, whatever the case of their first letter.
        // When such a report runs to several pages, at least one group must have been carried
        // over.
        if (templateName.contains(QLatin1String("onsultadatas")) && pages.size() > 1)
            QVERIFY2(repeatedHeadings > 0, "a group goes on over a page break");

        const QString pdf = folder.file(QStringLiteral("report.pdf"));
        // The PDF must start with its signature and declare a page count equal to the number of
        // pages laid out.
        writePdf(*report, pdf);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY(bytes.contains(QStringLiteral("/Count %1\n").arg(pages.size()).toLatin1()));
    }

    // The shipped templates draw exactly what they always have, shape by
    // shape, also where a group goes on over a page break: templates gain
    // directives without their pages moving. On A6 paper, so that a few rows
    // fill several pages. BRISVANA_UPDATE_GOLDEN=1 writes the expectation
    // anew (look at the diff!).
    void shippedTemplatesDrawAsBefore()
    {
        WorkingFolder folder;
        copyReportTemplates(folder.path());
        // Eight rows of each kind, laid out on A6 paper, are enough to reach a second page.
        fillUpdateReport(folder.path(), 8);
        fillRevenue(folder.path(), 8);
        fillPriorityVisits(folder.path(), 8);
        QStringList dump;
        for (const char *name :
             {"actualização.rpt", "consultadatas.rpt", "Consultadatas1.rpt", "disp_a_actualizar.rpt"}) {
            for (int idioma : {0, 1}) {
                const std::shared_ptr<ReportDocument> report =
                    makeReport(folder.path(), QString::fromUtf8(name), idioma, kPrintedAt);
                QPageLayout layout = report->pageLayout();
                // Only the page size changes. Orientation and margins stay as the template's
                // layout gives them.
                layout.setPageSize(QPageSize(QPageSize::A6));
                const QList<ReportPage> pages = report->pages(layout);
                QVERIFY2(pages.size() >= 2, name);
                dump << QStringLiteral("%1 %2").arg(QString::fromUtf8(name)).arg(idioma) << drawn(pages);
            }
        }

        const QString golden = QStringLiteral(BRISVANA_GOLDEN_FOLDER "/report_pages.txt");
        // With BRISVANA_UPDATE_GOLDEN=1 the golden file is rewritten first, so the comparison that
        // follows passes against the new dump.
        if (qEnvironmentVariableIntValue("BRISVANA_UPDATE_GOLDEN") == 1) {
            QFile out(golden);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(dump.join(QLatin1Char('\n')).toUtf8() + '\n');
        }
        QFile expected(golden);
        QVERIFY2(expected.open(QIODevice::ReadOnly), qPrintable(golden));
        const QStringList lines = QString::fromUtf8(expected.readAll()).trimmed().split(QLatin1Char('\n'));
        // Lines are compared up to the shorter length, so a failure names the first differing
        // shape. Only then are the lengths compared.
        for (qsizetype i = 0; i < qMin(lines.size(), dump.size()); ++i)
            QCOMPARE(dump[i], lines[i]);
        QCOMPARE(dump.size(), lines.size());
    }

    void layoutFollowsThePage()
    {
        // A report laid out on one page, then on another, then on the first
        // again gives each page its own layout, the first one unchanged.
        WorkingFolder folder;
        copyReportTemplates(folder.path());
        // 200 rows, so portrait and landscape give different page counts.
        fillUpdateReport(folder.path(), 200);
        const std::shared_ptr<ReportDocument> report =
            makeReport(folder.path(), QStringLiteral("actualização.rpt"), 0, kPrintedAt);
        // This local lambda shadows the namespace's drawn() and records only text positions and
        // contents.
        const auto drawn = [](const QList<ReportPage> &pages) {
            QStringList texts;
            for (const ReportPage &page : pages)
                for (const ReportPage::Text &t : page.texts)
                    texts << QStringLiteral("%1 %2 %3").arg(t.rect.x()).arg(t.rect.y()).arg(t.text);
            return texts;
        };
        const QPageLayout portrait = report->pageLayout();
        QPageLayout landscape = portrait;
        // The orientation is flipped whatever the template's own orientation is.
        landscape.setOrientation(portrait.orientation() == QPageLayout::Portrait ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait);
        const QStringList first = drawn(report->pages(portrait));
        const QList<ReportPage> turned = report->pages(landscape);
        QVERIFY(drawn(turned) != first);
        QVERIFY(turned.size() != report->pages(portrait).size());
        // Laying out in portrait again after landscape must give exactly the first portrait
        // result, so no state from the landscape layout survives.
        QCOMPARE(drawn(report->pages(portrait)), first);
    }

    void amountsAndDates_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("shown"); // the values, then their sum
        // A null cell shows as empty and adds nothing to the sum: 123456 + 5 = 123461, shown as
        // "1234,61 €".
        QTest::newRow("cents") << "cents" << QVariantList{123456, 5, QVariant()}
                               << QStringList{"1234,56 €", "0,05 €", "", "1234,61 €"};
        QTest::newRow("amount texts") << "amount" << QVariantList{"12,34", "0,05", "1000,00"}
                                      << QStringList{"12,34", "0,05", "1000,00", "1012,39"};
        // The number format with 2 decimals uses a point. 4.936 + 0.5 − 1.0 = 4.436, which rounds
        // to "4.44".
        QTest::newRow("numbers") << "number:2" << QVariantList{4.936, 0.5, -1.0}
                                 << QStringList{"4.94", "0.50", "-1.00", "4.44"};
        QTest::newRow("integers") << "integer" << QVariantList{40, 7, 1200000}
                                  << QStringList{"40", "7", "1200000", "1200047"};
        // Text is shown trimmed. With no extra entry in the list, this row has no sum.
        QTest::newRow("texts as stored") << "text" << QVariantList{" Café ", 12, QVariant()}
                                         << QStringList{"Café", "12", ""};
        const QLocale locale = QLocale::system();
        QTest::newRow("days") << "date" << QVariantList{"2026-12-01", "2026-02-28", "not a day"}
                              << QStringList{locale.toString(QDate(2026, 12, 1), QLocale::ShortFormat),
                                             locale.toString(QDate(2026, 2, 28), QLocale::ShortFormat), "not a day"};
    }

    void amountsAndDates()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, shown);
        // A list with one more entry than values marks a summed column. Only then does the
        // template get "sum" and its total line is read.
        const bool summed = shown.size() > values.size();
        const ReportTemplate t =
            parseReportTemplate(QStringLiteral("brisvana-report 1\ndatabase Dados.mdb\ntable T\ntitle \"T\"\n"
                                               "column v \"V\" format=%1 %2\ntotal \"Total\"\n")
                                    .arg(format, summed ? QStringLiteral("sum") : QString()),
                                QStringLiteral("t.rpt"));
        QList<QVariantList> rows;
        for (const QVariant &v : values)
            rows << QVariantList{v};
        // The document is built straight from the template and the rows, with no database
        // involved.
        const ReportDocument report(t, rows, 0, kPrintedAt);
        QStringList cells;
        for (const ReportLine &line : report.reportLines()) {
            // Only row lines, and the total line when summed, supply cells. Any other line kinds
            // are ignored.
            if (line.kind == ReportLine::Kind::Row || (summed && line.kind == ReportLine::Kind::Total))
                cells << line.cells.value(0);
        }
        QCOMPARE(cells, shown);
    }

    // The update report's income total on paper is the one its window shows:
    // the devices' incomes added as the window adds them and rounded once,
    // not the rows' incomes already rounded to 3 decimals (4,936 + 1,062 +
    // 15,5 would give 21,498).
    void updateReportIncomeTotalIsTheWindows()
    {
        WorkingFolder folder;
        copyReportTemplates(folder.path());
        std::vector<UpdateReportRow> rows;
        {
            Database reports(DatabaseFile::Reports, folder.path());
            const std::pair<int, int> devices[] = {{1234, 40}, {425, 25}, {3100, 50}};
            // The second device, 425 at 25 %, is where rounding each row to 3 decimals would lose
            // the fraction that the once-rounded total keeps.
            for (const auto &[apuro, percentagem] : devices) {
                UpdateReportRow row;
                // Serial numbers are zero-padded to two digits: A010001, A010002, A010003.
                row.sn = QStringLiteral("A0100%1").arg(rows.size() + 1, 2, 10, QLatin1Char('0'));
                row.apuro = apuro;
                row.percentagem = percentagem;
                row.receita = receita(apuro, percentagem);
                rows.push_back(row);
                // The stored amounts are texts formatted as the transfer formats them. The report
                // must reach the window's total from these rows.
                reports.run(QStringLiteral("INSERT INTO \"TbActualização\" (Nome, Localidade, sn, descricao, apuro, "
                                           "percentagem, receita, Acumulado, Data_hora, Ndias, Datasys) VALUES "
                                           "('Café', 'Braga', ?, 'Mesa', ?, ?, ?, '0,00', '05-12-2026 às 10:07', 2, "
                                           "'05/12/26 @ 10:31')"),
                            {row.sn, formata_valor(apuro), percentagem, eurosRounded(row.receita)});
            }
        }
        // The totals come from the in-memory rows, as the window computes them, and serve as the
        // reference for both printed reports.
        const UpdateReportTotals totals = update_report_table::totalsOf(rows);
        const QString window = eurosText(totals.total_receita);
        QCOMPARE(window, QLocale::system().toString(21.499, 'f', 3));

        MessageRecorder messages;
        PrintRecorder printing;
        // The print recorder collects print jobs instead of sending them to a printer.
        AppContext context(messages, folder.path(), printing);
        Form_rel_act form(context);
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Command_imprimir")), Qt::LeftButton);
        QCOMPARE(printing.jobs.size(), 1);
        const auto *printed = dynamic_cast<const ReportDocument *>(printing.jobs[0].document.get());
        QVERIFY(printed);
        const std::shared_ptr<ReportDocument> pdf =
            makeReport(folder.path(), QStringLiteral("actualização.rpt"), 1, kPrintedAt);
        // Both the report printed by the window and one made from the template in English must end
        // with a total whose income (cell 6) and takings (cell 4) match the window's.
        for (const ReportDocument *report : {printed, static_cast<const ReportDocument *>(pdf.get())}) {
            const ReportLine &total = report->reportLines().last();
            QCOMPARE(total.kind, ReportLine::Kind::Total);
            QCOMPARE(total.cells.value(6), window);
            QCOMPARE(total.cells.value(4), formata_valor(totals.total_apuro));
        }
    }

    void rowOrder_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("serials");
        // The null name sorts first. The two "bar Azul" rows (Águeda, then Évora) stay together
        // ahead of "Bar Azul", even though Braga would fall between their towns. Óscar and Zeca
        // follow.
        QTest::newRow("names, a field the report does not show")
            << "Nome Localidade sn" << QStringList{"B6", "B5", "B2", "B4", "B3", "B1"};
        // Totals are 900, 1000, 50, 900, 7 and 0, which ascend as B6, B5, B3, B1, B4, B2. The tie
        // at 900 keeps B1 before B4. Compared as texts, "1000" would come before "50".
        QTest::newRow("numbers as numbers, ties in table order")
            << "total" << QStringList{"B6", "B5", "B3", "B1", "B4", "B2"};
        // The towns Águeda, Braga and Évora sort with their accents counting less than the
        // letters. Equal towns keep table order: B3 before B5, then B1, B4, B6.
        QTest::newRow("ties in table order") << "Localidade" << QStringList{"B3", "B5", "B1", "B4", "B6", "B2"};
        QTest::newRow("table order") << "rowid" << QStringList{"B1", "B2", "B3", "B4", "B5", "B6"};
        // rowid is unique, so the following Nome never decides anything.
        QTest::newRow("table order first") << "rowid Nome" << QStringList{"B1", "B2", "B3", "B4", "B5", "B6"};
    }

    // The rows of a report: texts in the order of names (accents and letter
    // case count less than letters, and equal names stay together), an empty
    // text first, numbers by value.
    void rowOrder()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, serials);
        WorkingFolder folder;
        {
            Database dados(DatabaseFile::Dados, folder.path());
            // Six rows with one null name, mixed letter case and accented names and towns.
            const QVariantList rows[] = {{"Zeca", "Braga", "B1", 900},    {"bar Azul", "Évora", "B2", 1000},
                                         {"Óscar", "Águeda", "B3", 50},   {"Bar Azul", "Braga", "B4", 900},
                                         {"bar Azul", "Águeda", "B5", 7}, {QVariant(), "Braga", "B6", 0}};
            for (const QVariantList &row : rows)
                dados.run(QStringLiteral("INSERT INTO TbAuxiliar2 (Nome, Localidade, sn, total) VALUES (?, ?, ?, ?)"),
                          row);
        }
        // The base template reads TbAuxiliar2 and shows only sn, so each line's first cell is the
        // serial number.
        const ReportTemplate t = parseReportTemplate(
            QString::fromUtf8(kValidStart) + QStringLiteral("order %1\n").arg(order), QStringLiteral("t.rpt"));
        const std::shared_ptr<ReportDocument> report = makeReport(folder.path(), t, 0, kPrintedAt);
        QStringList shown;
        for (const ReportLine &line : report->reportLines())
            shown << line.cells.value(0);
        QCOMPARE(shown, serials);
    }

    void malformedTemplates_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem");
        // Each expected text only has to appear within the error's detail. Line numbers count from
        // the template's first line.
        QTest::newRow("empty file") << QByteArray("# nothing\n") << "line 1: the file is empty";
        QTest::newRow("no format line") << QByteArray("database Dados.mdb\n") << "line 1: a report template starts";
        QTest::newRow("unknown version") << QByteArray("brisvana-report 2\n") << "line 1: format version 2";
        QTest::newRow("unknown directive") << kValidStart + "colum sn \"SN\"\n"
                                           << "line 6: unknown directive";
        QTest::newRow("open quote") << kValidStart + "subtitle \"De\n"
                                    << "line 6: a quoted text is not closed";
        QTest::newRow("unknown database")
            << QByteArray("brisvana-report 1\ndatabase Outro.mdb\n") << "line 2: unknown database file";
        QTest::newRow("unknown format") << kValidStart + "column total \"Receita\" format=euro\n"
                                        << "line 6: unknown format";
        QTest::newRow("text summed") << kValidStart + "column Nome \"Cliente\" sum\n"
                                     << "line 6: column Nome cannot";
        QTest::newRow("bad width") << kValidStart + "column Nome \"Cliente\" width=0\n"
                                   << "line 6: width must";
        QTest::newRow("title twice") << kValidStart + "title \"Outra\"\n"
                                     << "line 6: title is given twice";
        QTest::newRow("unmatched brace") << kValidStart + "subtitle \"De {data_inicial\"\n"
                                         << "line 6: an unmatched brace";
        QTest::newRow("page number in the body") << kValidStart + "total \"{page}\"\n"
                                                 << "line 6: {page} belongs in a header or footer";
        // Problems found only after the whole file has been read carry no line number.
        QTest::newRow("no title") << QByteArray("brisvana-report 1\ndatabase Dados.mdb\ntable T\ncolumn sn \"SN\"\n")
                                  << "the report has no title";
        QTest::newRow("no column") << QByteArray("brisvana-report 1\ndatabase Dados.mdb\ntable T\ntitle \"T\"\n")
                                   << "the report has no column";
        QTest::newRow("group of no column") << kValidStart + "group Nome\n"
                                            << "the group field Nome is not a column";
        QTest::newRow("subtotal without group") << kValidStart + "subtotal \"Total\"\n"
                                                << "a subtotal needs a group";
        QTest::newRow("page per group without group") << kValidStart + "page-per-group\n"
                                                      << "page-per-group needs a group";
        QTest::newRow("signature without group") << kValidStart + "signature left \"Cliente\"\n"
                                                 << "a signature needs a group";
        QTest::newRow("signature in the centre") << kValidStart + "signature center \"Cliente\"\n"
                                                 << "line 6: signature needs left or right";
        QTest::newRow("signature twice") << kValidStart + "signature right \"A\"\nsignature right \"B\"\n"
                                         << "line 7: signature right is given twice";
        QTest::newRow("page per group with a value") << kValidStart + "page-per-group yes\n"
                                                     << "line 6: wrong number of values";
    }

    void languageTextsThatBreakTheFormat_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("problem");
        const QByteArray start = kValidStart + "language EN\n";
        QTest::newRow("no code") << kValidStart + "language\n"
                                 << "line 6: wrong number of values";
        QTest::newRow("code not a word") << kValidStart + "language \"E N\"\n"
                                         << "line 6: language needs a language code";
        QTest::newRow("language twice") << start + "language EN\n"
                                        << "line 7: language EN is given twice";
        // Directives such as table are allowed only before the first language line.
        QTest::newRow("a directive after the first language") << start + "table T\n"
                                                              << "line 7: table belongs before the first language";
        QTest::newRow("two texts") << start + "title \"A\" \"B\"\n"
                                   << "line 7: title in language EN needs one text";
        QTest::newRow("no text") << start + "title\n"
                                 << "line 7: title in language EN needs one text";
        QTest::newRow("text twice") << start + "title \"A\"\ntitle \"B\"\n"
                                    << "line 8: title is given twice in language EN";
        // The base template has no total, so a language cannot translate one.
        QTest::newRow("a text the report lacks") << start + "total \"Total\"\n"
                                                 << "line 7: total in language EN has no text of the report";
        QTest::newRow("a column the report lacks") << start + "column Nome \"Client\"\n"
                                                   << "line 7: column Nome in language EN is not a column";
        QTest::newRow("a page number in the body") << start + "title \"{pages}\"\n"
                                                   << "line 7: {pages} belongs in a header or footer";
    }

    void languageTextsThatBreakTheFormat()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        try {
            // The text is parsed directly, with no file or folder involved.
            parseReportTemplate(QString::fromUtf8(text), QStringLiteral("mau.rpt"));
            QFAIL("the template was taken");
        } catch (const ReportError &error) {
            QCOMPARE(error.kind(), ReportError::Kind::TemplateMalformed);
            QVERIFY2(error.detail().contains(problem), qPrintable(error.detail()));
        }
    }

    // Working folders keep the templates of earlier versions, which give a
    // text's English on its own line; they read as the shipped ones do.
    void olderTemplatesReadAsTheShippedOnes()
    {
        // Each template is compared in both languages, field by field, through
        // templateDescription.
        for (const QString &name : reportTemplateNames()) {
            const ReportTemplate older = loadReportTemplate(QStringLiteral(BRISVANA_OLDER_TEMPLATES_FOLDER), name);
            const ReportTemplate shipped = loadReportTemplate(QStringLiteral(BRISVANA_TEMPLATES_FOLDER), name);
            for (int idioma : {0, 1})
                QCOMPARE(templateDescription(older, idioma), templateDescription(shipped, idioma));
        }
    }

    // A text that a language leaves out is the first language's.
    void aLanguageFallsBackOnTheFirstLanguage()
    {
        const ReportTemplate t = parseReportTemplate(QString::fromUtf8(kValidStart
                                                                       + "empty \"Nada.\"\n"
                                                                         "language EN\n"
                                                                         "title \"Income\"\n"),
                                                     QStringLiteral("t.rpt"));
        QCOMPARE(t.title.in(0), QStringLiteral("Receitas"));
        QCOMPARE(t.title.in(1), QStringLiteral("Income"));
        QCOMPARE(t.empty.in(1), QStringLiteral("Nada."));
        // A column heading the language leaves out also falls back to the first language.
        QCOMPARE(t.columns[0].heading.in(1), QStringLiteral("SN"));
    }

    void templatesBeyondAPageAreRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("problem");
        QByteArray columns = kValidStart;
        for (int c = 2; c <= 755; ++c)
            columns += "column sn \"SN " + QByteArray::number(c) + "\" width=1\n";
        QTest::newRow("755 columns") << columns << int(ReportError::Kind::TemplateMalformed)
                                     << "line 45: a report has at most 40 columns";
        // An 18500-character heading at width 1 beside a column of width 100. The template parses,
        // but no row can be laid out.
        const QByteArray longHeading = kValidStart + "column Nome \"" + QByteArray(18500, 'x')
                                       + "\" width=1\ncolumn Localidade \"Localidade\" width=100\n";
        // This fails as a rendering error, not a malformed template: the file is well-formed but
        // cannot be laid out on a page.
        QTest::newRow("a heading longer than the page")
            << longHeading << int(ReportError::Kind::RenderFailed) << "no row fits";
        QTest::newRow("a title longer than the page")
            << QByteArray(kValidStart).replace("title \"Receitas\"", "title \"" + QByteArray(30000, 'x') + "\"")
            << int(ReportError::Kind::RenderFailed) << "no row fits";
    }

    // A template whose columns or headings cannot stand on a page is
    // refused with what is wrong, however many rows its table holds.
    void templatesBeyondAPageAreRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(QString, problem);
        WorkingFolder folder;
        // 300 revenue rows are present, so the refusal cannot come from an empty table.
        fillRevenue(folder.path(), 300);
        writeFile(folder.file(QStringLiteral("largo.rpt")), text);
        try {
            makeReport(folder.path(), QStringLiteral("largo.rpt"), 0, kPrintedAt);
            QFAIL("the template was taken");
        } catch (const ReportError &error) {
            QCOMPARE(int(error.kind()), kind);
            // The error's subject is the template's file name as passed to makeReport.
            QCOMPARE(error.subject(), QStringLiteral("largo.rpt"));
            QVERIFY2(error.detail().contains(problem), qPrintable(error.detail()));
        }
    }

    void malformedTemplates()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, problem);
        WorkingFolder folder;
        writeFile(folder.file(QStringLiteral("mau.rpt")), text);
        try {
            // Loads the file from the working folder, so the error's subject is its file name.
            loadReportTemplate(folder.path(), QStringLiteral("mau.rpt"));
            QFAIL("the template was taken");
        } catch (const ReportError &error) {
            QCOMPARE(error.kind(), ReportError::Kind::TemplateMalformed);
            QCOMPARE(error.subject(), QStringLiteral("mau.rpt"));
            QVERIFY2(error.detail().contains(problem), qPrintable(error.detail()));
        }
    }

    void printingFromTheUpdateReport_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("idioma");
        // An empty fault means the print must succeed.
        QTest::newRow("printed") << "" << 0;
        QTest::newRow("no printer") << "no printer" << 0;
        QTest::newRow("no printer, in English") << "no printer" << 1;
        QTest::newRow("template missing") << "template missing" << 0;
        QTest::newRow("template malformed") << "template malformed" << 1;
        QTest::newRow("template not UTF-8") << "template not UTF-8" << 0;
        QTest::newRow("table missing") << "table missing" << 0;
        QTest::newRow("field missing") << "field missing" << 0;
        QTest::newRow("database missing") << "database missing" << 0;
    }

    // "Imprimir" prints what TbActualização holds on the default printer;
    // any failure gives the printer message and changes nothing.
    void printingFromTheUpdateReport()
    {
        QFETCH(QString, fault);
        QFETCH(int, idioma);
        WorkingFolder folder;
        copyReportTemplates(folder.path());
        const QStringList rows = fillUpdateReport(folder.path(), 2);
        MessageRecorder messages;
        PrintRecorder printing;
        AppContext context(messages, folder.path(), printing);
        context.setLanguage(idioma);
        // The shipped template's text is read first, so each fault can be written as an edit of
        // it.
        const QString templatePath = folder.file(QStringLiteral("actualização.rpt"));
        QFile templateFile(templatePath);
        QVERIFY(templateFile.open(QIODevice::ReadOnly));
        const QByteArray templateText = templateFile.readAll();
        templateFile.close();

        // Each fault breaks one thing before the window is made: the printer, the template file,
        // its encoding (a single byte that is not valid UTF-8 replaces the accented letter), its
        // table, a field, or the Reports database itself.
        if (fault == QLatin1String("no printer"))
            printing.printerInstalled = false;
        else if (fault == QLatin1String("template missing"))
            QVERIFY(QFile::remove(templatePath));
        else if (fault == QLatin1String("template malformed"))
            writeFile(templatePath, QByteArray(templateText).replace("column Nome ", "column Nome format=x "));
        else if (fault == QLatin1String("template not UTF-8"))
            writeFile(templatePath, QByteArray(templateText).replace("Relatório", "Relat\xf3rio"));
        else if (fault == QLatin1String("table missing"))
            writeFile(templatePath, QByteArray(templateText).replace("table     TbActualização", "table Tb"));
        else if (fault == QLatin1String("field missing"))
            writeFile(templatePath, QByteArray(templateText).replace("column Ndias ", "column Ndia "));
        else if (fault == QLatin1String("database missing"))
            QVERIFY(QFile::remove(folder.storeFile(DatabaseFile::Reports)));
        // A snapshot of TbActualização, unless the database has been removed, to prove a failed
        // print leaves the table unchanged.
        const auto before = fault == QLatin1String("database missing")
                                ? QList<QVariantList>()
                                : tableRows(folder.path(), DatabaseFile::Reports, QStringLiteral("TbActualização"));

        Form_rel_act window(context);
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("Command_imprimir")), Qt::LeftButton);

        // On success there is no message and exactly one job, sent straight to the printer rather
        // than to a preview, holding both rows in order.
        if (fault.isEmpty()) {
            QVERIFY(messages.messages.isEmpty());
            QCOMPARE(printing.jobs.size(), 1);
            QVERIFY(!printing.jobs[0].preview);
            const auto *report = dynamic_cast<const ReportDocument *>(printing.jobs[0].document.get());
            QVERIFY(report);
            const QStringList lines = report->lines();
            QVERIFY(lines.indexOf(rows[0]) >= 0);
            QVERIFY(lines.indexOf(rows[1]) > lines.indexOf(rows[0]));
            return;
        }
        // Every failure gives the same single printer message, in the context's language, with
        // only an OK button. No job is queued and the window stays enabled.
        QCOMPARE(messages.messages.size(), 1);
        const Message &m = messages.messages[0];
        QCOMPARE(m.title, idioma == 1 ? QStringLiteral("Error") : QStringLiteral("Erro"));
        QCOMPARE(m.text, idioma == 1 ? QStringLiteral("Please check the printer connection!")
                                     : QStringLiteral("Por favor verifique a ligação com a impressora!"));
        QCOMPARE(m.buttons, MessageButtons::Ok);
        QVERIFY(printing.jobs.isEmpty());
        if (fault != QLatin1String("database missing"))
            QCOMPARE(tableRows(folder.path(), DatabaseFile::Reports, QStringLiteral("TbActualização")), before);
        QVERIFY(window.isEnabled());
    }
};

// QTEST_MAIN starts a full application, because the window is created and clicked.
QTEST_MAIN(TestReports)
#include "tst_reports.moc"
