/*
 * Runs a local event loop until the given timer fires once, so window and serial events are still
 * handled.
 */
#include "link/espera.h"

#include <QEventLoop>
#include <QTimer>

namespace brisvana {

void espera(QTimer &timerSleep, int milliseconds)
{
    QEventLoop loop;
    QObject::connect(&timerSleep, &QTimer::timeout, &loop, &QEventLoop::quit);
    timerSleep.setSingleShot(true);
    timerSleep.start(milliseconds);
    loop.exec();
}

} // namespace brisvana
