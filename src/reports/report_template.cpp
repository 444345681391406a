/*
 * Turns a line-based report template into a ReportTemplate. loadReportTemplate reads the file,
 * insists on UTF-8, drops a byte order mark and CRLF endings, and passes the text to
 * parseReportTemplate. Each line is split into bare and quoted tokens. The first line must be the
 * version line, and later directives fill the template until the first "language" line. After
 * that, every line translates a text the report already has, through readLanguageText. Every error
 * throws a TemplateMalformed ReportError with its line through Malformed, and checks for missing
 * parts run after the last line.
 */
#include "reports/report_template.h"

#include "context/language.h"
#include "reports/report_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace brisvana {

namespace {

// The opening line must give exactly this number, and any other number is refused as an unknown
// format version.
constexpr int kFormatVersion = 1;

struct Token {
    QString text;
    // A quoted token is always text, even when it holds "=" or reads "sum". isTextToken and
    // parseColumn depend on this.
    bool quoted = false;
};

class Malformed {
public:
    // The file name is held by reference, so it must outlive the object. In parseReportTemplate it
    // is the function's own parameter.
    Malformed(const QString &fileName, int line)
        : m_fileName(fileName)
        , m_line(line)
    {
    }
    // Because it never returns, callers can go on right after a failed check. For example,
    // parseColumn dereferences the format that formatNamed returned.
    [[noreturn]] void operator()(const QString &what) const
    {
        throw ReportError(ReportError::Kind::TemplateMalformed, m_fileName,
                          QStringLiteral("line %1: %2").arg(m_line).arg(what));
    }

private:
    const QString &m_fileName;
    int m_line;
};

// "#" outside quotes ends the line. A quoted text runs to the next unescaped quote, and a
// backslash keeps the character after it, so "a\"b" gives a"b. A bare token stops at a quote, so
// abc"d" gives two tokens.
QList<Token> tokenize(const QString &line, const Malformed &malformed)
{
    QList<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const QChar c = line[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('#')) {
            break;
        } else if (c == QLatin1Char('"')) {
            Token token{QString(), true};
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar d = line[i++];
                if (d == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                // A backslash as the last character is kept as itself. The loop then ends without
                // a closing quote, and the text is refused.
                if (d == QLatin1Char('\\') && i < n)
                    token.text += line[i++];
                else
                    token.text += d;
            }
            if (!closed)
                malformed(QStringLiteral("a quoted text is not closed"));
            tokens << token;
        } else {
            Token token;
            while (i < n && !line[i].isSpace() && line[i] != QLatin1Char('#') && line[i] != QLatin1Char('"'))
                token.text += line[i++];
            tokens << token;
        }
    }
    return tokens;
}

// The second value is 2 for cents and amount, N for number:N, and 3 for income. An income also
// keeps the two names after "income:", which fields() reads as the takings and share fields.
std::optional<ValueFormat> formatNamed(const QString &name)
{
    // Only one digit from 0 to 6 matches, so number:7 and number:10 are unknown formats.
    static const QRegularExpression number(QStringLiteral("^number:([0-6])$"));
    if (name == QLatin1String("text"))
        return ValueFormat{FieldFormat::Text, 0, {}, {}};
    if (name == QLatin1String("integer"))
        return ValueFormat{FieldFormat::Integer, 0, {}, {}};
    if (name == QLatin1String("cents"))
        return ValueFormat{FieldFormat::Cents, 2, {}, {}};
    if (name == QLatin1String("amount"))
        return ValueFormat{FieldFormat::Amount, 2, {}, {}};
    if (name == QLatin1String("date"))
        return ValueFormat{FieldFormat::Date, 0, {}, {}};
    const QRegularExpressionMatch m = number.match(name);
    if (m.hasMatch())
        return ValueFormat{FieldFormat::Number, m.captured(1).toInt(), {}, {}};
    // Neither name may hold a colon or a space, so "income:a:b:c" is unknown.
    static const QRegularExpression income(QStringLiteral("^income:([^:\\s]+):([^:\\s]+)$"));
    const QRegularExpressionMatch i = income.match(name);
    if (i.hasMatch())
        return ValueFormat{FieldFormat::Income, 3, i.captured(1), i.captured(2)};
    return std::nullopt;
}

