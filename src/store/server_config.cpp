/*
 * Reads and writes servidor.conf, the one-line file of libpq key=value words that names the
 * PostgreSQL database a working folder uses. serverConfigOf finds the file, refuses it when any
 * user may write it, takes its first line that is neither blank nor a comment and hands that line
 * to parseServerConfig. parseServerConfig fills a ServerConfig and keeps the allowed extra libpq
 * words, joined by ';', in options. writeServerConfig turns a ServerConfig back into that line,
 * splitting options on ';' again, and replaces the file as a whole.
 */
#include "store/server_config.h"

#include "store/private_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

namespace brisvana {

namespace {

// libpq words passed on as they are.
const QSet<QString> &otherKeys()
{
    // Only these extra keys are accepted; any other key besides host, port, dbname and user makes
    // parseServerConfig throw.
    static const QSet<QString> keys{QStringLiteral("sslmode"),
                                    QStringLiteral("sslrootcert"),
                                    QStringLiteral("sslcert"),
                                    QStringLiteral("sslkey"),
                                    QStringLiteral("connect_timeout"),
                                    QStringLiteral("application_name"),
                                    QStringLiteral("target_session_attrs")};
    return keys;
}

} // namespace

QString ServerConfig::describe() const
{
    // An empty host is shown as localhost, and port 0 is left out: host "db1", port 5433 and
    // dbname "cafes" give "cafes @ db1:5433".
    QString where = host.isEmpty() ? QStringLiteral("localhost") : host;
    if (port > 0)
        where += QStringLiteral(":%1").arg(port);
    return QStringLiteral("%1 @ %2").arg(dbname, where);
}

ServerConfig parseServerConfig(const QString &line)
{
    ServerConfig config;
    QSet<QString> seen;
    QStringList others;
    // Splitting on any run of whitespace means no value can hold a space: "host=a   port=5432"
    // gives exactly two words.
    const QStringList words = line.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        // equals is -1 for a word with no '=' and 0 for one starting with '=' (an empty key), so
        // both are refused; an empty value, as in "user=", is allowed.
        if (equals <= 0)
            throw ServerConfigError(QStringLiteral("\"%1\" is not a key=value word").arg(word));
        const QString key = word.left(equals);
        const QString value = word.mid(equals + 1);
        // The check runs for every key, the extra libpq ones included, so "sslmode=a sslmode=b"
        // fails rather than letting the last one win.
        if (seen.contains(key))
            throw ServerConfigError(QStringLiteral("\"%1\" is given twice").arg(key));
        seen.insert(key);
        if (key == QLatin1String("host")) {
            config.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            config.port = value.toInt(&ok);
            // toInt fails on text such as "54x", leaving ok false; the range check also refuses 0,
            // so a port read from the file is never the default 0.
            if (!ok || config.port < 1 || config.port > 65535)
                throw ServerConfigError(QStringLiteral("port \"%1\" is not a port number").arg(value));
        } else if (key == QLatin1String("dbname")) {
            config.dbname = value;
        } else if (key == QLatin1String("user")) {
            config.user = value;
        } else if (key == QLatin1String("password")) {
            throw ServerConfigError(
                QStringLiteral("a password does not belong in servidor.conf: put it in ~/.pgpass or PGPASSWORD"));
        } else if (otherKeys().contains(key)) {
            // The whole word, key and value, is kept so that writeServerConfig can write it back
            // unchanged.
            others << word;
        } else {
            throw ServerConfigError(QStringLiteral("\"%1\" is not a known key").arg(key));
        }
    }
    if (config.dbname.isEmpty())
        throw ServerConfigError(QStringLiteral("no dbname is given"));
    // writeServerConfig splits this text on ';' to get the words back.
    config.options = others.join(QLatin1Char(';'));
    return config;
}

std::optional<ServerConfig> serverConfigOf(const QString &folder)
{
    QFile file(serverConfigPath(folder));
    // A folder without the file simply has no server configuration, which is not an error.
    if (!file.exists())
        return std::nullopt;
    // Whoever may change the file chooses where the data go, as libpq
    // refuses a password file others may read.
    if (file.permissions() & QFileDevice::WriteOther)
        throw ServerConfigError(QStringLiteral("%1 may be changed by every user of this computer: make it writable "
                                               "by its owner only (chmod o-w)")
                                    .arg(file.fileName()));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ServerConfigError(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
    // The first line that is neither empty nor a comment.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        try {
            // Only this first line is parsed; any lines after it are ignored.
            return parseServerConfig(line);
        } catch (const ServerConfigError &error) {
            // Rethrown with the file's name in front, so the message says which file is wrong.
            throw ServerConfigError(QStringLiteral("%1: %2").arg(file.fileName(), error.userText()));
        }
    }
    // Reached when every line is blank or a comment, which unlike a missing file is an error.
    throw ServerConfigError(QStringLiteral("%1: no connection line").arg(file.fileName()));
}

void writeServerConfig(const QString &folder, const ServerConfig &config)
{
    QStringList words;
    // An empty host and port 0 are left out so libpq falls back to its defaults; dbname is always
    // written, as parseServerConfig demands it.
    if (!config.host.isEmpty())
        words << QStringLiteral("host=") + config.host;
    if (config.port > 0)
        words << QStringLiteral("port=%1").arg(config.port);
    words << QStringLiteral("dbname=") + config.dbname;
    if (!config.user.isEmpty())
        words << QStringLiteral("user=") + config.user;
    if (!config.options.isEmpty())
        words << config.options.split(QLatin1Char(';'));
    QString error;
    if (!makeOwnerOnlyFolder(folder, &error))
        throw ServerConfigError(error);
    // QSaveFile writes to a temporary file and replaces servidor.conf only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile file(serverConfigPath(folder));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw ServerConfigError(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
    // Readable by every user of the workstation, as it holds no secret, and
    // written by its owner only, whatever the umask.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    // A single line ending in a newline; comment lines the old file had are not kept.
    file.write(words.join(QLatin1Char(' ')).toUtf8() + '\n');
    if (!file.commit())
        throw ServerConfigError(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace brisvana
