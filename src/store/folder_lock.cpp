#include "store/folder_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace brisvana {

namespace {

// The lock file's words: one "key value" line each.
FolderHolder holderOf(const QByteArray &text)
{
    FolderHolder holder;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space < 0)
            continue;
        const QByteArray key = line.left(space);
        const QString value = QString::fromUtf8(line.mid(space + 1)).trimmed();
        if (key == "pid")
            holder.pid = value.toLongLong();
        else if (key == "program")
            holder.program = value;
        else if (key == "host")
            holder.host = value;
        else if (key == "since")
            holder.since = QDateTime::fromString(value, Qt::ISODate);
    }
    return holder;
}

QByteArray textOf(const QString &program)
{
    return QStringLiteral("pid %1\nprogram %2\nhost %3\nsince %4\n")
        .arg(QCoreApplication::applicationPid())
        .arg(program, QSysInfo::machineHostName(), QDateTime::currentDateTime().toString(Qt::ISODate))
        .toUtf8();
}

QByteArray readAll(int fd)
{
    QByteArray text;
    char buffer[512];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n <= 0 || text.size() > 4096)
            break;
        text.append(buffer, n);
        at += n;
    }
    return text;
}

} // namespace

QString FolderHolder::describe() const
{
    if (!isKnown())
        return QStringLiteral("another program");
    QString text = QStringLiteral("%1 (pid %2").arg(program.isEmpty() ? QStringLiteral("a program") : program).arg(pid);
    if (!host.isEmpty())
        text += QStringLiteral(" on ") + host;
    if (since.isValid())
        text += QStringLiteral(", since ") + since.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return text + QLatin1Char(')');
}

FolderInUse::FolderInUse(const QString &folder, FolderHolder holder)
    : Failure(FailureKind::FolderInUse, QString(), folder,
              QStringLiteral("the working folder %1 is in use by %2; close it first")
                  .arg(QDir::toNativeSeparators(folder), holder.describe()))
    , m_holder(std::move(holder))
{
}

FolderLock::FolderLock(const QString &folder, const QString &program)
{
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(folderLockFileName()));
    // Never inherited: a child (pg_dump) must not keep the folder held
    // after the program ends.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC); // a lock needs no writing
    if (fd < 0)
        return; // a folder this user cannot write: nothing to guard
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const FolderHolder holder = holderOf(readAll(fd));
        ::close(fd);
        if (error == EWOULDBLOCK)
            throw FolderInUse(QDir(folder).absolutePath(), holder);
        return; // a file system without locks: as before, unguarded
    }
    m_fd = fd;
    // Unwritten (a full disk), who holds the folder stays unknown; it is
    // held all the same.
    const QByteArray text = textOf(program);
    [[maybe_unused]] const bool written =
        ::ftruncate(m_fd, 0) == 0 && ::pwrite(m_fd, text.constData(), size_t(text.size()), 0) == text.size();
}

FolderLock::~FolderLock()
{
    if (m_fd < 0)
        return;
    // What the file said is no longer true (left as it was, the next holder
    // writes over it). The file itself stays: removing it would let two
    // programs hold two different files of one name.
    [[maybe_unused]] const int emptied = ::ftruncate(m_fd, 0);
    ::close(m_fd);
}

} // namespace brisvana
