#pragma once

#include "platform/print_service.h"

#include <QString>

namespace brisvana {

// Writes DOCUMENT, on its own page layout, to the PDF file PATH. Throws
// ReportError (RenderFailed).
void writePdf(const PagedDocument &document, const QString &path);

} // namespace brisvana
