#pragma once

#include <QList>

class QAbstractButton;
class QMenuBar;
class QWidget;

namespace brisvana {

// Keys that reach what the mouse reaches, for windows used without one.

// Escape anywhere in BUTTON's window presses BUTTON, so it does exactly what
// pressing the button does.
void pressOnEscape(QAbstractButton *button);

// Escape closes WINDOW as its close box does: for windows with no button of
// their own to go back.
void closeOnEscape(QWidget *window);

// Enter and Return press BUTTON while it has the focus, as Space does; tool
// buttons only take Space by themselves.
void pressOnEnter(QAbstractButton *button);

// Tab goes from each of WIDGETS to the next, in the order given.
void setTabChain(const QList<QWidget *> &widgets);

// F10 in BAR's window opens BAR's first menu, as on the Linux desktops; Qt
// has no key of its own there to reach a menu bar.
void openOnF10(QMenuBar *bar);

} // namespace brisvana
