#pragma once

#include "base/failure.h"

#include <QString>

#include <memory>

class QPageLayout;
class QPagedPaintDevice;

namespace brisvana {

// A document that can lay itself out on any page and paint itself on any
// paged device: a printer, a preview window's printer, a PDF file.
class PagedDocument {
public:
    virtual ~PagedDocument() = default;

    // The name a print queue shows for it.
    virtual QString name() const = 0;
    // The page it is made for: paper, orientation and margins.
    virtual QPageLayout pageLayout() const = 0;
    // Paints every page on DEVICE, laid out for the device's own page
    // layout. False when the device cannot be painted on.
    virtual bool paint(QPagedPaintDevice &device) const = 0;
};

// A document that could not be printed: NoPrinter or PrintRefused.
class PrintError : public Failure {
public:
    PrintError(FailureKind kind, QString detail)
        : Failure(kind, QString(), std::move(detail))
    {
    }
};

// Every printer and print preview of the program goes through this one
// service. The program uses the widget implementation; tests put a recorder
// in its place, so that no test ever waits on a print dialog.
class PrintService {
public:
    virtual ~PrintService() = default;

    // Prints DOCUMENT on the default printer, at once. Throws PrintError.
    virtual void print(std::shared_ptr<const PagedDocument> document) = 0;
    // Shows DOCUMENT in a preview window titled TITLE, which keeps the
    // document while it is open and can print it or save it as a PDF file.
    // Throws PrintError.
    virtual void preview(std::shared_ptr<const PagedDocument> document, const QString &title) = 0;
};

} // namespace brisvana
