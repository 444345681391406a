/*
 * Runs the short exchanges with the terminal: the presence check, the port test and the goodbye,
 * each opening the port for its exchange and closing it after. The presence loop ends early only
 * when terminal_presente turns true during espera().
 */
#include "link/terminal_presence.h"

#include "context/link_state.h"
#include "link/espera.h"
#include "link/serial_port.h"

#include <QCoreApplication>

namespace brisvana {

namespace {
constexpr int kPresenceTries = 11;
constexpr int kPresenceWaitMs = 10;
} // namespace

int runPresenceCheck(SerialPort &port, LinkState &state, QTimer &timerSleep)
{
    // Set before opening, so even the first answer is taken as a presence answer.
    port.setRThreshold(1);
    if (!port.isOpen())
        port.open();
    int tries = 0;
    while (!state.terminal_presente && tries < kPresenceTries) {
        port.output("&");
        ++tries;
        espera(timerSleep, kPresenceWaitMs);
    }
    if (port.isOpen())
        port.close();
    // Below 11 only when the S was seen before the tries ran out.
    return tries;
}

void selectPort(SerialPort &port, int number)
{
    if (port.isOpen())
        port.close();
    port.setCommPort(number);
    port.open();
    port.close();
}

void sayGoodbye(SerialPort &port) noexcept
{
    try {
        if (!port.isOpen())
            port.open();
        if (port.isOpen()) {
            port.output("RRRR");
            port.close();
        }
    } catch (...) {
        // The program ends all the same.
    }
}

QString portUnavailableText(int number)
{
    return QCoreApplication::translate("TerminalPresence",
                                       "A porta %1 não existe ou está a ser utilizada! Selecione outra porta.")
        .arg(number);
}

} // namespace brisvana
