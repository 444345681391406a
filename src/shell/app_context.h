#pragma once

#include "link/receiver.h"
#include "shell/program_state.h"

#include <QString>

#include <exception>

namespace brisvana {

class MessageService;
class PrintService;
class SerialPort;

// What every window of a run shares: the program-wide variables, the message
// service, the terminal's serial port with its receiver, the working
// folder where the database files and report templates are, and the print
// service.
class AppContext {
public:
    // A run without a print service: every print is a failure, as on a
    // system without a printer.
    AppContext(MessageService &messages, SerialPort &port, QString workingFolder);
    AppContext(MessageService &messages, SerialPort &port, QString workingFolder, PrintService &printing);

    // Tells the user that a database file could not be used (the message
    // names the file and the folder), in the run's language.
    void tellDatabaseFailure(const std::exception &error);

    ProgramState state;
    MessageService &messages;
    SerialPort &port;
    const QString workingFolder;
    Receiver receiver;
    PrintService &printing;
};

} // namespace brisvana
