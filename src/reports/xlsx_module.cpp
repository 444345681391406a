// The module that writes spreadsheets, with libxlsxwriter: loaded at the
// first export to an XLSX file.

#include "reports/xlsx_export.h"

extern "C" Q_DECL_EXPORT void brisvana_write_xlsx(const brisvana::ResultTable &table, const QString &path)
{
    brisvana::writeXlsx(table, path);
}
