/*
 * Runs a report from its template to the preview window or the printer. Any ReportError or
 * PrintError along the way ends in the same message box and a false result.
 */
#include "reports/report_printing.h"

#include "context/app_context.h"
#include "platform/message_service.h"
#include "platform/print_service.h"
#include "reports/report_document.h"
#include "reports/report_error.h"

#include <QCoreApplication>

namespace brisvana {

QString printerFailureText()
{
    return QCoreApplication::translate("ReportPrinting", "Por favor verifique a ligação com a impressora!");
}

ReportServices reportServices(AppContext &context)
{
    // The print and message services are handed on by reference.
    return ReportServices{context.workingFolder, context.state.idioma, context.printing, context.messages};
}

bool runReport(const ReportServices &services, const ReportRequest &request, const std::function<void()> &prepare)
{
    try {
        const ReportTemplate reportTemplate = loadReportTemplate(services.folder, request.templateName);
        // PREPARE runs only once the template has loaded, so a missing template stops the run
        // before it.
        if (prepare)
            prepare();
        std::shared_ptr<const PagedDocument> document = makeReport(services.folder, reportTemplate, services.idioma);
        if (request.destination == ReportDestination::Preview)
            services.printing.preview(std::move(document), request.previewTitle);
        else
            services.printing.print(std::move(document));
        return true;
    } catch (const ReportError &) {
    } catch (const PrintError &) {
    }
    // Reached only after a caught error, whichever step it came from.
    services.messages.inform(errorTitle(), printerFailureText());
    return false;
}

} // namespace brisvana
