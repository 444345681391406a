#pragma once

#include <QString>
#include <QTemporaryDir>

namespace brisvana::test {

// Faults of the file system under the database files. Permissions do not
// stop root, so as root these use mounts; a test skips what the machine
// cannot do (isValid() false).

// PATH becomes read-only for as long as this lives.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(QString path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool isValid() const { return m_valid; }

private:
    QString m_path;
    unsigned m_mode = 0; // the permissions to give back
    bool m_mounted = false;
    bool m_valid = false;
};

// A small disk of its own (a memory file system) mounted on a fresh folder,
// which fill() fills to the last byte.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isValid() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

    // Fills the disk with a file of its own; makeRoom() removes it.
    void fill();
    void makeRoom();

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace brisvana::test
