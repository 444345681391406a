#pragma once

#include <QString>
#include <QWidget>

namespace brisvana {

class AppContext;

// Opens a query's window from the main window's query menu; OWNER is the
// main window, which the query's windows belong to.
using QueryWindowOpener = void (*)(AppContext &context, QWidget *owner);

// The opener the folder of the card named CARD registers (its
// card_window.cpp); nullptr for a card without a window.
QueryWindowOpener queryWindowOpener(const QString &card);

// The window of type W of OWNER that is shown; nullptr when none is. For
// a query that keeps one window at a time: a window closed and awaiting
// its deletion does not count.
template <class W>
W *shownWindowOf(QWidget *owner)
{
    for (W *window : owner->findChildren<W *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (window->isVisible())
            return window;
    }
    return nullptr;
}

// Brings WINDOW to the front, with the keyboard.
inline void bringToFront(QWidget *window)
{
    window->raise();
    window->activateWindow();
}

} // namespace brisvana
