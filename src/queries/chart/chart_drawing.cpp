#include "queries/chart/chart_drawing.h"

#include "platform/whole_file.h"
#include "reports/export_error.h"

#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

// The axis of categories: every category has its place, but only as many
// labels as stay readable are written (a year of days, ten years of months).
QCategoryAxis *categoryAxis(const QStringList &categories)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // At most a dozen labels, standing upright: one every 1, 2, 3, 6, 12...
    // categories, so that months are labelled on quarters or years.
    const qsizetype count = categories.size();
    qsizetype step = 1;
    for (qsizetype next : {2, 3, 6, 12}) {
        if (count <= step * 12)
            break;
        step = next;
    }
    while (count > step * 12)
        step *= 2;
    for (qsizetype i = 0; i < count; i += step)
        axis->append(categories[i], double(i));
    axis->setRange(-0.5, double(std::max<qsizetype>(count, 1)) - 0.5);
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
    axis->setRange(0, std::max(1.0, double(highest) / 100.0));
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
            set->append(double(cents) / 100.0);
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
        line->append(double(i), double(s.cents[i]) / 100.0);
    return line;
}

// Paints CHART at SIZE on PAINTER's device, scaled to TARGET.
void paintChart(QChart *chart, QPainter &painter, const QRectF &target)
{
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(kSavedChartSize)));
    // The chart lays its axes and series out when the layout is activated.
    chart->layout()->activate();
    QCoreApplication::sendPostedEvents();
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
    if (QStackedBarSeries *bars = barSeries(data)) {
        chart->addSeries(bars);
        bars->attachAxis(x);
        bars->attachAxis(y);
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
        throw ExportError(ExportError::Kind::UnknownType, path, QFileInfo(path).suffix());
    QChart *chart = makeChart(data, locale);
    const QByteArray bytes = suffix == QLatin1String("png") ? pngBytes(chart) : pdfBytes(chart, data.title);
    delete chart;
    QString reason;
    if (!writeWholeFile(path, bytes, &reason))
        throw ExportError(ExportError::Kind::WriteFailed, path, reason);
}

QString chartFileMessage(const ExportError &error)
{
    if (error.kind() == ExportError::Kind::UnknownType)
        return QCoreApplication::translate("Chart", "O ficheiro %1 não tem um tipo conhecido.\n"
                                                    "Escolha um nome terminado em .png ou .pdf.")
            .arg(QDir::toNativeSeparators(error.path()));
    return error.message();
}

} // namespace brisvana
