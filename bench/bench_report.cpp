// The update report of ten thousand devices, from its table to a PDF file:
// the whole job, and beside it its floor, the layout of the pages on their
// own (a PDF needs them laid out once).
//
//   bench_report [FOLDER]

#include "route_generator.h"

#include "reports/report_document.h"
#include "reports/report_error.h"
#include "reports/report_template.h"
#include "store/database.h"
#include "store/money.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace brisvana;

int main(int argc, char *argv[])
{
    // The pages are measured with real fonts, without a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    if (!QFile::exists(QDir(folder).filePath(databaseFileName(DatabaseFile::Reports)))) {
        createDatabaseFiles(folder);
        QFile::copy(QStringLiteral(BRISVANA_TEMPLATES_FOLDER "/actualização.rpt"),
                    QDir(folder).filePath(QStringLiteral("actualização.rpt")));
        Database reports(DatabaseFile::Reports, folder);
        reports.beginTransaction();
        for (int i = 0; i < 10000; ++i) {
            reports.run(QStringLiteral("INSERT INTO \"TbActualização\" (Datasys, Nome, Localidade, sn, descricao, "
                                       "apuro, percentagem, receita, Acumulado, Data_hora, Ndias) VALUES "
                                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("12-12-2026 @ 10:00"), QStringLiteral("Café Central da Praça %1").arg(i % 80),
                         QStringLiteral("Guimarães"), QStringLiteral("A%1").arg(100000 + i),
                         QStringLiteral("Mesa de bilhar"), formata_valor(1234 + i), 40,
                         eurosRounded(receita(1234 + i, 40)), formata_valor(500000 + i),
                         QStringLiteral("02-12-2026 às 10:15"), 26});
        }
        reports.commit();
    }

    const QString pdf = QDir(folder).filePath(QStringLiteral("update-report.pdf"));
    std::shared_ptr<ReportDocument> document;
    const double whole = bench::medianMillis(3, [&] {
        document = makeReport(folder, QStringLiteral("actualização.rpt"), 0);
        writePdf(*document, pdf);
    });
    const ReportTemplate reportTemplate = loadReportTemplate(folder, QStringLiteral("actualização.rpt"));
    QList<QVariantList> rows;
    const double reading = bench::medianMillis(3, [&] { rows = readReportRows(reportTemplate, folder); });
    const double making = bench::medianMillis(
        3, [&] { document = std::make_shared<ReportDocument>(reportTemplate, rows, 0, QDateTime::currentDateTime()); });
    const double layout = bench::medianMillis(3, [&] {
        ReportDocument fresh(reportTemplate, rows, 0, QDateTime::currentDateTime());
        fresh.pages(fresh.pageLayout());
    });
    std::printf("update report of 10000 devices to PDF (%lld pages): median %.0f ms; of which reading the rows "
                "%.0f ms, making the lines %.0f ms, one layout of the pages %.0f ms\n",
                qlonglong(document->pages(document->pageLayout()).size()), whole, reading, making, layout);

    // Extreme templates over the same rows: the most columns a report may
    // have, every one narrow, and a heading of 18500 characters in a narrow
    // column, which no page can hold under it a row and is refused.
    ReportTemplate widest = reportTemplate;
    while (widest.columns.size() < kMaxReportColumns)
        widest.columns << reportTemplate.columns[widest.columns.size() % reportTemplate.columns.size()];
    for (ReportColumn &column : widest.columns)
        column.width = 1;
    const double widestLayout = bench::medianMillis(1, [&] {
        ReportDocument fresh(widest, rows, 0, QDateTime::currentDateTime());
        fresh.pages(fresh.pageLayout());
    });
    ReportTemplate tallHeading = reportTemplate;
    tallHeading.columns[0].heading = ReportText{QString(18500, QLatin1Char('x')), {}};
    tallHeading.columns[0].width = 1;
    bool refused = false;
    const double tallLayout = bench::medianMillis(1, [&] {
        ReportDocument fresh(tallHeading, rows, 0, QDateTime::currentDateTime());
        try {
            fresh.pages(fresh.pageLayout());
        } catch (const ReportError &) {
            refused = true;
        }
    });
    std::printf("the same rows under %d narrow columns: one layout %.0f ms; under an 18500-character heading in a "
                "narrow column: %s after %.0f ms\n",
                kMaxReportColumns, widestLayout, refused ? "refused" : "laid out", tallLayout);
    return 0;
}
