#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace brisvana {

// Every way a step of the program can fail, one value each. The comment
// before each group says what the failure's subject is for it.
enum class FailureKind {
    // A printer or a print preview; no subject.
    NoPrinter,    // no printer is installed, or none is the default
    PrintRefused, // the printer or the preview refused the document

    // The serial port; the subject is the device (or the port number).
    NotFound,      // the device is not there
    NoAccess,      // this user may not open it
    Busy,          // another program holds it
    NotOpen,       // the port is closed
    BadPortNumber, // the port refuses the number
    PortFailed,    // any other failure of the port

    // A database file; the subject is the file's name, the folder the
    // working folder.
    Missing,      // the file is not in the working folder
    NotADatabase, // the file is there but is not one of our databases
    TooNew,       // written by a later version of the program
    Unreadable,   // the file cannot be opened (its permissions)
    ReadOnly,     // the program may read the file but not write to it
    Locked,       // another program holds the file
    DiskFull,     // the disk that holds the file is full
    Unreachable,  // the working folder's database server cannot be reached
    Failed,       // any other failure of a statement (a bad value...)

    // An export to a file the user chose; the subject is the file. The
    // file is left as it was.
    UnknownType,      // the name ends in none of .pdf, .csv, .xlsx
    UnknownChartType, // a chart's name ends in neither .png nor .pdf
    WriteFailed,      // the file or its folder cannot be written

    // A report; the subject is its template.
    TemplateMissing,    // no template of that name in the working folder
    TemplateUnreadable, // the file is there but cannot be read as text
    TemplateMalformed,  // the file does not follow the template format
    TableUnreadable,    // the database file or the table cannot be read
    RenderFailed,       // the document cannot be drawn or written

    // Failures told by their detail alone, in English for the command
    // line; no subject.
    MigrationFailed,     // files could not be moved to a server
    ImportFailed,        // the earlier program's files could not be imported
    BackupFailed,        // a backup could not be made or put back
    ServerConfigInvalid, // a servidor.conf that cannot be used
    FolderInUse,         // another program holds the working folder
    WorkingFolderFailed, // a working folder could not be made
    RecordingRefused,    // a device's record cannot be stored
    CountRefused,        // a count of cash, or a file of counts, cannot be stored
    BadChoice,           // command line choices that make no report
    UnknownChoice,       // command line choices naming what is not stored
};

// A failure: its kind, what it is about (its subject, and the working
// folder where that matters), and the words of whatever refused (the
// detail). The families of kinds are thrown as subclasses of their own, so
// that a caller catches what it can answer.
class Failure : public std::exception {
public:
    using Kind = FailureKind;

    Failure(FailureKind kind, QString subject, QString detail);
    // With the working folder SUBJECT is in.
    Failure(FailureKind kind, QString subject, QString folder, QString detail);

    FailureKind kind() const { return m_kind; }
    const QString &subject() const { return m_subject; }
    const QString &folder() const { return m_folder; }
    const QString &detail() const { return m_detail; }

    // What the user is told, in the run's language: the kind's sentence
    // where it has one, else the subject and the detail.
    QString userText() const;

    // The subject (for the kinds that have one) and the detail, for logs
    // and the command line.
    const char *what() const noexcept override { return m_what.constData(); }

private:
    FailureKind m_kind;
    QString m_subject;
    QString m_folder;
    QString m_detail;
    QByteArray m_what;
};

// A failure told by its text alone, in English for the command line: one
// type for each such kind, so that a caller catches what it can answer.
template <FailureKind K>
class TextFailure : public Failure {
public:
    explicit TextFailure(QString text)
        : Failure(K, QString(), std::move(text))
    {
    }
};

} // namespace brisvana
