#include "context/app_context.h"
#include "link/qt_serial_port.h"
#include "platform/widget_message_service.h"
#include "platform/widget_file_chooser.h"
#include "platform/widget_print_service.h"
#include "shell/form_inicio.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brisvana Remote"));
    // The main window decides when the program ends, after its goodbye to the terminal.
    QApplication::setQuitOnLastWindowClosed(false);

    brisvana::WidgetMessageService messages;
    brisvana::QtSerialPort port;
    brisvana::WidgetPrintService printing;
    brisvana::WidgetFileChooser files;
    // The working folder is the current folder: the database files and the
    // report templates are there.
    brisvana::AppContext context(messages, QDir::currentPath(), printing);
    context.files = &files;

    brisvana::Form_inicio mainWindow(context, port);
    QObject::connect(&mainWindow, &brisvana::Form_inicio::programEnded, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    mainWindow.load();
    mainWindow.showAfterStartup();
    return app.exec();
}
