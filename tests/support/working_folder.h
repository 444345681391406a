#pragma once

#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace brisvana::test {

// A fresh working folder holding the three database files. The files are
// made once per test program and copied, since making them hashes the
// password, which is slow on purpose.
class WorkingFolder {
public:
    WorkingFolder()
    {
        QVERIFY2(m_dir.isValid(), "no temporary folder");
        static QTemporaryDir pristine;
        static const bool made = [] {
            createDatabaseFiles(pristine.path());
            return true;
        }();
        Q_UNUSED(made);
        for (DatabaseFile file : allDatabaseFiles()) {
            const QString name = databaseFileName(file);
            QVERIFY(QFile::copy(QDir(pristine.path()).filePath(name), m_dir.filePath(name)));
        }
    }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace brisvana::test
