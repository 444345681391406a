#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace brisvana::test {

// The current row of Q as texts. The column a server store adds to every
// table for insertion order (the files have it in their rowid) is left out,
// so that "SELECT *" reads the same on both stores.
inline QStringList rowTexts(const QSqlQuery &q)
{
    QStringList row;
    const QSqlRecord record = q.record();
    for (int c = 0; c < record.count(); ++c) {
        if (record.fieldName(c) != QLatin1String("rowid"))
            row << q.value(c).toString();
    }
    return row;
}

} // namespace brisvana::test
