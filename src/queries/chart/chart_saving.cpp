/*
 * Asks the file chooser for a path, hands it to saveChartFile and turns an ExportError into a
 * message to the user; the bool says whether a file was written.
 */
#include "queries/chart/chart_saving.h"

#include "context/app_context.h"
#include "platform/file_chooser.h"
#include "platform/message_service.h"
#include "queries/chart/chart_view.h"
#include "reports/export_action.h"
#include "reports/export_error.h"

#include <QCoreApplication>

namespace brisvana {

QString saveChartText()
{
    return QCoreApplication::translate("Chart", "Guardar gráfico…");
}

bool saveChartAs(AppContext &context, const ChartData &data)
{
    // Without a file chooser nothing is asked and nothing is written.
    if (!context.files)
        return false;
    SaveFileRequest request;
    request.caption = QCoreApplication::translate("Chart", "Guardar gráfico");
    // The suggested name proposes a PNG; the extension of the chosen path still decides the
    // format.
    request.suggestedName = fileNameOf(data.title) + QStringLiteral(".png");
    request.filters = QStringList{QCoreApplication::translate("Chart", "Imagem PNG (*.png)"),
                                  QCoreApplication::translate("Chart", "Documento PDF (*.pdf)")};
    const QString path = context.files->saveFileName(request);
    // An empty path is a cancelled dialog, so no message is shown.
    if (path.isEmpty())
        return false;
    try {
        saveChartFile(data, path, context.languageLocale());
        return true;
    } catch (const ExportError &e) {
        context.messages.inform(errorTitle(), e.userText(), MessageIcon::Error);
    }
    return false;
}

} // namespace brisvana
