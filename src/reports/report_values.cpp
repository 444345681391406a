/*
 * Turns stored field values into the texts a report shows, and fills template texts with them.
 * formatReportValue picks a form for each FieldFormat. Expansion walks the placeholders that
 * placeholdersOf finds and copies the literal text between them. It puts in the report variables
 * directly; a field is found by name in its fields list, case ignored, and its value is taken from
 * the given row and formatted. hasFieldPlaceholder uses isReportVariable to tell fields apart from
 * variables.
 */
#include "reports/report_values.h"

#include "store/money.h"

#include <QDate>
#include <QLocale>

namespace brisvana {

namespace {

QLocale numberLocale()
{
    QLocale locale = QLocale::system();
    // Without group separators, in a locale with a decimal comma 1234.5 shows as "1234,5" rather
    // than "1.234,5".
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

QString formatReportValue(const QVariant &value, const ValueFormat &format)
{
    // Checked before the kind, so a null value gives an empty text in every format.
    if (value.isNull())
        return QString();
    const QLocale locale = numberLocale();
    bool ok = false;
    switch (format.kind) {
    case FieldFormat::Text:
    case FieldFormat::Amount: return value.toString().trimmed();
    case FieldFormat::Integer: {
        const qlonglong n = value.toLongLong(&ok);
        // When the value cannot be read as a number, its raw text is shown rather than 0.
        return ok ? locale.toString(n) : value.toString();
    }
    case FieldFormat::Number:
    case FieldFormat::Income: {
        const double d = value.toDouble(&ok);
        return ok ? locale.toString(d, 'f', format.decimals) : value.toString();
    }
    case FieldFormat::Cents: {
        const qlonglong cents = value.toLongLong(&ok);
        return ok ? euroText(cents) : value.toString();
    }
    case FieldFormat::Date: {
        // Only the first ten characters are parsed, so a value that carries a time after the day
        // still reads as a date.
        const QDate day = QDate::fromString(value.toString().left(10), Qt::ISODate);
        return day.isValid() ? locale.toString(day, QLocale::ShortFormat) : value.toString();
    }
    }
    return value.toString();
}

int reportFieldIndex(const QStringList &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i) {
        // The first match wins when two names differ only in letter case.
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool hasFieldPlaceholder(const QString &text)
{
    const QList<Placeholder> list = placeholdersOf(text);
    return std::any_of(list.cbegin(), list.cend(), [](const Placeholder &p) { return !isReportVariable(p.name); });
}

QString Expansion::operator()(const QString &text, const QVariantList *row, qsizetype count, int page, int pages) const
{
    QString result;
    qsizetype at = 0;
    for (const Placeholder &p : placeholdersOf(text)) {
        result += text.mid(at, p.start - at);
        // at moves past the placeholder, so the next copy starts right after its closing brace.
        at = p.start + p.length;
        const QString name = p.name.toLower();
        if (name == QLatin1String("count")) {
            result += numberLocale().toString(count);
        } else if (name == QLatin1String("printed")) {
            result += printed;
        } else if (name == QLatin1String("page") || name == QLatin1String("pages")) {
            // With page 0 the placeholder's own text is kept, so {page} and {pages} stay in the
            // result.
            result += page == 0 ? text.mid(p.start, p.length)
                                : numberLocale().toString(name == QLatin1String("page") ? page : pages);
        } else {
            const int field = reportFieldIndex(fields, p.name);
            // An unknown field, a missing row or a row too short adds nothing, so the placeholder
            // disappears from the text.
            if (row && field >= 0 && field < row->size())
                result += formatReportValue(row->at(field), formatOf(p));
        }
    }
    result += text.mid(at);
    return result;
}

ValueFormat Expansion::formatOf(const Placeholder &p) const
{
    // A format written in the placeholder wins. A bare {Apuro} takes the format of the first
    // column whose field is Apuro.
    if (p.format.kind != FieldFormat::Text)
        return p.format;
    for (const ReportColumn &c : reportTemplate.columns) {
        if (c.field.compare(p.name, Qt::CaseInsensitive) == 0)
            return c.format;
    }
    return p.format;
}

} // namespace brisvana