const QRegularExpression &placeholderPattern()
{
    // Matches "{name}" or "{name:format}". The name may not hold braces or a colon, and the format
    // may not hold braces. checkPlaceholders and placeholdersOf share this pattern so they find
    // the same placeholders.
    static const QRegularExpression pattern(QStringLiteral("\\{([^{}:]*)(?::([^{}]*))?\\}"));
    return pattern;
}

// Checks the placeholders of TEXT; those of page numbers only where a page is
// known (headers and footers).
void checkPlaceholders(const QString &text, bool pageNumbers, const Malformed &malformed)
{
    auto it = placeholderPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // "{ }" trims to an empty name and is refused like "{}".
        const QString name = m.captured(1).trimmed();
        if (name.isEmpty())
            malformed(QStringLiteral("an empty placeholder {}"));
        if (m.hasCaptured(2) && !formatNamed(m.captured(2).trimmed()))
            malformed(QStringLiteral("unknown format \"%1\" in {%2}").arg(m.captured(2), m.captured(0)));
        const QString lower = name.toLower();
        // The page variables are matched case-insensitively, so "{Page}" in a title is refused
        // too.
        if (!pageNumbers && (lower == QLatin1String("page") || lower == QLatin1String("pages")))
            malformed(QStringLiteral("{%1} belongs in a header or footer").arg(name));
    }
    // A brace that is not part of a placeholder is a mistake.
    QString rest = text;
    // Once matched placeholders are removed, only stray braces are left. For example, "{a{b}"
    // matches only "{b}", so "{a" remains and is refused.
    rest.remove(placeholderPattern());
    if (rest.contains(QLatin1Char('{')) || rest.contains(QLatin1Char('}')))
        malformed(QStringLiteral("an unmatched brace in \"%1\"").arg(text));
}

// The language whose text an older template gives after a text on the
// same line.
const QString kOlderSecondLanguage = QStringLiteral("EN");

bool isTextToken(const QList<Token> &tokens, qsizetype i)
{
    // Quoted tokens are text. Bare tokens are text unless they hold "=" or are the word sum, so
    // column options after a heading are never taken for its English. An index past the end gives
    // false.
    return i < tokens.size() && (tokens[i].quoted || !tokens[i].text.contains(QLatin1Char('=')))
           && !(!tokens[i].quoted && tokens[i].text == QLatin1String("sum"));
}

// The text at INDEX, and after it, as older templates write it, the
// text's English.
ReportText takeText(const QList<Token> &tokens, qsizetype &index, const QString &keyword, bool pageNumbers,
                    const Malformed &malformed)
{
    if (!isTextToken(tokens, index))
        malformed(QStringLiteral("%1 needs a text").arg(keyword));
    ReportText text;
    text.text = tokens[index++].text;
    // A second text right after the first is the older form's English. For example, title "Vendas"
    // "Sales" keeps "Vendas" as the text and "Sales" under kOlderSecondLanguage.
    if (isTextToken(tokens, index))
        text.translations.insert(kOlderSecondLanguage, tokens[index++].text);
    // An empty quoted text "" passes isTextToken and is refused here.
    if (text.text.isEmpty())
        malformed(QStringLiteral("%1 needs a text").arg(keyword));
    // Every text is checked, the English one included, with the page variables allowed only where
    // pageNumbers says so.
    for (const QString &each : text.all())
        checkPlaceholders(each, pageNumbers, malformed);
    return text;
}

// The directives of a language's texts, with the values that name the text
// before it: header, footer and signature a slot, column a field.
bool namesItsText(const QString &keyword)
{
    // For these directives, the token after the keyword names which text the line is for.
    return keyword == QLatin1String("header") || keyword == QLatin1String("footer")
           || keyword == QLatin1String("signature") || keyword == QLatin1String("column");
}

