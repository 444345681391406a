#pragma once

#include "link/receiver.h"

namespace brisvana {

class AppContext;
class SerialPort;

// The line to the reader terminal for a whole run: its serial port and the
// receiver that handles every event of it.
struct TerminalLink {
    TerminalLink(SerialPort &port, AppContext &context);

    SerialPort &port;
    Receiver receiver;
};

} // namespace brisvana
