#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace brisvana {

// A failure told by a text for the user or the command line.
class TextError : public std::exception {
public:
    explicit TextError(QString text)
        : m_text(std::move(text))
        , m_what(m_text.toUtf8())
    {
    }
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_text;
    QByteArray m_what;
};

} // namespace brisvana
