#pragma once

#include "platform/result_table.h"
#include "reports/table_export.h"

#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace brisvana {

class AppContext;

// What a window exports: its result as shown and, for a window that prints
// it, its printed pages.
struct ExportSource {
    std::function<ResultTable()> table;
    PrintedPages printed; // empty, or giving no pages: a PDF lays the table out
};

// Asks for a file (PDF, CSV or XLSX, by the name's extension) and writes
// SOURCE's result to it. A file that cannot be written, a name of another
// type and a database that cannot be read are told to the user, and
// nothing changes. True when the file was written.
bool exportResult(AppContext &context, const ExportSource &source);

// "Exportar…" (Ctrl+E) of WINDOW: in its window and in the context menu of
// GRID, the control that shows the result. The action's object name is
// mnu_exportar.
QAction *addExportAction(QWidget *window, QWidget *grid, AppContext &context, ExportSource source);

// TITLE as the name a save dialog suggests: days keep their parts with
// "-", and nothing is left that a file system refuses.
QString fileNameOf(const QString &title);

// The action's caption, in the run's language.
QString exportActionText();

} // namespace brisvana
