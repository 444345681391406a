#pragma once

#include "store/database.h"
#include "store/engines/server_connection.h"
#include "store/server_config.h"
#include "support/pg_cluster.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace brisvana::test {

// Whether the tests of this run use, with BRISVANA_TEST_STORE=server, a
// database of the tests' own PostgreSQL server rather than the three files.
inline bool testsOnServer()
{
    return qgetenv("BRISVANA_TEST_STORE") == "server";
}

// The name of the store engine the tests of this run use.
inline QString testStore()
{
    return testsOnServer() ? QStringLiteral("server") : QStringLiteral("files");
}

// A fresh working folder holding the three database files, or a
// servidor.conf naming a fresh server database. Either is made once per test
// program and copied, since making one hashes the password, which is slow on
// purpose.
class WorkingFolder {
public:
    WorkingFolder()
    {
        QVERIFY2(m_dir.isValid(), "no temporary folder");
        if (testsOnServer()) {
            makeOnServer();
            return;
        }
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
    // The file in the folder that holds FILE's data: the file itself, or
    // the servidor.conf that leads to it. Without it FILE is missing.
    QString storeFile(DatabaseFile file) const
    {
        return m_dir.filePath(testsOnServer() ? serverConfigFileName() : databaseFileName(file));
    }

private:
    void makeOnServer()
    {
        PgCluster &cluster = PgCluster::shared();
        QVERIFY2(cluster.isRunning(), qPrintable(cluster.error()));
        static QString pristine;
        if (pristine.isEmpty()) {
            const QString name = cluster.createDatabase();
            QVERIFY2(!name.isEmpty(), qPrintable(cluster.error()));
            QTemporaryDir folder;
            writeServerConfig(folder.path(), cluster.configFor(name));
            createDatabaseFiles(folder.path());
            // A database is copied only while no one is connected to it.
            server_connection::closeIdle();
            pristine = name;
        }
        const QString name = cluster.createDatabase(pristine);
        QVERIFY2(!name.isEmpty(), qPrintable(cluster.error()));
        writeServerConfig(m_dir.path(), cluster.configFor(name));
    }

    QTemporaryDir m_dir;
};

} // namespace brisvana::test
