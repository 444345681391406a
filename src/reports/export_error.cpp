/*
 * Builds the text an ExportError shows the user: the file in the platform's separators, followed
 * by either a request for a known extension or the writer's detail.
 */
#include "reports/export_error.h"

#include <QCoreApplication>
#include <QDir>

namespace brisvana {

QString ExportError::message() const
{
    const QString file = QDir::toNativeSeparators(m_path);
    if (m_kind == Kind::UnknownType)
        return QCoreApplication::translate("Export", "O ficheiro %1 não tem um tipo conhecido.\n"
                                                     "Escolha um nome terminado em .pdf, .csv ou .xlsx.")
            .arg(file);
    return QCoreApplication::translate("Export", "Não foi possível escrever o ficheiro %1.\n%2").arg(file, m_detail);
}

} // namespace brisvana
