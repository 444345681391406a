/*
 * Writes a result table to a file whose type is picked by its extension. exportTable maps the name
 * through exportFormatOf and then branches. CSV writes csvBytes. PDF writes the window's printed
 * pages, or a tableReport when there are none. XLSX calls a function loaded from a separate module
 * into a scratch folder, then copies the finished workbook. Each branch turns its failure into an
 * ExportError of kind WriteFailed naming PATH, and writeWhole does the final write.
 */
#include "reports/table_export.h"

#include "base/modules.h"
#include "platform/whole_file.h"
#include "reports/csv_export.h"
#include "reports/export_error.h"
#include "reports/report_document.h"
#include "reports/report_error.h"
#include "reports/table_report.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace brisvana {

namespace {

void writeWhole(const QString &path, const QByteArray &bytes)
{
    QString reason;
    // writeWholeFile fills reason on failure, and it becomes the error's detail.
    if (!writeWholeFile(path, bytes, &reason))
        throw ExportError(ExportError::Kind::WriteFailed, path, reason);
}

void exportXlsx(const ResultTable &table, const QString &path)
{
    // libxlsxwriter writes only to a named file: it writes in a folder of
    // its own, and the finished workbook goes to PATH as a whole.
    QTemporaryDir scratch;
    // The scratch folder, with the workbook in it, is removed when scratch goes out of scope.
    if (!scratch.isValid())
        throw ExportError(ExportError::Kind::WriteFailed, path, scratch.errorString());
    const QString workbook = scratch.filePath(QStringLiteral("export.xlsx"));
    // The spreadsheet writer is a module of its own (xlsx_export.h).
    QString missing;
    // When the module or its function cannot be found, missing receives why.
    const auto writeXlsx = moduleFunction<void(const ResultTable &, const QString &)>(QStringLiteral("brisvana_xlsx"),
                                                                                      "brisvana_write_xlsx", &missing);
    if (!writeXlsx)
        throw ExportError(ExportError::Kind::WriteFailed, path, missing);
    try {
        writeXlsx(table, workbook);
    } catch (const ExportError &e) {
        // Rethrown with PATH so the error names the target rather than the scratch file.
        throw ExportError(ExportError::Kind::WriteFailed, path, e.detail());
    }
    QFile written(workbook);
    if (!written.open(QIODevice::ReadOnly))
        throw ExportError(ExportError::Kind::WriteFailed, path, written.errorString());
    writeWhole(path, written.readAll());
}

void exportPdf(const ResultTable &table, const QString &path, int idioma, const PrintedPages &printed)
{
    try {
        std::shared_ptr<const PagedDocument> document;
        // An empty PrintedPages, or one returning null, falls back to the generic table report.
        if (printed)
            document = printed();
        if (!document)
            document = tableReport(table, idioma);
        writePdf(*document, path);
    } catch (const ReportError &e) {
        // The report's name and what is wrong with it.
        throw ExportError(ExportError::Kind::WriteFailed, path, QString::fromUtf8(e.what()));
    }
}

} // namespace

std::optional<ExportFormat> exportFormatOf(const QString &path)
{
    // The suffix is what follows the last dot, lower-cased: "a.PDF" gives Pdf, and "x.tar.csv"
    // gives Csv.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return ExportFormat::Pdf;
    if (suffix == QLatin1String("csv"))
        return ExportFormat::Csv;
    if (suffix == QLatin1String("xlsx"))
        return ExportFormat::Xlsx;
    return std::nullopt;
}

void exportTable(const ResultTable &table, const QString &path, int idioma, const PrintedPages &printed)
{
    const std::optional<ExportFormat> format = exportFormatOf(path);
    // The error carries the suffix, which is empty for a name without a dot.
    if (!format)
        throw ExportError(ExportError::Kind::UnknownType, path, QFileInfo(path).suffix());
    switch (*format) {
    case ExportFormat::Pdf: exportPdf(table, path, idioma, printed); break;
    case ExportFormat::Csv: writeWhole(path, csvBytes(table, idioma)); break;
    case ExportFormat::Xlsx: exportXlsx(table, path); break;
    }
}

} // namespace brisvana
