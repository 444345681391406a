#pragma once

#include "store/database.h"

#include <QTemporaryDir>
#include <QtTest>

namespace brisvana::test {

// A fresh working folder holding the three database files.
class WorkingFolder {
public:
    WorkingFolder()
    {
        QVERIFY2(m_dir.isValid(), "no temporary folder");
        createDatabaseFiles(m_dir.path());
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace brisvana::test
