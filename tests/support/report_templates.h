#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtTest>

namespace brisvana::test {

// The report templates that the set-up tool puts beside the databases.
inline const QStringList &reportTemplateNames()
{
    static const QStringList names{QStringLiteral("actualização.rpt"), QStringLiteral("consultadatas.rpt"),
                                   QStringLiteral("Consultadatas1.rpt"), QStringLiteral("disp_a_actualizar.rpt"),
                                   QStringLiteral("acerto.rpt")};
    return names;
}

// Copies the shipped templates into FOLDER.
inline void copyReportTemplates(const QString &folder)
{
    const QDir source(QStringLiteral(BRISVANA_TEMPLATES_FOLDER));
    for (const QString &name : reportTemplateNames())
        QVERIFY2(QFile::copy(source.filePath(name), QDir(folder).filePath(name)), qPrintable(name));
}

} // namespace brisvana::test
