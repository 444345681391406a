#include "platform/pictograms.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace brisvana {

namespace {

constexpr int kSize = 96;

QPixmap canvas()
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon transferPictogram()
{
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // The reader terminal: a box with a display and a key socket.
    p.setPen(QPen(QColor(40, 60, 90), 2));
    p.setBrush(QColor(210, 220, 235));
    p.drawRoundedRect(QRectF(8, 44, 80, 44), 6, 6);
    p.setBrush(QColor(60, 120, 80));
    p.drawRect(QRectF(16, 52, 34, 14));
    p.setBrush(QColor(90, 90, 100));
    p.drawEllipse(QPointF(70, 66), 9, 9);

    // The memory key: a button-shaped disc on a fob, above the socket.
    p.setBrush(QColor(180, 185, 195));
    p.drawEllipse(QPointF(70, 20), 12, 12);
    p.setBrush(QColor(230, 232, 236));
    p.drawEllipse(QPointF(70, 20), 7, 7);

    // The arrow from the key into the terminal.
    p.setPen(QPen(QColor(200, 80, 30), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(70, 35), QPointF(70, 50));
    QPainterPath head;
    head.moveTo(62, 46);
    head.lineTo(78, 46);
    head.lineTo(70, 56);
    head.closeSubpath();
    p.fillPath(head, QColor(200, 80, 30));
    return QIcon(pixmap);
}

QIcon queriesPictogram()
{
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // A bar chart.
    p.setPen(QPen(QColor(40, 60, 90), 2));
    p.drawLine(QPointF(10, 86), QPointF(86, 86));
    p.drawLine(QPointF(10, 86), QPointF(10, 10));
    const QColor bars[] = {QColor(70, 130, 190), QColor(90, 160, 90), QColor(220, 160, 50), QColor(190, 80, 70)};
    const int heights[] = {30, 52, 40, 64};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(bars[i]);
        p.drawRect(QRectF(18 + i * 17, 86 - heights[i], 12, heights[i]));
    }

    // A magnifying glass over it.
    p.setPen(QPen(QColor(50, 50, 60), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(62, 50), QPointF(84, 72));
    p.setPen(QPen(QColor(50, 50, 60), 4));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(50, 38), 17, 17);
    return QIcon(pixmap);
}

} // namespace brisvana