// Gives TARGET the text of the language CODE from the line TOKENS, which
// holds its directive, the values that name the text (NAMES of them) and
// one text.
void addTranslation(ReportText &target, const QString &code, const QList<Token> &tokens, qsizetype names,
                    bool pageNumbers, const Malformed &malformed)
{
    const QString &keyword = tokens[0].text;
    const qsizetype at = 1 + names;
    // Exactly one non-empty text must follow the names. For "header left" the names count is 1, so
    // the line must have three tokens, with the text at index 2.
    if (tokens.size() != at + 1 || !isTextToken(tokens, at) || tokens[at].text.isEmpty())
        malformed(QStringLiteral("%1 in language %2 needs one text").arg(keyword, code));
    // A translation must stand for a text the report gave before its first language line. An
    // absent subtotal or total reaches this point as an empty throwaway target and is refused.
    if (target.isEmpty())
        malformed(QStringLiteral("%1 in language %2 has no text of the report to stand for").arg(keyword, code));
    checkPlaceholders(tokens[at].text, pageNumbers, malformed);
    // A language given later replaces nothing that came earlier, because each language starts with
    // an empty set of translated texts.
    target.translations.insert(code, tokens[at].text);
}

std::optional<DatabaseFile> databaseNamed(const QString &name)
{
    // Names are compared case-insensitively with each file's databaseFileName.
    for (DatabaseFile file : allDatabaseFiles()) {
        if (databaseFileName(file).compare(name, Qt::CaseInsensitive) == 0)
            return file;
    }
    return std::nullopt;
}

// The slot indexes header and footer as left 0, center 1 and right 2. Signatures use only left and
// right, stored at 0 and 1.
std::optional<int> slotNamed(const QString &name)
{
    if (name == QLatin1String("left"))
        return 0;
    if (name == QLatin1String("center"))
        return 1;
    if (name == QLatin1String("right"))
        return 2;
    return std::nullopt;
}

double numberBetween(const QString &text, double low, double high, const QString &what, const Malformed &malformed)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Both bounds are inclusive, and text that does not convert to a number is refused the same
    // way.
    if (!ok || value < low || value > high)
        malformed(
            QStringLiteral("%1 must be a number from %2 to %3, not \"%4\"").arg(what).arg(low).arg(high).arg(text));
    return value;
}

ReportColumn parseColumn(const QList<Token> &tokens, const Malformed &malformed)
{
    // A column line is the field, the heading with an optional English text, then options: sum,
    // width=, align= and format=. The options may come in any order.
    if (tokens.size() < 3)
        malformed(QStringLiteral("column needs a field and a heading"));
    ReportColumn column;
    column.field = tokens[1].text;
    qsizetype i = 2;
    column.heading = takeText(tokens, i, QStringLiteral("column"), false, malformed);
    std::optional<ColumnAlignment> alignment;
    for (; i < tokens.size(); ++i) {
        const QString option = tokens[i].text;
        if (!tokens[i].quoted && option == QLatin1String("sum")) {
            column.sum = true;
            continue;
        }
        const qsizetype eq = option.indexOf(QLatin1Char('='));
        const QString key = option.left(eq);
        const QString value = option.mid(eq + 1);
        // Options must be bare key=value tokens, so a quoted token, or a bare token with no "=",
        // is refused after the heading.
        if (tokens[i].quoted || eq < 0)
            malformed(QStringLiteral("unexpected \"%1\" in column %2").arg(option, column.field));
        if (key == QLatin1String("width")) {
            column.width = numberBetween(value, 1, 1000, QStringLiteral("width"), malformed);
        } else if (key == QLatin1String("align")) {
            if (value == QLatin1String("left"))
                alignment = ColumnAlignment::Left;
            else if (value == QLatin1String("center"))
                alignment = ColumnAlignment::Center;
            else if (value == QLatin1String("right"))
                alignment = ColumnAlignment::Right;
            else
                malformed(QStringLiteral("align must be left, center or right, not \"%1\"").arg(value));
        } else if (key == QLatin1String("format")) {
            const std::optional<ValueFormat> format = formatNamed(value);
            if (!format)
                malformed(QStringLiteral("unknown format \"%1\"").arg(value));
            column.format = *format;
        } else {
            malformed(QStringLiteral("unknown column option \"%1\"").arg(key));
        }
    }
    const FieldFormat kind = column.format.kind;
    // Every format except text and date counts as a number, both for summing and for the default
    // alignment.
    const bool numeric = kind != FieldFormat::Text && kind != FieldFormat::Date;
    if (column.sum && !numeric)
        malformed(QStringLiteral("column %1 cannot be summed: its format is not a number").arg(column.field));
    // The default is worked out after all options are read, so format=cents without align= gives
    // Right even when it comes last.
    column.alignment = alignment.value_or(numeric ? ColumnAlignment::Right : ColumnAlignment::Left);
    return column;
}

