// The update report of ten thousand devices, from its table to a PDF file:
// the whole job beside its floor, the same rows read by the engine alone and
// their texts painted on as many pages of the same size, a line a row,
// straight onto a PDF writer, the two taking turns; then the parts of the
// job (reading the rows, making the lines, one layout of the pages).
//
//   bench_report [FOLDER] [--pairs N]

#include "paired_runs.h"
#include "route_generator.h"

#include "reports/report_document.h"
#include "reports/report_error.h"
#include "reports/report_template.h"
#include "store/database.h"
#include "store/money.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>

using namespace brisvana;

namespace {

// The floor: the report's rows read by the engine alone, and their texts
// painted a line a row, in as many columns, on PAGES pages of LAYOUT.
void plainPdf(const QString &folder, int pages, const QPageLayout &layout, const QString &path)
{
    std::vector<QStringList> rows;
    {
        Database reports(DatabaseFile::Reports, folder);
        bench::RawStatement s(reports.engine(), "SELECT Datasys, Nome, Localidade, sn, descricao, apuro, percentagem, "
                                                "receita, Acumulado, Data_hora, Ndias FROM \"TbActualização\" "
                                                "ORDER BY rowid");
        while (s.next()) {
            QStringList texts;
            for (int c = 0; c < 11; ++c)
                texts << s.text(c);
            rows.push_back(texts);
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        bench::fail(QStringLiteral("floor: cannot write %1").arg(path));
    QPdfWriter writer(&file);
    writer.setPageLayout(layout);
    QPainter painter(&writer);
    const QRect page = painter.viewport();
    const int perPage = int((rows.size() + size_t(pages) - 1) / size_t(pages));
    const int line = page.height() / (perPage + 2);
    const int column = page.width() / 11;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && i % size_t(perPage) == 0)
            writer.newPage();
        const int y = int(i % size_t(perPage) + 1) * line;
        for (int c = 0; c < 11; ++c)
            painter.drawText(QRect(c * column, y, column, line), Qt::AlignLeft | Qt::AlignVCenter, rows[i][c]);
    }
    if (!painter.end())
        bench::fail(QStringLiteral("floor: the pages cannot be drawn"));
}

} // namespace

int main(int argc, char *argv[])
{
    // The pages are measured with real fonts, without a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(argc, argv, {});
    QTemporaryDir temporary;
    const QString folder = options.folder.isEmpty() ? temporary.path() : options.folder;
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
    const QString floorPdf = QDir(folder).filePath(QStringLiteral("floor.pdf"));
    std::shared_ptr<ReportDocument> document = makeReport(folder, QStringLiteral("actualização.rpt"), 0);
    const int pageCount = int(document->pages(document->pageLayout()).size());
    const QPageLayout pageLayout = document->pageLayout();
    bench::print(qPrintable(QStringLiteral("update report of 10000 devices to PDF (%1 pages); floor: the rows' "
                                           "texts painted a line a row on as many pages")
                                .arg(pageCount)),
                 bench::alternate(
                     options.pairs,
                     [&] {
                         document = makeReport(folder, QStringLiteral("actualização.rpt"), 0);
                         writePdf(*document, pdf);
                     },
                     [&] { plainPdf(folder, pageCount, pageLayout, floorPdf); }));
    const ReportTemplate reportTemplate = loadReportTemplate(folder, QStringLiteral("actualização.rpt"));
    QList<QVariantList> rows;
    const double reading = bench::medianMillis(3, [&] { rows = readReportRows(reportTemplate, folder); });
    const double making = bench::medianMillis(
        3, [&] { document = std::make_shared<ReportDocument>(reportTemplate, rows, 0, QDateTime::currentDateTime()); });
    const double layout = bench::medianMillis(3, [&] {
        ReportDocument fresh(reportTemplate, rows, 0, QDateTime::currentDateTime());
        fresh.pages(fresh.pageLayout());
    });
    std::printf("  of which reading the rows %.0f ms, making the lines %.0f ms, one layout of the pages %.0f ms\n",
                reading, making, layout);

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
    bench::printPeakOfTheRun();
    return 0;
}
