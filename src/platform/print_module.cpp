// The module that prints and shows print previews, with Qt's print support:
// loaded at the first print or preview (widget_print_service.h).

#include "platform/print_service.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace brisvana {

namespace {

// Gives PRINTER the document's page; a printer that cannot take its paper
// keeps its own, with the document's orientation and margins where it can.
void usePageOf(QPrinter &printer, const PagedDocument &document)
{
    const QPageLayout layout = document.pageLayout();
    printer.setDocName(document.name());
    if (!printer.setPageLayout(layout)) {
        printer.setPageOrientation(layout.orientation());
        printer.setPageMargins(layout.margins(), layout.units());
    }
}

// Keeps the preview's printer and document for as long as the window lives.
class PreviewKeeper : public QObject {
public:
    PreviewKeeper(std::shared_ptr<const PagedDocument> document, QObject *parent)
        : QObject(parent)
        , document(std::move(document))
        , printer(QPrinter::HighResolution)
    {
    }
    std::shared_ptr<const PagedDocument> document;
    QPrinter printer;
};

// Whether the system has a printer to print on: at least one is installed
// and one of them is the default.
bool printerInstalled()
{
    return !QPrinterInfo::availablePrinters().isEmpty() && !QPrinterInfo::defaultPrinter().isNull();
}

// Prints on the system's default printer through QPrinter and shows print
// previews in QPrintPreviewDialog windows.
class PrinterService final : public PrintService {
public:
    void print(std::shared_ptr<const PagedDocument> document) override;
    void preview(std::shared_ptr<const PagedDocument> document, const QString &title) override;
};

void PrinterService::print(std::shared_ptr<const PagedDocument> document)
{
    if (!printerInstalled())
        throw PrintError(PrintError::Kind::NoPrinter, QStringLiteral("no printer is installed"));
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    if (!printer.isValid())
        throw PrintError(PrintError::Kind::NoPrinter, QStringLiteral("the default printer is not usable"));
    usePageOf(printer, *document);
    if (!document->paint(printer))
        throw PrintError(PrintError::Kind::PrintRefused,
                         QStringLiteral("the printer %1 refused the document").arg(printer.printerName()));
}

void PrinterService::preview(std::shared_ptr<const PagedDocument> document, const QString &title)
{
    auto *keeper = new PreviewKeeper(std::move(document), nullptr);
    usePageOf(keeper->printer, *keeper->document);
    auto *dialog = new QPrintPreviewDialog(&keeper->printer, QApplication::activeWindow(), Qt::Window);
    // Made a child last, the keeper goes after the dialog's own children,
    // which use its printer, when the dialog is deleted.
    keeper->setParent(dialog);
    dialog->setObjectName(QStringLiteral("report_preview"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, keeper,
                     [keeper](QPrinter *printer) { keeper->document->paint(*printer); });
    dialog->setWindowState(Qt::WindowMaximized);
    dialog->show();
}

} // namespace

} // namespace brisvana

extern "C" Q_DECL_EXPORT brisvana::PrintService *brisvana_print_service()
{
    static brisvana::PrinterService service;
    return &service;
}
