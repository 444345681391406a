#pragma once

#include <QString>

class QTimer;

namespace brisvana {

class SerialPort;
struct LinkState;

// Asks the terminal whether it is there: "&" up to 11 times, 10 ms apart,
// until the receiver has seen its "S". Opens the port for the asking and
// closes it after. Returns how many "&" were sent. Throws PortError when the
// port cannot be opened.
int runPresenceCheck(SerialPort &port, LinkState &state, QTimer &timerSleep);

// Moves the port to NUMBER and tests it by opening and closing it. The port
// number stays at NUMBER even when the test fails. Throws PortError.
void selectPort(SerialPort &port, int number);

// Tells the terminal that the program ends ("RRRR"). Does nothing when the
// port cannot be opened.
void sayGoodbye(SerialPort &port) noexcept;

// "A porta N não existe ou está a ser utilizada! Selecione outra porta." for
// port NUMBER, in the run's language.
QString portUnavailableText(int number);

} // namespace brisvana
