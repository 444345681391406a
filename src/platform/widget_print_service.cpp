/*
 * Hands prints and previews to the print service of a module loaded by name, so the print support
 * is loaded only when it is first needed.
 */
#include "platform/widget_print_service.h"

#include "base/modules.h"

namespace brisvana {

namespace {

// The print module's service, loaded the first time.
PrintService &printer()
{
    QString missing;
    const auto service =
        moduleFunction<PrintService *()>(QStringLiteral("brisvana_print_widgets"), "brisvana_print_service", &missing);
    // A module or function that cannot be found becomes a PrintRefused error that carries the
    // loader's reason.
    if (!service)
        throw PrintError(PrintError::Kind::PrintRefused, missing);
    return *service();
}

} // namespace

void WidgetPrintService::print(std::shared_ptr<const PagedDocument> document)
{
    printer().print(std::move(document));
}

void WidgetPrintService::preview(std::shared_ptr<const PagedDocument> document, const QString &title)
{
    printer().preview(std::move(document), title);
}

} // namespace brisvana
