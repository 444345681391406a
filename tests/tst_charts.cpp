// The charts: their series against the grids and the revenue between dates
// they must agree with, the files they are saved to, the windows that show
// them and the command line that draws them.

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "queries/chart/chart_drawing.h"
#include "queries/chart/form_grafico.h"
#include "queries/client/client_chart.h"
#include "queries/client/client_grid.h"
#include "queries/client/client_query.h"
#include "queries/client/form_consulta.h"
#include "queries/revenue/revenue_query.h"
#include "queries/trend/form_evolucao.h"
#include "queries/trend/trend.h"
#include "queries/trend/trend_chart.h"
#include "reports/export_error.h"
#include "store/database.h"
#include "support/file_chooser_recorder.h"
#include "support/message_recorder.h"
#include "support/working_folder.h"

#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLegend>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

// Registers trend::Selection with Qt's meta-type system, which QTest::addColumn and QFETCH require
// before a row can carry a selection value.
Q_DECLARE_METATYPE(trend::Selection)

namespace {

const QString kCafe = QStringLiteral("Café Sol");
const QString kBar = QStringLiteral("Bar Lua");
const QString kBraga = QStringLiteral("Braga");
const QString kPorto = QStringLiteral("Porto");
// Device serials; the fixture stores each serial's first letter as its tipo, so the timer rows get
// "A" and the machine rows get "B".
const QString kTimer = QStringLiteral("A010101");
const QString kMachine = QStringLiteral("B020202");

// The colour constants hold 0xBBGGRR: red in the low byte, then green, then blue in the third
// byte. For example, 0x0000FF gives QColor(255, 0, 0) and 0xFF0000 gives QColor(0, 0, 255).
QColor rgbOf(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Three years of takings: two devices at Café Sol in Braga, the machine
// moving to Bar Lua (also in Braga) in the last year, and a Café Sol in
// Porto; amounts and shares whose cents need rounding.
struct Fixture {
    // Members are initialised in declaration order, so folder and messages exist before context is
    // built from them; moving context above them would hand it an unbuilt path and recorder.
    WorkingFolder folder;
    MessageRecorder messages;
    AppContext context{messages, folder.path()};

    Fixture()
    {
        // Three active devices: the timer and the machine listed under Café Sol and Bar Lua in
        // Braga, and A030303 under the same client name in Porto. The client name alone therefore
        // does not identify one client.
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        for (const auto &[sn, nome, localidade] :
             {std::tuple{kTimer, kCafe, kBraga}, std::tuple{kMachine, kBar, kBraga},
              std::tuple{QStringLiteral("A030303"), kCafe, kPorto}})
            definicoes.run(QStringLiteral("INSERT INTO Tbdef (tipo, sn, Cliente_Nome, Cliente_localidade, Activo) "
                                          "VALUES (?, ?, ?, ?, 1)"),
                           {sn.left(1), sn, nome, localidade});
        // Wrapping the several hundred inserts in one transaction commits them together at the end
        // rather than row by row.
        Database dados(DatabaseFile::Dados, folder.path());
        dados.beginTransaction();
        int n = 0;
        // One step every five days, with n counting the steps. Each reading lags its day by n % 30
        // days, from 0 to 29. At n = 0 the timer gets 1235 at 45% and the machine 850 at 55%, with
        // Porto 999 at 33%. At n = 1 (2023-01-08, read 2023-01-09) the timer gets 1272 at 40% and
        // the machine 903.
        for (QDate day(2023, 1, 3); day <= QDate(2025, 12, 28); day = day.addDays(5), ++n) {
            const QDate reading = day.addDays(n % 30);
            add(dados, kTimer, kCafe, kBraga, day, 1235 + (n * 37) % 900, n % 3 == 0 ? 45 : 40, reading);
            // In 2025 the machine's rows carry Bar Lua as client name, so a Café Sol selection
            // loses the machine for that year while a device selection keeps it.
            add(dados, kMachine, day.year() == 2025 ? kBar : kCafe, kBraga, day, 850 + (n * 53) % 700, 55, reading);
            if (n % 4 == 0)
                add(dados, QStringLiteral("A030303"), kCafe, kPorto, day, 999 + n, 33, reading);
        }
        dados.commit();
    }

    // Inserts one TbDiario row with dates as ISO text, tipo taken from the serial's first
    // character, and Dia always 0. It is static so tests with their own folder can reuse it.
    static void add(Database &dados, const QString &sn, const QString &nome, const QString &localidade,
                    const QDate &day, int valor, int percent, const QDate &reading)
    {
        dados.run(QStringLiteral("INSERT INTO TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, data, Valor, "
                                 "Data_Actualizacao, Dia, percentagem) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                  {sn.left(1), nome, localidade, sn, day.toString(Qt::ISODate), valor, reading.toString(Qt::ISODate),
                   percent});
    }

    // What the revenue between dates gives for the month, summed over the
    // rows that SELECTION covers.
    qint64 revenueOfMonth(const trend::Selection &selection, const QDate &month)
    {
        // For a device selection this stays default-constructed, and the rows are narrowed to the
        // serial in the loop below.
        RevenueSelection revenue;
        if (selection.kind == trend::Selection::Kind::Client) {
            revenue = {RevenueSelection::Kind::ClientName, selection.nome};
        } else if (selection.kind == trend::Selection::Kind::Locality) {
            revenue = {RevenueSelection::Kind::Locality, selection.localidade};
        }
        qint64 total = 0;
        // The query spans the month's first to last day; for example 2024-07-01 gives 2024-07-01
        // to 2024-07-31.
        for (const RevenueRow &r : runRevenueQuery(folder.path(), month, month.addMonths(1).addDays(-1), revenue)) {
            // The revenue query selects a client by name only, so client rows are also matched on
            // locality; this keeps Café Sol in Porto out of Café Sol in Braga. A locality
            // selection counts every row returned.
            const bool counted = selection.kind == trend::Selection::Kind::Client ? r.localidade == selection.localidade
                                 : selection.kind == trend::Selection::Kind::Device ? r.sn == selection.sn
                                                                                    : true;
            if (counted)
                total += r.total;
        }
        return total;
    }

    // Sums Valor straight from TbDiario as an independent check on the trend's takings, without
    // going through the revenue code.
    qint64 takingsOfMonth(const trend::Selection &selection, const QDate &month)
    {
        Database dados(DatabaseFile::Dados, folder.path());
        const QString whose = selection.kind == trend::Selection::Kind::Client
                                  ? QStringLiteral("Cliente_Nome = ? AND Cliente_localidade = ?")
                              : selection.kind == trend::Selection::Kind::Locality
                                  ? QStringLiteral("Cliente_localidade = ?")
                                  : QStringLiteral("sn = ?");
        // A day recorded with a reading more than 39 days after its month
        // is none of the month's days of takings, as the revenue has it.
        const QDate last = month.addMonths(1).addDays(-1);
        // Bind order follows the placeholders: month start, month end, reading cutoff, then the
        // selection's own values. For February 2025 the end is 2025-02-28 and the cutoff is
        // 2025-04-08.
        QVariantList values{month.toString(Qt::ISODate), last.toString(Qt::ISODate),
                            last.addDays(39).toString(Qt::ISODate)};
        if (selection.kind == trend::Selection::Kind::Client)
            values << selection.nome << selection.localidade;
        else if (selection.kind == trend::Selection::Kind::Locality)
            values << selection.localidade;
        else
            values << selection.sn;
        QSqlQuery q =
            dados.run(QStringLiteral("SELECT coalesce(sum(Valor), 0) FROM TbDiario WHERE data BETWEEN ? AND ? "
                                     "AND Data_Actualizacao <= ? AND ")
                          + whose,
                      values);
        // A sum without GROUP BY always yields one row, and coalesce turns a month with no rows
        // into 0 rather than NULL.
        q.next();
        return q.value(0).toLongLong();
    }
};

// Café Sol in Braga over March and April 2024; allDevices chooses between the timer alone and
// every device of that client.
client_query::Request clientRequest(bool allDevices)
{
    client_query::Request r;
    r.client = kCafe;
    r.locality = kBraga;
    r.sn = kTimer;
    r.allDevices = allDevices;
    r.first = QDate(2024, 3, 1);
    r.last = QDate(2024, 4, 30);
    return r;
}

// The number of distinct colours of IMAGE, and whether it holds COLOUR.
QSet<QRgb> coloursOf(const QImage &image)
{
    QSet<QRgb> colours;
    // Converting to RGB32 makes each scan line an array of QRgb, which the cast below relies on.
    // The alpha byte is then masked off so colours compare by RGB only.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            colours.insert(line[x] & 0xFFFFFF);
    }
    return colours;
}

// Turns a 0xBBGGRR constant into the same alpha-free RGB value that coloursOf stores.
bool holds(const QSet<QRgb> &colours, quint32 bgr)
{
    return colours.contains(rgbOf(bgr).rgb() & 0xFFFFFF);
}

} // namespace