// Reads the line TOKENS of the texts of LANGUAGE into T: the text of a
// title, heading, label or the like that T already has. TRANSLATED holds the
// texts the language has given.
void readLanguageText(ReportTemplate &t, const QString &language, const QList<Token> &tokens, QSet<QString> &translated,
                      const Malformed &malformed)
{
    const QString &keyword = tokens[0].text;
    static const QSet<QString> texts{
        QStringLiteral("title"),     QStringLiteral("subtitle"), QStringLiteral("header"),
        QStringLiteral("footer"),    QStringLiteral("column"),   QStringLiteral("subtotal"),
        QStringLiteral("signature"), QStringLiteral("total"),    QStringLiteral("empty")};
    // Only texts may be translated, so a directive such as table after a language line is refused.
    if (!texts.contains(keyword))
        malformed(QStringLiteral("%1 belongs before the first language").arg(keyword));
    const qsizetype names = namesItsText(keyword) ? 1 : 0;
    if (tokens.size() < names + 2)
        malformed(QStringLiteral("%1 in language %2 needs one text").arg(keyword, language));
    // The key includes the slot or field, so "header left" and "header right" differ. Keys are
    // lowercased before the duplicate check, so "column Name" and "column name" in one language
    // clash.
    const QString key = names ? keyword + QLatin1Char(' ') + tokens[1].text : keyword;
    if (translated.contains(key.toLower()))
        malformed(QStringLiteral("%1 is given twice in language %2").arg(key, language));
    translated.insert(key.toLower());
    ReportText none;
    ReportText *target = &none;
    bool pageNumbers = false;
    if (keyword == QLatin1String("title")) {
        target = &t.title;
    } else if (keyword == QLatin1String("subtitle")) {
        target = &t.subtitle;
    } else if (keyword == QLatin1String("subtotal")) {
        // An absent subtotal points at the throwaway text, and addTranslation refuses it as empty.
        target = t.subtotal ? &*t.subtotal : &none;
    } else if (keyword == QLatin1String("total")) {
        target = t.total ? &*t.total : &none;
    } else if (keyword == QLatin1String("empty")) {
        target = &t.empty;
    } else if (keyword == QLatin1String("header") || keyword == QLatin1String("footer")) {
        const std::optional<int> slot = slotNamed(tokens[1].text);
        if (!slot)
            malformed(QStringLiteral("%1 needs left, center or right, then a text").arg(keyword));
        target = &(keyword == QLatin1String("header") ? t.header : t.footer)[*slot];
        pageNumbers = true;
    } else if (keyword == QLatin1String("signature")) {
        const std::optional<int> slot = slotNamed(tokens[1].text);
        // Center is not a signature slot. Right, which is slot 2, is stored at index 1.
        if (!slot || *slot == 1)
            malformed(QStringLiteral("signature needs left or right, then a text"));
        target = &t.signatures[*slot == 0 ? 0 : 1];
    } else {
        // No break: if two columns share a field case-insensitively, the last one gets the
        // translation.
        for (ReportColumn &column : t.columns) {
            if (column.field.compare(tokens[1].text, Qt::CaseInsensitive) == 0)
                target = &column.heading;
        }
        if (target == &none)
            malformed(
                QStringLiteral("column %1 in language %2 is not a column of the report").arg(tokens[1].text, language));
    }
    addTranslation(*target, language, tokens, names, pageNumbers, malformed);
}

} // namespace

QString ReportText::in(int idioma) const
{
    // Looks up the language code at index idioma of languages() and uses the string overload.
    return in(languages().at(size_t(idioma)).code);
}

QStringList ReportText::all() const
{
    // The main text always comes first, followed by the translations in the map's order.
    QStringList texts{text};
    for (const QString &translation : translations)
        texts << translation;
    return texts;
}

bool isReportVariable(const QString &name)
{
    // Names are matched case-insensitively. fields() leaves these out because they are not table
    // fields.
    static const QSet<QString> variables{QStringLiteral("count"), QStringLiteral("printed"), QStringLiteral("page"),
                                         QStringLiteral("pages")};
    return variables.contains(name.toLower());
}

