#include "context/app_context.h"
#include "link/qt_serial_port.h"
#include "platform/widget_file_chooser.h"
#include "platform/widget_message_service.h"
#include "platform/widget_print_service.h"
#include "shell/form_inicio.h"
#include "shell/start_folder.h"
#include "store/folder_lock.h"
#include "store/legacy/legacy_file.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <optional>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brisvana Remote"));
    // The main window decides when the program ends, after its goodbye to the terminal.
    QApplication::setQuitOnLastWindowClosed(false);

    brisvana::WidgetMessageService messages;
    const brisvana::StartFolder start = brisvana::startFolderOf(QCoreApplication::arguments(), QDir::currentPath());
    if (!start.error.isEmpty()) {
        std::fprintf(stderr, "brisvana: %s\nusage: brisvana [--pasta DIR | --folder DIR | --desktop]\n",
                     qPrintable(start.error));
        return 2;
    }
    brisvana::QtSerialPort port;
    brisvana::WidgetPrintService printing;
    brisvana::WidgetFileChooser files;
    // The earlier program's folder, with its Access files, is offered to be
    // imported into a new working folder, where the run then works.
    QString folder = start.folder;
    if (brisvana::holdsLegacyFiles(folder)) {
        brisvana::AppContext asking(messages, folder, printing);
        const auto from = brisvana::legacy::jetFolder(folder);
        const std::optional<QString> imported =
            brisvana::offerLegacyImport(asking, *from, brisvana::legacyImportFolder(folder));
        if (!imported)
            return 0;
        folder = *imported;
    }
    // The working folder holds the database files and the report templates.
    // The context puts the run's language in place, Qt's own texts too.
    brisvana::AppContext context(messages, folder, printing);
    context.files = &files;
    // Started from the desktop, the program works in the user's data folder
    // and offers to make it on the first start.
    if (start.desktop && !brisvana::offerWorkingFolder(context))
        return 0;
    // One program at a time in a working folder, for the whole run.
    const std::unique_ptr<brisvana::FolderLock> folderHeld = brisvana::holdWorkingFolder(folder, messages);
    if (!folderHeld)
        return 1;

    brisvana::Form_inicio mainWindow(context, port);
    QObject::connect(&mainWindow, &brisvana::Form_inicio::programEnded, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    mainWindow.load();
    mainWindow.showAfterStartup();
    return app.exec();
}
