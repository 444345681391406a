#include "queries/chart/chart_drawing.h"

#include "platform/whole_file.h"
#include "reports/export_error.h"
#include "store/money.h"

#include <QBarLegendMarker>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace brisvana {

namespace {

QColor colourOf(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The widest of the category texts in the axis' font.
qreal widestLabel(const QCategoryAxis *axis, const QStringList &categories)
{
    const QFontMetricsF metrics(axis->labelsFont());
    qreal widest = 0;
    for (const QString &category : categories)
        widest = std::max(widest, metrics.horizontalAdvance(category));
    return widest;
}

// Labels every STEP-th category of AXIS; each stands whole in the width the
// axis gives a label when PLOTWIDTH is shared among them.
void labelCategories(QCategoryAxis *axis, const QStringList &categories, qreal plotWidth)
{
    // One label every 1, 2, 3, 6, 12, 24... categories, so that months are
    // labelled on quarters or years, as many as stay whole and readable.
    const qsizetype count = categories.size();
    const qreal room = widestLabel(axis, categories) + 24; // the axis pads each label
    const auto fits = [&](qsizetype step) {
        const qsizetype labels = (count + step - 1) / step;
        return labels <= 12 && double(labels + 1) * room <= plotWidth;
    };
    qsizetype step = 1;
    for (qsizetype next : {2, 3, 6, 12}) {
        if (fits(step))
            break;
        step = next;
    }
    while (!fits(step) && step < count)
        step *= 2;
    if (axis->property("step").toLongLong() == step && axis->count() > 0)
        return;
    axis->setProperty("step", qlonglong(step));
    for (const QString &label : axis->categoriesLabels())
        axis->remove(label);
    // The first category starts where the axis does, before the label on it.
    axis->setStartValue(-0.5);
    for (qsizetype i = 0; i < count; i += step)
        axis->append(categories[i], double(i));
}

// The axis of categories: every category has its place, but only as many
// labels as stay whole are written (a year of days, ten years of months).
QCategoryAxis *categoryAxis(const QStringList &categories)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    labelCategories(axis, categories, kSavedChartSize.width() * 0.85);
    axis->setRange(-0.5, double(std::max<qsizetype>(categories.size(), 1)) - 0.5);
    axis->setGridLineVisible(false);
    return axis;
}

// The axis of euros, from 0 to a round number above the highest amount.
QValueAxis *valueAxis(const ChartData &data)
{
    qint64 highest = 0;
    std::vector<qint64> stacked(size_t(data.categories.size()), 0);
    for (const ChartSeries &s : data.series) {
        for (qsizetype i = 0; i < s.cents.size() && i < qsizetype(stacked.size()); ++i) {
            if (s.kind == ChartSeries::Kind::Bars)
                stacked[size_t(i)] += s.cents[i];
            highest = std::max(highest, s.kind == ChartSeries::Kind::Bars ? stacked[size_t(i)] : s.cents[i]);
        }
    }
    auto *axis = new QValueAxis;
    axis->setTitleText(data.valueTitle);
    axis->setRange(0, std::max(1.0, Money(highest).euros()));
    axis->applyNiceNumbers();
    // Whole euros once the amounts reach them; cents for small ones.
    axis->setLabelFormat(axis->max() >= 10 ? QStringLiteral("%.0f €") : QStringLiteral("%.2f €"));
    return axis;
}

QStackedBarSeries *barSeries(const ChartData &data)
{
    QStackedBarSeries *bars = nullptr;
    for (const ChartSeries &s : data.series) {
        if (s.kind != ChartSeries::Kind::Bars)
            continue;
        if (!bars) {
            bars = new QStackedBarSeries;
            bars->setBarWidth(0.8);
        }
        auto *set = new QBarSet(s.name);
        set->setColor(colourOf(s.colour));
        set->setPen(Qt::NoPen); // a category without takings shows nothing
        for (qint64 cents : s.cents)
            set->append(Money(cents).euros());
        bars->append(set);
    }
    return bars;
}

QLineSeries *lineSeries(const ChartSeries &s)
{
    auto *line = new QLineSeries;
    line->setName(s.name);
    QPen pen(colourOf(s.colour));
    pen.setWidthF(s.dashed ? 2.0 : 3.0);
    pen.setStyle(s.dashed ? Qt::DashLine : Qt::SolidLine);
    line->setPen(pen);
    for (qsizetype i = 0; i < s.cents.size(); ++i)
        line->append(double(i), Money(s.cents[i]).euros());
    return line;
}

// Paints CHART at SIZE on PAINTER's device, scaled to TARGET.
void paintChart(QChart *chart, QPainter &painter, const QRectF &target)
{
    QGraphicsScene scene;
    layOutChart(chart, scene, QSizeF(kSavedChartSize));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, target, QRectF(QPointF(0, 0), QSizeF(kSavedChartSize)));
    scene.removeItem(chart);
}