QList<Placeholder> placeholdersOf(const QString &text)
{
    QList<Placeholder> list;
    auto it = placeholderPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        Placeholder p;
        p.start = m.capturedStart(0);
        p.length = m.capturedLength(0);
        p.name = m.captured(1).trimmed();
        if (m.hasCaptured(2))
            p.format = formatNamed(m.captured(2).trimmed()).value_or(ValueFormat{});
        list << p;
    }
    return list;
}

QStringList ReportTemplate::fields() const
{
    // The order is column fields, then the note field, then income source fields, then placeholder
    // names. Repeats are dropped case-insensitively, and the first spelling is kept.
    // readReportRows cuts each row back to this list's length, so row values line up with these
    // fields in this order.
    QStringList list;
    const auto add = [&list](const QString &field) {
        if (!list.contains(field, Qt::CaseInsensitive))
            list << field;
    };
    for (const ReportColumn &c : columns)
        add(c.field);
    if (!noteField.isEmpty())
        add(noteField);
    // The fields an income is made again from, for its sum.
    for (const ReportColumn &c : columns) {
        if (c.format.kind == FieldFormat::Income) {
            add(c.format.takingsField);
            add(c.format.shareField);
        }
    }
    // Every text is scanned with its translations, so a placeholder that appears only in a
    // translation still adds its field.
    QList<const ReportText *> texts{&title, &subtitle, &empty};
    for (const ReportText &t : header)
        texts << &t;
    for (const ReportText &t : footer)
        texts << &t;
    if (subtotal)
        texts << &*subtotal;
    for (const ReportText &t : signatures)
        texts << &t;
    if (total)
        texts << &*total;
    for (const ReportText *t : std::as_const(texts)) {
        for (const QString &s : t->all()) {
            for (const Placeholder &p : placeholdersOf(s)) {
                if (!isReportVariable(p.name))
                    add(p.name);
            }
        }
    }
    return list;
}

