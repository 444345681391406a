#pragma once

#include "platform/print_service.h"

namespace brisvana {

// Prints on the system's default printer through QPrinter and shows print
// previews in QPrintPreviewDialog windows. Qt's print support is a module
// of its own (print_module.cpp), loaded at the first print or preview; a
// module that cannot be loaded is a PrintRefused failure.
class WidgetPrintService final : public PrintService {
public:
    void print(std::shared_ptr<const PagedDocument> document) override;
    // The preview window is modeless, opens maximised and is deleted when it
    // closes. Its Print button opens the print dialog, which always offers
    // printing to a PDF file.
    void preview(std::shared_ptr<const PagedDocument> document, const QString &title) override;
};

} // namespace brisvana
