/*
 * Two file-system faults for tests, each held for the lifetime of an object and undone by its
 * destructor. ReadOnlyFile uses permission bits for an ordinary user and a read-only bind mount
 * for root, since root ignores permissions. SmallDisk mounts a size-limited tmpfs on a temporary
 * folder, and then fill() and makeRoom() switch it between full and not full.
 */
#include "support/file_faults.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brisvana::test {

namespace {

// The one file that fill() grows and makeRoom() deletes. It is never opened by the tests' database
// code.
const char *kFiller = "filler";

} // namespace

ReadOnlyFile::ReadOnlyFile(QString path)
    : m_path(std::move(path))
{
    const QByteArray native = QFile::encodeName(m_path);
    if (::geteuid() != 0) {
        struct stat before { };
        if (::stat(native.constData(), &before) != 0)
            return;
        // Only the permission bits are kept, so the destructor can restore them. If stat fails,
        // m_mode stays 0 and the destructor leaves the file alone.
        m_mode = before.st_mode & 07777;
        // Valid only if the chmod worked and the file really refuses writing. The access check
        // confirms that the new mode takes effect for this user.
        m_valid = ::chmod(native.constData(), 0444) == 0 && ::access(native.constData(), W_OK) != 0;
        return;
    }
    // The file bound onto itself, then that binding made read-only.
    if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0)
        return;
    // Set before the remount, so the bind mount is detached on destruction even when making it
    // read-only fails.
    m_mounted = true;
    m_valid = ::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

ReadOnlyFile::~ReadOnlyFile()
{
    const QByteArray native = QFile::encodeName(m_path);
    if (m_mounted)
        ::umount2(native.constData(), MNT_DETACH);
    else if (m_mode != 0)
        ::chmod(native.constData(), m_mode);
}

SmallDisk::SmallDisk(qint64 bytes)
{
    if (!m_dir.isValid())
        return;
    // For example, 65536 bytes gives the options "size=65536,mode=0700".
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

void SmallDisk::fill()
{
    const QByteArray path = QFile::encodeName(QDir(m_dir.path()).filePath(QLatin1String(kFiller)));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    // A write that only partly fits returns a short positive count, so the loop only ends when a
    // write fails with the disk full.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) { }
    // What is left is less than a block: fill it byte by byte.
    while (::write(fd, "x", 1) > 0) { }
    ::close(fd);
}

void SmallDisk::makeRoom()
{
    QFile::remove(QDir(m_dir.path()).filePath(QLatin1String(kFiller)));
}

} // namespace brisvana::test
