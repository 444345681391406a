#pragma once

#include "platform/file_chooser.h"

namespace brisvana {

// Save dialogs as QFileDialog windows over the active window. The dialog
// starts in the folder of the last file chosen (the documents folder at
// first) and gives a name without an extension the extension of the kind
// of file chosen in it.
class WidgetFileChooser final : public FileChooser {
public:
    QString saveFileName(const SaveFileRequest &request) override;

private:
    QString m_lastFolder;
};

} // namespace brisvana
