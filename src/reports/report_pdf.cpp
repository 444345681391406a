#include "reports/report_pdf.h"

#include "platform/whole_file.h"
#include "reports/report_error.h"

#include <QPdfWriter>
#include <QSaveFile>

namespace brisvana {

void writePdf(const PagedDocument &document, const QString &path)
{
    // Written beside PATH and put in its place when whole: a failure leaves
    // an earlier file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(ReportError::Kind::RenderFailed, document.name(), file.errorString());
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(document.name());
        writer.setCreator(QStringLiteral("Brisvana Remote"));
        writer.setPageLayout(document.pageLayout());
        painted = document.paint(writer);
    }
    if (!painted && file.error() == QFileDevice::NoError) {
        file.cancelWriting();
        throw ReportError(ReportError::Kind::RenderFailed, document.name(),
                          QStringLiteral("the pages cannot be drawn"));
    }
    QString reason;
    if (!commitWhole(file, &reason))
        throw ReportError(ReportError::Kind::RenderFailed, document.name(), reason);
}

} // namespace brisvana
