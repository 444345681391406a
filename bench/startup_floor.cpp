// The floor of the start-up: a bare Qt window, started as the program is
// and shown at the same size (startup_probe.h).
//   bench_startup_floor

#include "startup_probe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    brisvana::bench::AnsweringTerminal terminal;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    window.show();
    return brisvana::bench::reportWhenShown(window);
}
