#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace brisvana {

// A report that cannot be made: its template or its table cannot be used, or
// the document cannot be drawn.
class ReportError : public std::exception {
public:
    enum class Kind {
        TemplateMissing,    // no template of that name in the working folder
        TemplateUnreadable, // the file is there but cannot be read as text
        TemplateMalformed,  // the file does not follow the template format
        TableUnreadable,    // the database file or the table cannot be read
        RenderFailed,       // the document cannot be drawn or written
    };

    ReportError(Kind kind, QString templateName, QString detail)
        : m_kind(kind)
        , m_templateName(std::move(templateName))
        , m_detail(std::move(detail))
        , m_what((m_templateName + QStringLiteral(": ") + m_detail).toUtf8())
    {
    }

    Kind kind() const { return m_kind; }
    const QString &templateName() const { return m_templateName; }
    const QString &detail() const { return m_detail; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_templateName;
    QString m_detail;
    QByteArray m_what;
};

} // namespace brisvana
