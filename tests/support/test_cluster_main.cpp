// Starts and stops the PostgreSQL cluster that the test programs of one CTest
// run share (PgCluster::startForRun); CTest runs it first and last.
//   test_cluster start|stop RECORDS
#include "support/pg_cluster.h"

#include <QCoreApplication>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    QTextStream err(stderr);
    if (arguments.size() != 3 || (arguments[1] != QLatin1String("start") && arguments[1] != QLatin1String("stop"))) {
        err << "usage: test_cluster start|stop RECORDS\n";
        return 2;
    }
    // The run is this program's parent, as it is its tests'.
    const qint64 run = ::getppid();
    if (arguments[1] == QLatin1String("start")) {
        const std::unique_ptr<brisvana::test::PgCluster> cluster =
            brisvana::test::PgCluster::startForRun(arguments[2], run);
        if (!cluster->isRunning()) {
            err << "test cluster: " << cluster->error() << '\n';
            return 1;
        }
        QTextStream(stdout) << "test cluster of run " << run << " started\n";
        return 0;
    }
    QString error;
    if (!brisvana::test::PgCluster::stopForRun(arguments[2], run, &error)) {
        err << "test cluster: " << error << '\n';
        return 1;
    }
    return 0;
}
