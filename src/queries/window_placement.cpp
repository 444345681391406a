#include "queries/window_placement.h"

#include <QScreen>
#include <QWidget>

namespace brisvana {

namespace {

// The frame the window manager put around WINDOW: zero while it has none
// (not shown yet, or the manager has not told yet).
QMargins frameOf(const QWidget *window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace

void centreOnOwner(QWidget *window)
{
    const QWidget *owner = window->parentWidget();
    if (!owner)
        return;
    // A window placed as it comes up may not have its frame yet; the owner,
    // framed by the same window manager, has one of the same size.
    QMargins frame = frameOf(window);
    if (frame.isNull())
        frame = frameOf(owner);
    const QSize outer = window->size().grownBy(frame);
    QPoint corner = owner->frameGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
    if (const QScreen *screen = owner->screen()) {
        // The whole frame, title bar first, stays on the screen.
        const QRect available = screen->availableGeometry();
        corner.setX(
            qBound(available.left(), corner.x(), qMax(available.left(), available.right() + 1 - outer.width())));
        corner.setY(
            qBound(available.top(), corner.y(), qMax(available.top(), available.bottom() + 1 - outer.height())));
    }
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
}

} // namespace brisvana