QByteArray pngBytes(QChart *chart)
{
    QImage image(kSavedChartSize, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintChart(chart, painter, QRectF(image.rect()));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pdfBytes(QChart *chart, const QString &title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Brisvana"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setResolution(300);
        QPainter painter(&pdf);
        // The chart keeps its proportions, centred on the page.
        const QRectF page(QPointF(0, 0), QSizeF(pdf.width(), pdf.height()));
        QSizeF size = QSizeF(kSavedChartSize).scaled(page.size(), Qt::KeepAspectRatio);
        const QRectF target(page.center() - QPointF(size.width() / 2, size.height() / 2), size);
        paintChart(chart, painter, target);
    }
    return bytes;
}

} // namespace

void layOutChart(QChart *chart, QGraphicsScene &scene, const QSizeF &size)
{
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    // The legend and the axes take their sizes from what the series told
    // them by posted events: those come first, then the layout; a second
    // round settles what the first one changed.
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::sendPostedEvents();
        chart->layout()->activate();
    }
    QCoreApplication::sendPostedEvents();
}

QChart *makeChart(const ChartData &data, const QLocale &locale)
{
    auto *chart = new QChart;
    chart->setLocale(locale);
    chart->setLocalizeNumbers(true);
    chart->setTitle(data.title);
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // A line's marker is a stroke of its pen: dashed for the year before.
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    chart->setBackgroundBrush(Qt::white);

    QCategoryAxis *x = categoryAxis(data.categories);
    QValueAxis *y = valueAxis(data);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // The labels follow the width the plot gets (a window can be narrow).
    // The first and the last, centred on the first and the last category,
    // need half their width beside the plot, or the axis leaves them out.
    QObject::connect(chart, &QChart::plotAreaChanged, x, [x, categories = data.categories](const QRectF &area) {
        labelCategories(x, categories, area.width());
    });
    const int halfLabel = int(std::ceil(widestLabel(x, data.categories) / 2)) + 4;
    QMargins margins = chart->margins();
    margins.setLeft(std::max(margins.left(), halfLabel));
    margins.setRight(std::max(margins.right(), halfLabel));
    chart->setMargins(margins);
    if (QStackedBarSeries *bars = barSeries(data)) {
        chart->addSeries(bars);
        bars->attachAxis(x);
        bars->attachAxis(y);
        // A bar's box in the legend is filled with its colour.
        for (QLegendMarker *marker : chart->legend()->markers(bars)) {
            if (auto *barMarker = qobject_cast<QBarLegendMarker *>(marker)) {
                const QColor colour = barMarker->barset()->color();
                marker->setShape(QLegend::MarkerShapeRectangle);
                marker->setBrush(colour);
                marker->setPen(QPen(colour));
            }
        }
    }
    for (const ChartSeries &s : data.series) {
        if (s.kind != ChartSeries::Kind::Line)
            continue;
        QLineSeries *line = lineSeries(s);
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    return chart;
}

bool isChartFileName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("png") || suffix == QLatin1String("pdf");
}

void saveChart(const ChartData &data, const QString &path, const QLocale &locale)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (!isChartFileName(path))
        throw ExportError(ExportError::Kind::UnknownChartType, path, QFileInfo(path).suffix());
    QChart *chart = makeChart(data, locale);
    const QByteArray bytes = suffix == QLatin1String("png") ? pngBytes(chart) : pdfBytes(chart, data.title);
    delete chart;
    QString reason;
    if (!writeWholeFile(path, bytes, &reason))
        throw ExportError(ExportError::Kind::WriteFailed, path, reason);
}

} // namespace brisvana
