/*
 * Loads the named report template, runs the caller's optional preparation step, and builds the
 * paged report in the context's language. It then hands the report to a preview window or to the
 * printer, as the request asks. Any report or print error becomes one message in the user's
 * language, and the result is false.
 */
#include "queries/report_printing.h"

#include "platform/message_service.h"
#include "platform/print_service.h"
#include "queries/report_document.h"
#include "queries/report_error.h"
#include "shell/app_context.h"

namespace brisvana {

QString printerFailureText(int idioma)
{
    // Idioma 1 gives the English text; any other value, including 0, gives the Portuguese one.
    return idioma == 1 ? QStringLiteral("Please check the printer connection!")
                       : QStringLiteral("Por favor verifique a ligação com a impressora!");
}

bool runReport(AppContext &context, const ReportRequest &request, const std::function<void()> &prepare)
{
    const int idioma = context.state.idioma;
    try {
        const ReportTemplate reportTemplate = loadReportTemplate(context.workingFolder, request.templateName);
        // The preparation runs only after the template has loaded, so a template that fails to
        // load leaves untouched whatever the preparation would have filled.
        if (prepare)
            prepare();
        std::shared_ptr<const PagedDocument> document = makeReport(context.workingFolder, reportTemplate, idioma);
        if (request.destination == ReportDestination::Preview)
            context.printing.preview(std::move(document), request.previewTitle);
        else
            context.printing.print(std::move(document));
        return true;
    } catch (const ReportError &) {
    } catch (const PrintError &) {
    }
    // Both error kinds end here with the same printer message; any other exception passes on to
    // the caller.
    context.messages.inform(errorTitle(idioma), printerFailureText(idioma));
    return false;
}

} // namespace brisvana
