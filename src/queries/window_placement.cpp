#include "queries/window_placement.h"

#include <QScreen>
#include <QWidget>

namespace brisvana {

void centreOnOwner(QWidget *window)
{
    const QWidget *owner = window->parentWidget();
    if (!owner)
        return;
    QPoint corner = owner->frameGeometry().center() - window->rect().center();
    if (const QScreen *screen = owner->screen()) {
        const QRect available = screen->availableGeometry();
        corner.setX(qBound(available.left(), corner.x(), qMax(available.left(), available.right() - window->width())));
        corner.setY(qBound(available.top(), corner.y(), qMax(available.top(), available.bottom() - window->height())));
    }
    window->move(corner);
}

} // namespace brisvana
