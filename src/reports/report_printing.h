#pragma once

#include <QString>

#include <functional>

namespace brisvana {

class AppContext;
class MessageService;
class PrintService;

// What printing needs of a run: the working folder that holds the templates
// and their tables, the run's language (the language column of the
// templates), the printers, and the message boxes for a failure.
struct ReportServices {
    QString folder;
    int idioma = 0;
    PrintService &printing;
    MessageService &messages;
};

// The services of the run CONTEXT.
ReportServices reportServices(AppContext &context);

// Where a report goes.
enum class ReportDestination {
    Printer, // the default printer, at once
    Preview, // a preview window, from which it can be printed or saved as PDF
};

// What a printing window sets before it runs its report.
struct ReportRequest {
    // The template in the working folder ("actualização.rpt", ...).
    QString templateName;
    // A window that sets no destination prints.
    ReportDestination destination = ReportDestination::Printer;
    // The preview window's title.
    QString previewTitle;
};

// The message of every printing failure, in the run's language, shown with
// an OK button under errorTitle().
QString printerFailureText();

// The sequence every printing window runs: the settings of REQUEST, then the
// run, which reads the template from the working folder, calls PREPARE (when
// given, once the template has been read), reads the template's table, lays
// the report out in the run's language and hands it to the print service,
// then the close, which lets the report go. Returns true when the report
// went out. A printing failure (no printer, a template that is missing,
// unreadable or malformed, a table that cannot be read, a failed render)
// shows printerFailureText() and changes nothing; a DatabaseError thrown by
// PREPARE is passed on.
bool runReport(const ReportServices &services, const ReportRequest &request, const std::function<void()> &prepare = {});

} // namespace brisvana
