#pragma once

#include "context/language.h"
#include "context/program_state.h"
#include "store/database_file.h"

#include <QLocale>
#include <QString>

#include <exception>
#include <functional>

namespace brisvana {

class Database;
class FileChooser;
class MessageService;
class PrintService;

// What every window of a run shares: the program-wide variables, the message
// service, the working folder where the database files and report templates
// are, and the print service. A run starts in Portuguese.
class AppContext {
public:
    // A run without a print service: every print is a failure, as on a
    // system without a printer.
    AppContext(MessageService &messages, QString workingFolder);
    AppContext(MessageService &messages, QString workingFolder, PrintService &printing);

    // Makes IDIOMA (an index of languages(): 0 Portuguese, 1 English) the
    // language of the run: state.idioma, the program's texts and those of
    // Qt's own dialogs. Windows already loaded keep their captions; nothing
    // is stored.
    void setLanguage(int idioma);
    // Month and day names in the run's language.
    QLocale languageLocale() const;

    // Tells the user that a database file could not be used (the message
    // names the file and the folder), in the run's language.
    void tellDatabaseFailure(const std::exception &error);

    // Opens FILE of the working folder, runs WORK on it and closes it. A
    // database that cannot be used, at the opening or in WORK, is told to
    // the user as above and gives false.
    bool withDatabase(DatabaseFile file, const std::function<void(Database &)> &work);
    // Runs WORK, which opens what it needs itself; a database failure is
    // told as above and gives false.
    bool tellingDatabaseFailures(const std::function<void()> &work);

    ProgramState state;
    MessageService &messages;
    const QString workingFolder;
    PrintService &printing;
    // The save dialogs of exports; a run without one exports nothing.
    FileChooser *files = nullptr;

private:
    LanguageTranslators m_translators;
};

} // namespace brisvana
