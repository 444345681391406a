#pragma once

#include <QString>

#include <exception>

namespace brisvana {

// A database file that cannot be used. The text for the user names the file
// and the working folder, so that a missing or foreign file is never mistaken
// for a serial-port problem.
class DatabaseError : public std::exception {
public:
    enum class Kind {
        Missing,      // the file is not in the working folder
        NotADatabase, // the file is there but is not one of our databases
        TooNew,       // written by a later version of the program
        Unreadable,   // the file cannot be opened (its permissions)
        ReadOnly,     // the program may read the file but not write to it
        Locked,       // another program holds the file
        DiskFull,     // the disk that holds the file is full
        Unreachable,  // the working folder's database server cannot be reached
        Failed,       // any other failure of a statement (a bad value...)
    };

    DatabaseError(Kind kind, QString fileName, QString folder, QString detail);

    Kind kind() const { return m_kind; }
    const QString &fileName() const { return m_fileName; }
    const QString &folder() const { return m_folder; }
    const QString &detail() const { return m_detail; }

    // The same failure, told about FILENAME: for a statement that ran on a
    // connection to another file, through an attachment.
    DatabaseError about(const QString &fileName) const { return DatabaseError(m_kind, fileName, m_folder, m_detail); }

    // The message box text in the run's language.
    QString userText() const;

    const char *what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_fileName;
    QString m_folder;
    QString m_detail;
    QByteArray m_what;
};

} // namespace brisvana
