#pragma once

#include "platform/print_service.h"

#include <QBuffer>
#include <QList>
#include <QPdfWriter>

namespace brisvana::test {

// Stands in for the printer and the preview windows: notes every document
// it is given (painted into a PDF in memory, as a printer would paint it)
// and, when told there is no printer, fails as the real service does.
class PrintRecorder final : public PrintService {
public:
    struct Job {
        std::shared_ptr<const PagedDocument> document;
        bool preview = false;
        QString title;
    };

    void print(std::shared_ptr<const PagedDocument> document) override
    {
        if (!printerInstalled)
            throw PrintError(PrintError::Kind::NoPrinter, QStringLiteral("no printer is installed"));
        paint(*document);
        jobs.append(Job{std::move(document), false, QString()});
    }

    void preview(std::shared_ptr<const PagedDocument> document, const QString &title) override
    {
        paint(*document);
        jobs.append(Job{std::move(document), true, title});
    }

    bool printerInstalled = true;
    QList<Job> jobs;

private:
    static void paint(const PagedDocument &document)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(document.pageLayout());
        if (!document.paint(writer))
            throw PrintError(PrintError::Kind::PrintRefused, QStringLiteral("the document could not be painted"));
    }
};

} // namespace brisvana::test
