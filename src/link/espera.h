#pragma once

class QTimer;

namespace brisvana {

// Waits until at least MILLISECONDS have passed, handling window and serial
// events meanwhile: TIMERSLEEP is set to MILLISECONDS and started, and the
// wait ends when it has fired once. The wait is bounded by the timer.
void espera(QTimer &timerSleep, int milliseconds);

} // namespace brisvana