// Each private slot is one test and each _data slot feeds rows to its namesake. Every test builds
// its own Fixture, so no database is shared between tests.
class TestCharts : public QObject {
    Q_OBJECT
private slots:
    // Makes any default-constructed QLocale format numbers and dates the same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void clientChartIsTheGrid_data()
    {
        QTest::addColumn<bool>("allDevices");
        QTest::newRow("one device") << false;
        QTest::newRow("all devices") << true;
    }

    // A bar a grid row, as high as its takings, in its colour.
    void clientChartIsTheGrid()
    {
        QFETCH(bool, allDevices);
        Fixture f;
        const client_query::Request request = clientRequest(allDevices);
        const client_query::Result result = client_query::run(f.folder.path(), request);
        const ResultTable grid = client_grid::table(result, allDevices, client_grid::title(request));
        const ChartData chart = client_chart::chart(result, allDevices, grid.title);
        // Categories are compared with these rows index by index, so the chart must skip exactly
        // the rows the grid leaves empty.
        const QList<ResultRow> rows = grid.rowsWithContent();
        QCOMPARE(chart.categories.size(), rows.size());
        QCOMPARE(chart.series.size(), size_t(3));
        // With all devices the grid gains a device column at index 1, which moves takings from
        // column 3 to 4.
        const int takingsColumn = allDevices ? 4 : 3;
        int coloured = 0;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ResultRow &row = rows[i];
            const QString day = row.cell(0).text;
            // For example, a day of "01/03/2024" becomes "01/03/2024 A010101" when all devices are
            // shown.
            QCOMPARE(chart.categories[i], allDevices ? day + QLatin1Char(' ') + row.cell(1).text : day);
            const ResultCell &takings = row.cell(takingsColumn);
            qint64 height = 0;
            quint32 colour = client_chart::kTakingsColour;
            // Bars are stacked across the three series. Height is the sum of the non-zero cents at
            // this index, and the colour is that of the last series with a non-zero value.
            for (const ChartSeries &s : chart.series) {
                if (s.cents[i] != 0) {
                    height += s.cents[i];
                    colour = s.colour;
                }
            }
            // A grid cell without a value must give a bar of zero height.
            QCOMPARE(height, takings.hasValue() ? takings.value.toLongLong() : 0);
            if (height > 0)
                QCOMPARE(colour, row.cell(0).background == kNoBackground ? client_chart::kTakingsColour
                                                                         : row.cell(0).background);
            coloured += row.cell(0).background != kNoBackground;
        }
        // Requiring at least two highlighted rows keeps the colour check from passing on an
        // unhighlighted grid.
        QVERIFY(coloured >= 2);
    }

    void trendIsTheRevenueOfEachMonth_data()
    {
        QTest::addColumn<trend::Selection>("selection");
        // Field order is kind, nome, localidade, sn; fields a kind does not use are left empty.
        QTest::newRow("a client") << trend::Selection{trend::Selection::Kind::Client, kCafe, kBraga, {}};
        QTest::newRow("a town") << trend::Selection{trend::Selection::Kind::Locality, {}, kBraga, {}};
        QTest::newRow("a device") << trend::Selection{trend::Selection::Kind::Device, {}, {}, kMachine};
    }

    // Each month's income is the revenue between its first and last day, to
    // the cent; its takings the Valor of its days; the year before stands
    // beside it.
    void trendIsTheRevenueOfEachMonth()
    {
        QFETCH(trend::Selection, selection);
        Fixture f;
        {
            // Days that one pass over every month must leave to the month
            // they belong to: one read long after its month, and so in none
            // (the query of its month alone leaves it out), one read in the
            // month after.
            Database dados(DatabaseFile::Dados, f.folder.path());
            // Month end 2025-02-28 plus 39 days is 2025-04-08; this reading is later, so the day
            // counts in neither February's takings nor its income.
            Fixture::add(dados, kMachine, kBar, kBraga, QDate(2025, 2, 27), 777, 55, QDate(2025, 5, 20));
            // Both extra rows are under Bar Lua, so only the device selection sees them; the
            // client selection is Café Sol and the town totals pick them up through Braga.
            Fixture::add(dados, kMachine, kBar, kBraga, QDate(2025, 3, 30), 1111, 55, QDate(2025, 4, 2));
        }
        // Both bounds fall mid-month, yet the months run whole from July 2024 to June 2025, which
        // is twelve.
        const std::vector<trend::Month> months =
            trend::run(f.folder.path(), selection, QDate(2024, 7, 15), QDate(2025, 6, 2));
        QCOMPARE(months.size(), size_t(12));
        for (const trend::Month &m : months) {
            const QDate before = m.first.addYears(-1);
            QCOMPARE(m.income, f.revenueOfMonth(selection, m.first));
            QCOMPARE(m.takings, f.takingsOfMonth(selection, m.first));
            // The previous year is taken by addYears(-1); for example 2024-07-01 is compared with
            // 2023-07-01.
            QCOMPARE(m.previousIncome, f.revenueOfMonth(selection, before));
            QCOMPARE(m.previousTakings, f.takingsOfMonth(selection, before));
            // The fixture has takings in every month of 2023 to 2025 for every selection used
            // here, so a zero means a month was dropped.
            QVERIFY(m.income > 0 && m.previousIncome > 0);
        }
        QCOMPARE(months.front().first, QDate(2024, 7, 1));
        QCOMPARE(months.back().first, QDate(2025, 6, 1));
    }

    // A saved chart is a picture of its bars, in their colours; a file that
    // cannot be written is an error naming it, leaving nothing behind.
    void savedChart()
    {
        Fixture f;
        const client_query::Result result = client_query::run(f.folder.path(), clientRequest(false));
        const ChartData chart = client_chart::chart(result, false, QStringLiteral("Café Sol"));
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("chart.png"));
        // The PNG is drawn with the Portuguese locale and the PDF with the C locale, so both
        // locale paths get written.
        saveChart(chart, png, QLocale(QLocale::Portuguese, QLocale::Portugal));
        const QImage image(png);
        QCOMPARE(image.size(), kSavedChartSize);
        const QSet<QRgb> colours = coloursOf(image);
        // More than ten distinct colours rules out a blank or single-fill picture.
        QVERIFY(colours.size() > 10);
        QVERIFY(holds(colours, client_chart::kTakingsColour));
        // The one-device request over March and April has both highlighted extremes, so their grid
        // colours must show up in the picture.
        QVERIFY(holds(colours, client_grid::kHighestColour));
        QVERIFY(holds(colours, client_grid::kLowestColour));

        const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
        saveChart(chart, pdf, QLocale::c());
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Every PDF file begins with the bytes "%PDF-".
        QVERIFY(written.read(5) == "%PDF-");

        const QString nowhere = dir.filePath(QStringLiteral("missing/chart.png"));
        const QString other = dir.filePath(QStringLiteral("chart.jpg"));
        // A path inside a missing folder must fail as a write error, and a .jpg extension as an
        // unsupported chart type.
        for (const auto &[path, kind] : {std::pair{nowhere, ExportError::Kind::WriteFailed},
                                         std::pair{other, ExportError::Kind::UnknownChartType}}) {
            try {
                saveChart(chart, path, QLocale::c());
                QFAIL("no error");
            } catch (const ExportError &e) {
                QCOMPARE(e.kind(), kind);
                // The message must carry the path in native separators, as the user would type it.
                QVERIFY(e.userText().contains(QDir::toNativeSeparators(path)));
            }
            // In neither case may a partial or empty file remain.
            QVERIFY(!QFile::exists(path));
        }
    }

    // Laid out as it is saved, every text of a chart (title, axis labels,
    // legend) is whole and inside the picture, and each series' box in the
    // legend is filled with the series' colour.
    void chartLayout_data()
    {
        QTest::addColumn<bool>("trend");
        QTest::addColumn<QSize>("size");
        QTest::newRow("days of every device") << false << kSavedChartSize;
        QTest::newRow("trend of two years") << true << kSavedChartSize;
        // A smaller size checks that labels and legend still fit rather than spill or get elided.
        QTest::newRow("trend in a small window") << true << QSize(900, 480);
    }

    void chartLayout()
    {
        QFETCH(bool, trend);
        QFETCH(QSize, size);
        Fixture f;
        const QLocale portuguese(QLocale::Portuguese, QLocale::Portugal);
        const trend::Selection cafe{trend::Selection::Kind::Client, kCafe, kBraga, {}};
        // The trend over two years gives 24 monthly categories; the client chart with all devices
        // gives day-and-device categories.
        const ChartData data =
            trend ? trend_chart::chart(trend::run(f.folder.path(), cafe, QDate(2024, 1, 1), QDate(2025, 12, 1)),
                                       QStringLiteral("Café Sol, Braga"), portuguese)
                  : client_chart::chart(client_query::run(f.folder.path(), clientRequest(true)), true,
                                        QStringLiteral("Café Sol, Braga"));
        QChart *chart = makeChart(data, portuguese);
        QGraphicsScene scene;
        layOutChart(chart, scene, size);
        const QRectF picture(QPointF(0, 0), QSizeF(size));
        int texts = 0;
        for (QGraphicsItem *item : scene.items()) {
            auto *text = dynamic_cast<QGraphicsTextItem *>(item);
            // Only visible, non-empty text items count; hidden or empty ones would always pass the
            // bounds check.
            if (!text || !text->isVisible() || text->toPlainText().isEmpty())
                continue;
            ++texts;
            const QString plain = text->toPlainText();
            QVERIFY2(picture.contains(text->sceneBoundingRect()), qPrintable(plain));
            // Qt elides text that does not fit with either three dots or U+2026, so either ending
            // means a cut label.
            QVERIFY2(!plain.endsWith(QLatin1String("...")) && !plain.endsWith(QChar(0x2026)), qPrintable(plain));
        }
        // At least six texts ensures the layout checks above actually ran on title, axes and
        // legend.
        QVERIFY(texts > 5);

        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            // The scene is painted onto a white image of the same size, so legend pixels can be
            // read back.
            scene.render(&painter, picture, picture);
        }
        const QRect legend = chart->legend()->geometry().toAlignedRect();
        QVERIFY(picture.contains(legend));
        const QSet<QRgb> inLegend = coloursOf(image.copy(legend));
        for (const ChartSeries &s : data.series) {
            // Dashed series are left out of the legend colour check.
            if (!s.dashed)
                QVERIFY2(holds(inLegend, s.colour), qPrintable(s.name));
        }
        // QGraphicsScene deletes the items it still holds when it is destroyed; removing the chart
        // first means it is deleted only here.
        scene.removeItem(chart);
        delete chart;
    }

    // "Gráfico" opens the chart of what the grid shows, once it shows something.
    void clientQueryButton()
    {
        Fixture f;
        // The form has no parent, so the test deletes it itself at the end.
        auto *form = new Form_consulta(f.context);
        form->load();
        form->show();
        auto *chartButton = form->findChild<QPushButton *>(QStringLiteral("Command_grafico"));
        QVERIFY(chartButton);
        // Before any query has run there is nothing to chart, so the button starts disabled.
        QVERIFY(!chartButton->isEnabled());
        auto *clients = form->findChild<QComboBox *>(QStringLiteral("Combo_clientes"));
        clients->setCurrentIndex(clients->findText(kCafe));
        // setCurrentIndex does not emit activated, which Qt emits only on user choice, so the
        // signal is sent by hand to run the form's client handler.
        emit clients->activated(clients->currentIndex());
        form->findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"))->setDate(QDate(2024, 3, 1));
        form->findChild<QDateEdit *>(QStringLiteral("DTPicker_fim"))->setDate(QDate(2024, 4, 30));
        form->findChild<QPushButton *>(QStringLiteral("Command_ver"))->click();
        QVERIFY(chartButton->isEnabled());
        chartButton->click();
        // The chart window is created as a child of the form, which lets findChild reach it.
        auto *window = form->findChild<Form_grafico *>();
        QVERIFY(window);
        const client_query::Result result = client_query::run(f.folder.path(), clientRequest(false));
        // The window must show the same chart as the one-device request built directly; the title
        // is left empty since only categories and cents are compared.
        QCOMPARE(window->data().categories, client_chart::chart(result, false, {}).categories);
        QCOMPARE(window->data().series[1].cents, client_chart::chart(result, false, {}).series[1].cents);
        delete form;
    }

    // The trend window charts and lists the months of its choice and saves
    // the chart where the user says.
    void trendWindow()
    {
        Fixture f;
        // The recorder stands in for the file dialog: whatever path it holds is what the form
        // receives when saving.
        FileChooserRecorder files;
        f.context.files = &files;
        auto *form = new Form_evolucao(f.context, nullptr);
        form->findChild<QRadioButton *>(QStringLiteral("Option_sn"))->click();
        auto *choice = form->findChild<QComboBox *>(QStringLiteral("Combo_escolha"));
        // Choosing by device lists the three serials in Tbdef.
        QCOMPARE(choice->count(), 3);
        choice->setCurrentIndex(choice->findText(kMachine));
        form->findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"))->setDate(QDate(2024, 1, 1));
        form->findChild<QDateEdit *>(QStringLiteral("DTPicker_fim"))->setDate(QDate(2025, 12, 1));
        form->findChild<QPushButton *>(QStringLiteral("Command_ver"))->click();
        const trend::Selection machine{trend::Selection::Kind::Device, {}, {}, kMachine};
        const std::vector<trend::Month> months =
            trend::run(f.folder.path(), machine, QDate(2024, 1, 1), QDate(2025, 12, 1));
        // January 2024 to December 2025 is 24 months. The chart's third series holds each month's
        // income in cents, and the grid has one row beyond the months.
        QCOMPARE(form->result().rows.size(), 24);
        QCOMPARE(form->chart().series[2].cents.size(), 24);
        QCOMPARE(form->chart().series[2].cents.back(), months.back().income);
        QCOMPARE(form->grid().rows(), 25);

        QTemporaryDir dir;
        files.path = dir.filePath(QStringLiteral("trend.pdf"));
        form->findChild<QPushButton *>(QStringLiteral("Command_guardar"))->click();
        QVERIFY(QFile::exists(files.path));
        // GIF is not a chart type, so saving reports exactly one message naming the file.
        files.path = dir.filePath(QStringLiteral("trend.gif"));
        form->findChild<QPushButton *>(QStringLiteral("Command_guardar"))->click();
        QCOMPARE(f.messages.messages.size(), 1);
        QVERIFY(f.messages.messages.back().text.contains(QStringLiteral("trend.gif")));

        // More than ten years is refused.
        form->findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"))->setDate(QDate(2015, 11, 1));
        form->findChild<QPushButton *>(QStringLiteral("Command_ver"))->click();
        QCOMPARE(f.messages.messages.size(), 2);
        QCOMPARE(form->result().rows.size(), 24);
        delete form;
    }

    // The trend's lists of clients and towns are in the program's order of
    // names: letter case and accents count less than the letters.
    void trendListsInTheOrderOfNames_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("clients") << "Option_cliente"
                                 << QStringList{"adega Nova, amares", "Bar Central, Braga", "Évora Café, Évora",
                                                "Zé Bar, Zambujal"};
        QTest::newRow("towns") << "Option_localidade" << QStringList{"amares", "Braga", "Évora", "Zambujal"};
    }

    void trendListsInTheOrderOfNames()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, listed);
        // Uses its own folder with only four rows, so the lists hold just these names.
        WorkingFolder folder;
        MessageRecorder messages;
        AppContext context{messages, folder.path()};
        {
            Database dados(DatabaseFile::Dados, folder.path());
            int n = 0;
            // Rows are inserted out of order, and with names whose case and accents would misplace
            // them under a plain code-point sort.
            for (const auto &[nome, localidade] :
                 {std::pair{"Zé Bar", "Zambujal"}, std::pair{"Bar Central", "Braga"}, std::pair{"adega Nova", "amares"},
                  std::pair{"Évora Café", "Évora"}}) {
                // Days 2026-03-01 to 2026-03-04, each read the same day, with serials A000001 to
                // A000004.
                const QDate day(2026, 3, ++n);
                Fixture::add(dados, QStringLiteral("A00000%1").arg(n), QString::fromUtf8(nome),
                             QString::fromUtf8(localidade), day, 1000, 50, day);
            }
        }
        auto *form = new Form_evolucao(context, nullptr);
        form->findChild<QRadioButton *>(option)->click();
        auto *choice = form->findChild<QComboBox *>(QStringLiteral("Combo_escolha"));
        QStringList texts;
        for (int i = 0; i < choice->count(); ++i)
            texts << choice->itemText(i);
        QCOMPARE(texts, listed);
        delete form;
    }

    // brisvana-report chart draws a client's trend to a PNG.
    void commandLine()
    {
        Fixture f;
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("trend.png"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tool runs without whatever platform setting the test runner's environment carries.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(BRISVANA_REPORT_TOOL),
                {QStringLiteral("--folder"), f.folder.path(), QStringLiteral("chart"), QStringLiteral("--client"),
                 kCafe, QStringLiteral("--locality"), kBraga, QStringLiteral("--from"), QStringLiteral("2024-01-01"),
                 QStringLiteral("--to"), QStringLiteral("2025-12-31"), QStringLiteral("--output"), png});
        // Allows the tool up to two minutes; a timeout fails the test, and a non-zero exit prints
        // the tool's standard error.
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const QImage image(png);
        QCOMPARE(image.size(), kSavedChartSize);
        const QSet<QRgb> colours = coloursOf(image);
        QVERIFY(colours.size() > 10);
        // The trend's takings and income colours must both be drawn, so both series reached the
        // PNG.
        QVERIFY(holds(colours, trend_chart::kTakingsColour));
        QVERIFY(holds(colours, trend_chart::kIncomeColour));
    }
};

// QTEST_MAIN supplies main and runs every slot. The moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestCharts)
#include "tst_charts.moc"