ReportTemplate parseReportTemplate(const QString &text, const QString &fileName)
{
    ReportTemplate t;
    t.fileName = fileName;
    QSet<QString> seen;
    bool started = false;
    // The language whose texts the lines give, after the first "language";
    // the texts each has given.
    QString language;
    QSet<QString> languagesSeen;
    QSet<QString> translated;
    // Lines are numbered from 1, counting blank ones, because loadReportTemplate has already
    // turned CRLF into LF.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int number = 1; number <= lines.size(); ++number) {
        const Malformed malformed(fileName, number);
        const QList<Token> tokens = tokenize(lines[number - 1], malformed);
        // Blank lines and lines holding only a comment are skipped everywhere, even before the
        // version line.
        if (tokens.isEmpty())
            continue;
        if (tokens[0].quoted)
            malformed(QStringLiteral("a line must start with a directive"));
        const QString keyword = tokens[0].text;
        const qsizetype values = tokens.size() - 1;
        const auto needValues = [&](qsizetype low, qsizetype high) {
            if (values < low || values > high)
                malformed(QStringLiteral("wrong number of values for %1").arg(keyword));
        };
        if (!started) {
            // The first line that is not blank must be the version line, with exactly one value.
            if (keyword != QLatin1String("brisvana-report"))
                malformed(QStringLiteral("a report template starts with \"brisvana-report %1\"").arg(kFormatVersion));
            needValues(1, 1);
            if (tokens[1].text != QString::number(kFormatVersion))
                malformed(QStringLiteral("format version %1 is not known").arg(tokens[1].text));
            started = true;
            continue;
        }
        if (keyword == QLatin1String("language")) {
            needValues(1, 1);
            static const QRegularExpression code(QStringLiteral("^[A-Za-z]+$"));
            // The code must be bare letters only, so "pt-BR" or a quoted code is refused.
            if (tokens[1].quoted || !code.match(tokens[1].text).hasMatch())
                malformed(QStringLiteral("language needs a language code, not \"%1\"").arg(tokens[1].text));
            language = tokens[1].text;
            if (languagesSeen.contains(language))
                malformed(QStringLiteral("language %1 is given twice").arg(language));
            languagesSeen.insert(language);
            // Each language starts a fresh set of translated texts, so two languages may translate
            // the same title.
            translated.clear();
            continue;
        }
        // After the first language line, every line is a translation. A column or table directive
        // placed there is refused by readLanguageText.
        if (!language.isEmpty()) {
            readLanguageText(t, language, tokens, translated, malformed);
            continue;
        }
        // These directives may appear at most once. Column may repeat up to kMaxReportColumns, and
        // header, footer and signature check for repeats in each slot.
        static const QSet<QString> once{
            QStringLiteral("database"),       QStringLiteral("table"),    QStringLiteral("order"),
            QStringLiteral("page"),           QStringLiteral("margins"),  QStringLiteral("font-size"),
            QStringLiteral("title"),          QStringLiteral("subtitle"), QStringLiteral("group"),
            QStringLiteral("subtotal"),       QStringLiteral("total"),    QStringLiteral("empty"),
            QStringLiteral("page-per-group"), QStringLiteral("note")};
        if (once.contains(keyword)) {
            if (seen.contains(keyword))
                malformed(QStringLiteral("%1 is given twice").arg(keyword));
            seen.insert(keyword);
        }
        // A text directive's text, and nothing after it.
        const auto wholeText = [&](qsizetype from, bool pageNumbers) {
            qsizetype index = from;
            const ReportText text = takeText(tokens, index, keyword, pageNumbers, malformed);
            if (index < tokens.size())
                malformed(QStringLiteral("unexpected \"%1\" after %2").arg(tokens[index].text, keyword));
            return text;
        };
        if (keyword == QLatin1String("database")) {
            needValues(1, 1);
            const std::optional<DatabaseFile> file = databaseNamed(tokens[1].text);
            if (!file)
                malformed(QStringLiteral("unknown database file \"%1\"").arg(tokens[1].text));
            t.database = *file;
        } else if (keyword == QLatin1String("table")) {
            needValues(1, 1);
            t.table = tokens[1].text;
        } else if (keyword == QLatin1String("order")) {
            // From 1 to 100 fields. A field named rowid keeps the table's own order in
            // readReportRows.
            needValues(1, 100);
            for (qsizetype i = 1; i < tokens.size(); ++i)
                t.order << tokens[i].text;
        } else if (keyword == QLatin1String("page")) {
            needValues(2, 2);
            static const QStringList papers{QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"),
                                            QStringLiteral("Letter"), QStringLiteral("Legal")};
            // Paper names are matched case-sensitively, so "a4" is unknown.
            if (!papers.contains(tokens[1].text))
                malformed(QStringLiteral("unknown paper \"%1\"").arg(tokens[1].text));
            t.paper = tokens[1].text;
            if (tokens[2].text == QLatin1String("landscape"))
                t.landscape = true;
            else if (tokens[2].text != QLatin1String("portrait"))
                malformed(QStringLiteral("orientation must be portrait or landscape"));
        } else if (keyword == QLatin1String("margins")) {
            needValues(1, 1);
            t.marginMillimetres = numberBetween(tokens[1].text, 0, 50, QStringLiteral("margins"), malformed);
        } else if (keyword == QLatin1String("font-size")) {
            needValues(1, 1);
            // Margins must be between 0 and 50 millimetres, and the font size between 6 and 16,
            // bounds included.
            t.fontSize = numberBetween(tokens[1].text, 6, 16, QStringLiteral("font-size"), malformed);
        } else if (keyword == QLatin1String("title")) {
            t.title = wholeText(1, false);
        } else if (keyword == QLatin1String("subtitle")) {
            t.subtitle = wholeText(1, false);
        } else if (keyword == QLatin1String("header") || keyword == QLatin1String("footer")) {
            // Checking values first keeps tokens[1] from being read for a header or footer line
            // with no values.
            const std::optional<int> slot = values >= 1 ? slotNamed(tokens[1].text) : std::nullopt;
            if (!slot)
                malformed(QStringLiteral("%1 needs left, center or right, then a text").arg(keyword));
            auto &parts = keyword == QLatin1String("header") ? t.header : t.footer;
            if (!parts[*slot].isEmpty())
                malformed(QStringLiteral("%1 %2 is given twice").arg(keyword, tokens[1].text));
            parts[*slot] = wholeText(2, true);
        } else if (keyword == QLatin1String("column")) {
            // The limit is checked before parsing, so the column line after the last allowed one
            // is refused.
            if (t.columns.size() >= kMaxReportColumns)
                malformed(QStringLiteral("a report has at most %1 columns").arg(kMaxReportColumns));
            t.columns << parseColumn(tokens, malformed);
        } else if (keyword == QLatin1String("group")) {
            needValues(1, 100);
            for (qsizetype i = 1; i < tokens.size(); ++i)
                t.groupFields << tokens[i].text;
        } else if (keyword == QLatin1String("page-per-group")) {
            needValues(0, 0);
            t.pagePerGroup = true;
        } else if (keyword == QLatin1String("note")) {
            needValues(1, 1);
            t.noteField = tokens[1].text;
        } else if (keyword == QLatin1String("signature")) {
            // Signature lines in the main part follow the same slot rules as signature lines in a
            // language part.
            const std::optional<int> slot = values >= 1 ? slotNamed(tokens[1].text) : std::nullopt;
            if (!slot || *slot == 1)
                malformed(QStringLiteral("signature needs left or right, then a text"));
            ReportText &label = t.signatures[*slot == 0 ? 0 : 1];
            if (!label.isEmpty())
                malformed(QStringLiteral("signature %1 is given twice").arg(tokens[1].text));
            label = wholeText(2, false);
        } else if (keyword == QLatin1String("subtotal")) {
            t.subtotal = wholeText(1, false);
        } else if (keyword == QLatin1String("total")) {
            t.total = wholeText(1, false);
        } else if (keyword == QLatin1String("empty")) {
            t.empty = wholeText(1, false);
        } else {
            malformed(QStringLiteral("unknown directive \"%1\"").arg(keyword));
        }
    }

    // What is missing is told at the last line.
    const Malformed atEnd(fileName, std::max(1, int(lines.size()) - (lines.last().isEmpty() ? 1 : 0)));
    if (!started)
        atEnd(QStringLiteral("the file is empty"));
    if (!seen.contains(QStringLiteral("database")))
        atEnd(QStringLiteral("no database is named"));
    if (t.table.isEmpty())
        atEnd(QStringLiteral("no table is named"));
    if (t.title.isEmpty())
        atEnd(QStringLiteral("the report has no title"));
    if (t.columns.isEmpty())
        atEnd(QStringLiteral("the report has no column"));
    // Group fields must match a column case-insensitively.
    for (const QString &field : std::as_const(t.groupFields)) {
        const bool isColumn = std::any_of(t.columns.cbegin(), t.columns.cend(), [&](const ReportColumn &c) {
            return c.field.compare(field, Qt::CaseInsensitive) == 0;
        });
        if (!isColumn)
            atEnd(QStringLiteral("the group field %1 is not a column").arg(field));
    }
    // A subtotal, page-per-group and a signature each need at least one group field.
    if (t.subtotal && t.groupFields.isEmpty())
        atEnd(QStringLiteral("a subtotal needs a group"));
    if (t.pagePerGroup && t.groupFields.isEmpty())
        atEnd(QStringLiteral("page-per-group needs a group"));
    if ((!t.signatures[0].isEmpty() || !t.signatures[1].isEmpty()) && t.groupFields.isEmpty())
        atEnd(QStringLiteral("a signature needs a group"));
    return t;
}

ReportTemplate loadReportTemplate(const QString &folder, const QString &fileName)
{
    const QString path = QDir(folder).filePath(fileName);
    // Any path that is not a regular file, a folder included, counts as missing, and the error
    // names the folder's absolute path.
    if (!QFileInfo(path).isFile())
        throw ReportError(ReportError::Kind::TemplateMissing, fileName,
                          QStringLiteral("not in %1").arg(QDir(folder).absolutePath()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(ReportError::Kind::TemplateUnreadable, fileName, file.errorString());
    const QByteArray bytes = file.readAll();
    // A failed read is reported with the file's error string, the same way as a failed open.
    if (file.error() != QFileDevice::NoError)
        throw ReportError(ReportError::Kind::TemplateUnreadable, fileName, file.errorString());
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // Bytes that are not valid UTF-8 make the decoder report an error instead of becoming
    // replacement characters in the text.
    if (decoder.hasError())
        throw ReportError(ReportError::Kind::TemplateUnreadable, fileName, QStringLiteral("not UTF-8 text"));
    // A leading byte order mark is removed so that the first token is the version directive
    // itself.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Windows line endings become plain newlines before the text is split into lines.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return parseReportTemplate(text, fileName);
}

} // namespace brisvana
