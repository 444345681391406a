#pragma once

#include <QString>
#include <QStringList>

namespace brisvana {

// What a save dialog asks: its caption, the name it suggests (a file name,
// or a path) and the kinds of file offered, as "PDF (*.pdf)".
struct SaveFileRequest {
    QString caption;
    QString suggestedName;
    QStringList filters;
};

// Every file dialog of the program goes through this one service. The
// program uses the widget implementation; tests put a recorder in its
// place, so that no test ever waits on a modal dialog.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The file the user chose to write; empty when the dialog was cancelled.
    virtual QString saveFileName(const SaveFileRequest &request) = 0;
};

} // namespace brisvana
