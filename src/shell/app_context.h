#pragma once

#include "link/receiver.h"
#include "shell/program_state.h"

#include <QString>

namespace brisvana {

class MessageService;
class SerialPort;

// What every window of a run shares: the program-wide variables, the message
// service, the terminal's serial port with its receiver, and the working
// folder where the database files and report templates are.
class AppContext {
public:
    AppContext(MessageService &messages, SerialPort &port, QString workingFolder);

    ProgramState state;
    MessageService &messages;
    SerialPort &port;
    const QString workingFolder;
    Receiver receiver;
};

} // namespace brisvana
