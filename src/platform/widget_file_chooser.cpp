/*
 * Asks the user for a file name to save to through a QFileDialog and remembers the folder of the
 * last file chosen between calls. The first call, or one whose remembered folder has gone, starts
 * in the documents folder, or else in the home folder. Each name filter's suffix becomes the
 * dialog's default suffix: the first filter's at the start, then that of whichever filter the user
 * picks.
 */
#include "platform/widget_file_chooser.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace brisvana {

namespace {

// "PDF (*.pdf)" -> "pdf".
QString suffixOfFilter(const QString &filter)
{
    // Only the first "*.word" pattern counts, so "Images (*.png *.jpg)" gives "png", and a filter
    // without one, such as "All (*)", gives an empty suffix.
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.(\w+))"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QString WidgetFileChooser::saveFileName(const SaveFileRequest &request)
{
    if (m_lastFolder.isEmpty())
        m_lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (m_lastFolder.isEmpty() || !QDir(m_lastFolder).exists())
        m_lastFolder = QDir::homePath();

    QFileDialog dialog(QApplication::activeWindow(), request.caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(request.filters);
    dialog.setDirectory(m_lastFolder);
    dialog.selectFile(QFileInfo(request.suggestedName).fileName());
    if (!request.filters.isEmpty())
        dialog.setDefaultSuffix(suffixOfFilter(request.filters.first()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &filter) { dialog.setDefaultSuffix(suffixOfFilter(filter)); });
    // A cancelled dialog returns an empty name and leaves the remembered folder as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString chosen = dialog.selectedFiles().first();
    m_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

} // namespace brisvana
