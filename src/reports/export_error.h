#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace brisvana {

// A result that could not be exported to the file the user chose. The file
// is left as it was: a new one is not created, an old one not changed.
class ExportError : public std::exception {
public:
    enum class Kind {
        UnknownType, // the name ends in none of .pdf, .csv, .xlsx
        WriteFailed, // the file or its folder cannot be written
    };

    ExportError(Kind kind, QString path, QString detail)
        : m_kind(kind)
        , m_path(std::move(path))
        , m_detail(std::move(detail))
        , m_what((m_path + QStringLiteral(": ") + m_detail).toUtf8())
    {
    }

    Kind kind() const { return m_kind; }
    const QString &path() const { return m_path; }
    const QString &detail() const { return m_detail; }
    const char *what() const noexcept override { return m_what.constData(); }

    // What the user is told, in the run's language, naming the file.
    QString message() const;

private:
    Kind m_kind;
    QString m_path;
    QString m_detail;
    QByteArray m_what;
};

} // namespace brisvana
