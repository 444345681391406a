#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace brisvana {

class AppContext;
class FolderLock;
class MessageService;
namespace legacy {
class LegacyFolder;
}

// Where a run of the program works, from its command line: the current
// folder; the folder of --pasta DIR or --folder DIR; or, with --desktop (as
// the desktop entry starts it), the user's data folder.
struct StartFolder {
    QString folder;
    bool desktop = false; // the user's data folder, which may need making
    QString error;        // a command line the program does not take
};
StartFolder startFolderOf(const QStringList &arguments, const QString &currentFolder);

// The user's data folder of the program, by the XDG rules:
// $XDG_DATA_HOME/brisvana, by default ~/.local/share/brisvana.
QString userDataFolder();

// A data folder without databases is offered to be made a working folder
// (the three files and the report templates). The run's context has the
// run's language in place, Qt's own texts (the box's Yes and No) too, before
// anything is asked. True when the context's working folder holds the
// databases now, or held some already (the start-up tells what is wrong
// with them); false when the user declined or they could not be made (told).
bool offerWorkingFolder(AppContext &context);

// Whether FOLDER holds the earlier program's Access files under the names
// of the database files: that program's own folder, which this program
// cannot work in.
bool holdsLegacyFiles(const QString &folder);

// The new working folder the earlier program's files of FOLDER are
// offered to go into: the user's data folder, or a folder within FOLDER
// when that is the data folder itself.
QString legacyImportFolder(const QString &folder);

// Tells the user that the context's working folder holds the earlier
// program's files and offers to import them, FROM, into TARGET, which must
// hold no database yet. The folder the run works in then: TARGET once the
// import is made; none when the user declined or it failed (told, with
// TARGET left as it was).
std::optional<QString> offerLegacyImport(AppContext &context, legacy::LegacyFolder &from, const QString &target);

// Holds FOLDER for this run of the program, so that no other program works
// there meanwhile. When another one holds it already, tells the user which
// one and gives null: the program must not go on.
std::unique_ptr<FolderLock> holdWorkingFolder(const QString &folder, MessageService &messages);

} // namespace brisvana
