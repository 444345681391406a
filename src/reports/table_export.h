#pragma once

#include "platform/print_service.h"
#include "platform/result_table.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brisvana {

enum class ExportFormat { Pdf, Csv, Xlsx };

// The format a file name asks for by its extension (.pdf, .csv, .xlsx, in
// any letter case); none for any other name.
std::optional<ExportFormat> exportFormatOf(const QString &path);

// The printed pages of a window that prints its result, made when a PDF is
// asked for (a window may have to fill its report's table first).
using PrintedPages = std::function<std::shared_ptr<const PagedDocument>()>;

// Writes TABLE, a window's result as shown, to PATH in the format its name
// asks for, in the language IDIOMA: a PDF holds PRINTED's pages when given,
// else the table laid out as a report; CSV and XLSX hold the table. The
// file is written beside PATH and put in its place only when complete, so
// a failure leaves an old file as it was and creates none. Throws
// ExportError: a name of another type, or a file that cannot be written.
void exportTable(const ResultTable &table, const QString &path, int idioma, const PrintedPages &printed = {});

} // namespace brisvana
