#pragma once

#include "platform/file_chooser.h"

#include <QList>
#include <QString>

namespace brisvana::test {

// Stands in for the save dialogs: notes every request and answers each with
// the path the test set (empty: the dialog was cancelled).
class FileChooserRecorder final : public FileChooser {
public:
    explicit FileChooserRecorder(QString answer = {})
        : path(std::move(answer))
    {
    }

    QString saveFileName(const SaveFileRequest &request) override
    {
        requests.append(request);
        return path;
    }

    QString path;
    QList<SaveFileRequest> requests;
};

} // namespace brisvana::test
