/*
 * Writes a window's result to a file the user picks. exportResult first reads the table from the
 * source, then asks the context's file chooser for a path and hands the table, the path, the run's
 * language and the printed pages to exportTable. A failure in reading or writing is shown through
 * the context and makes it return false. addExportAction builds the Ctrl+E action that calls
 * exportResult, on the window and, when one is given, in the grid's context menu.
 */
#include "reports/export_action.h"

#include "context/app_context.h"
#include "platform/file_chooser.h"
#include "platform/message_service.h"
#include "reports/export_error.h"
#include "store/database_error.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>

namespace brisvana {

// The title as a file name: days keep their parts with "-", and nothing is
// left that a file system refuses ("Receitas: 01/03/2026" becomes
// "Receitas 01-03-2026").
QString fileNameOf(const QString &title)
{
    QString name;
    for (const QChar ch : title) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\'))
            name += QLatin1Char('-');
        else if (QStringLiteral(":*?\"<>|").contains(ch) || ch.category() == QChar::Other_Control)
            name += QLatin1Char(' ');
        else
            name += ch;
    }
    // Collapses the runs of spaces left by replaced characters and trims the ends: "Receitas: x"
    // gives "Receitas  x" and then "Receitas x".
    name = name.simplified();
    // A title made only of refused characters or spaces ends up empty, so a fixed name is
    // suggested instead.
    return name.isEmpty() ? QStringLiteral("brisvana") : name;
}

QString exportActionText()
{
    return QCoreApplication::translate("Export", "Exportar…");
}

bool exportResult(AppContext &context, const ExportSource &source)
{
    // With no file chooser no dialog can be shown, so nothing is read or written.
    if (!context.files)
        return false;
    // A window may read its result from a database file: one that cannot be
    // read is told before any dialog comes up.
    ResultTable table;
    try {
        table = source.table();
    } catch (const DatabaseError &e) {
        context.tellDatabaseFailure(e);
        return false;
    }
    SaveFileRequest request;
    request.caption = QCoreApplication::translate("Export", "Exportar");
    // The suggestion always ends in .pdf; the user may type another extension, which chooses the
    // format.
    request.suggestedName = fileNameOf(table.title) + QStringLiteral(".pdf");
    request.filters = QStringList{QCoreApplication::translate("Export", "Documento PDF (*.pdf)"),
                                  QCoreApplication::translate("Export", "Texto CSV (*.csv)"),
                                  QCoreApplication::translate("Export", "Folha de cálculo XLSX (*.xlsx)")};
    const QString path = context.files->saveFileName(request);
    // An empty path means the dialog was cancelled: nothing is told to the user.
    if (path.isEmpty())
        return false;
    try {
        // Writing can fail in the file or, for a source that reads the database, in the database;
        // each is told in its own way.
        exportTable(table, path, context.state.idioma, source.printed);
        return true;
    } catch (const ExportError &e) {
        context.messages.inform(errorTitle(), e.userText(), MessageIcon::Error);
    } catch (const DatabaseError &e) {
        context.tellDatabaseFailure(e);
    }
    return false;
}

QAction *addExportAction(QWidget *window, QWidget *grid, AppContext &context, ExportSource source)
{
    // The window owns the action, so it lives as long as the window.
    auto *action = new QAction(exportActionText(), window);
    action->setObjectName(QStringLiteral("mnu_exportar"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // The shortcut works while the window is active, including when the grid has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    if (grid) {
        // The grid's right-click menu then lists its actions, this one among them.
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        grid->addAction(action);
    }
    QObject::connect(action, &QAction::triggered, window,
                     [&context, source = std::move(source)] { exportResult(context, source); });
    return action;
}

} // namespace brisvana
