// The program's start-up as main() makes it, on the working folder given,
// to the main window on screen (startup_probe.h).
//   bench_startup_program FOLDER

#include "startup_probe.h"

#include "context/app_context.h"
#include "link/qt_serial_port.h"
#include "platform/message_service.h"
#include "platform/widget_file_chooser.h"
#include "platform/widget_print_service.h"
#include "shell/form_inicio.h"
#include "shell/start_folder.h"
#include "store/folder_lock.h"

#include <QApplication>

using namespace brisvana;

namespace {

// Answers every message box with OK, as a user in a hurry would.
class AnsweringMessages final : public MessageService {
public:
    MessageAnswer show(const Message &) override { return MessageAnswer::Ok; }
    void beep() override { }
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    bench::AnsweringTerminal terminal;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    AnsweringMessages messages;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QtSerialPort port;
    WidgetPrintService printing;
    WidgetFileChooser files;
    if (holdsLegacyFiles(folder))
        return 2;
    AppContext context(messages, folder, printing);
    context.files = &files;
    const std::unique_ptr<FolderLock> folderHeld = holdWorkingFolder(folder, messages);
    if (!folderHeld)
        return 1;
    Form_inicio window(context, port);
    window.load();
    window.showAfterStartup();
    return bench::reportWhenShown(window);
}
