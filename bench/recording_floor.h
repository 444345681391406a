#pragma once

// The floor of a device's recording: the program's statements, in its
// order and with its values, prepared once and run over the same store with
// nothing of the program between (the engine alone on the files; the
// server's driver alone on a server), one durable transaction a device over
// the three files, as the program's.

#include "paired_runs.h"

#include "store/collection_record.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace brisvana::bench {

// The pages and the update number every recording of a benchmark gets.
extern const QStringList kBenchPages;
constexpr qint32 kBenchUpdate = 99999;

// Where the floor runs its statements. Statements are written for the
// files, with the other two files reached as dados and reports.
class FloorConnection {
public:
    virtual ~FloorConnection() = default;
    virtual std::unique_ptr<Statement> prepare(const QByteArray &sql) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
};

// The three files of FOLDER, through the engine alone.
std::unique_ptr<FloorConnection> filesFloorConnection(const QString &folder);
// The server of the server folder FOLDER, through the driver alone (the
// statements turned into the server's once, when prepared).
std::unique_ptr<FloorConnection> serverFloorConnection(const QString &folder);

class RecordingFloor {
public:
    explicit RecordingFloor(std::unique_ptr<FloorConnection> connection);
    ~RecordingFloor();
    RecordingFloor(const RecordingFloor &) = delete;
    RecordingFloor &operator=(const RecordingFloor &) = delete;

    // Records DEVICES as one transfer (update kBenchUpdate).
    void transfer(const std::vector<RegistoRecolha> &devices);
    // Records one device of a transfer; DATASIS, empty for its first
    // device, carries the update's stamp to the next.
    void record(const RegistoRecolha &r, QString &datasis);

private:
    struct Statements;

    std::unique_ptr<FloorConnection> m_connection;
    std::unique_ptr<Statements> m_s;
};

// What the recordings left in FOLDER, table by table, in a form two
// stores can be compared in (the stamps of the moment left out).
QStringList recordedContents(const QString &folder);

// Copies the three files of FROM into TO, replacing those there.
void copyStore(const QString &from, const QString &to);

} // namespace brisvana::bench
