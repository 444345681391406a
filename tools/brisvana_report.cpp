// brisvana-report: the reports and the query windows' results without a
// display, from a working folder, to PDF, CSV or XLSX (or CSV on standard
// output). The results are computed by the windows' own code; the only
// tables written are the scratch tables the same window fills.

#include "context/language.h"
#include "queries/chart/chart_drawing.h"
#include "queries/command_checks.h"
#include "queries/query_cards.h"
#include "reports/csv_export.h"
#include "reports/export_error.h"
#include "reports/report_error.h"
#include "reports/table_export.h"
#include "store/database_error.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace brisvana;

namespace {

// What --help says around the commands, which come from the query cards.
const char *const kHelpStart = "Produces a report or a query window's result from a working folder.\n"
                               "\n"
                               "Commands:\n";
const char *const kHelpEnd = "\n"
                             "The result goes to --output FILE as PDF (the printed pages), CSV or XLSX\n"
                             "by the file's extension, or as CSV to standard output (%1).\n"
                             "Days are written YYYY-MM-DD, from 0001-01-01 to 9999-12-31.\n"
                             "\n"
                             "Exit codes: 0 done, 1 the folder's data or the file could not be used, or\n"
                             "it holds no such client, town or device, 2 bad options.";

// How each language's CSV is written, for --help: "pt: \";\" and a decimal
// comma; en: \",\" and a decimal point".
QString csvStyles()
{
    QStringList styles;
    for (const Language &language : languages()) {
        const CsvStyle &csv = language.csv;
        styles << QStringLiteral("%1: \"%2\" and a decimal %3")
                      .arg(language.code.toLower(), csv.separator,
                           csv.decimalMark == QLatin1Char(',') ? QStringLiteral("comma") : QStringLiteral("point"));
    }
    return styles.join(QStringLiteral("; "));
}

// "a or b", "a, b or c".
QString oneOf(const QStringList &names)
{
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + names.last();
}

// The commands' names for the positional argument: "a, b or c".
QString commandList()
{
    QStringList names;
    for (const QueryCommand *command : queryCommands())
        names << QLatin1String(command->name);
    return oneOf(names);
}

// The --lang values, the first one the default: "pt (default) or en".
QString languageChoices()
{
    QStringList names = languageOptionNames();
    names.first() += QStringLiteral(" (default)");
    return oneOf(names);
}

int fail(int code, const QString &text)
{
    QTextStream(stderr) << "brisvana-report: " << text << '\n';
    return code;
}

// A day written YYYY-MM-DD and nothing else (no time), one the store can
// hold.
QDate dayOption(const QCommandLineParser &parser, const QString &name)
{
    return parser.isSet(name) ? command_checks::dayOf(name, parser.value(name)) : QDate();
}

std::optional<QString> textOption(const QCommandLineParser &parser, const QString &name)
{
    return parser.isSet(name) ? std::optional<QString>(parser.value(name)) : std::nullopt;
}

ReportChoices choicesOf(const QCommandLineParser &parser)
{
    ReportChoices c;
    c.folder =
        QDir(parser.isSet(QStringLiteral("folder")) ? parser.value(QStringLiteral("folder")) : QDir::currentPath())
            .absolutePath();
    if (!QFileInfo(c.folder).isDir())
        throw ChoiceError(QStringLiteral("the folder %1 does not exist").arg(c.folder));
    const std::optional<int> language = languageOfOption(parser.value(QStringLiteral("lang")));
    if (!language)
        throw ChoiceError(QStringLiteral("--lang must be %1").arg(oneOf(languageOptionNames())));
    c.idioma = *language;

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        throw ChoiceError(QStringLiteral("no command given; see --help"));
    c.command = positional[0];
    const QueryCommand *command = queryCommand(c.command);
    const bool takesArgument = command && command->argument;
    if (takesArgument && positional.size() != 2)
        throw ChoiceError(QStringLiteral("%1 needs one argument; see --help").arg(c.command));
    if (!takesArgument && positional.size() != 1)
        throw ChoiceError(QStringLiteral("unexpected argument \"%1\"").arg(positional.value(1)));
    c.argument = positional.value(1);

    c.from = dayOption(parser, QStringLiteral("from"));
    c.to = dayOption(parser, QStringLiteral("to"));
    c.client = textOption(parser, QStringLiteral("client"));
    c.locality = textOption(parser, QStringLiteral("locality"));
    c.sn = textOption(parser, QStringLiteral("sn"));
    c.type = textOption(parser, QStringLiteral("type"));
    c.all = parser.isSet(QStringLiteral("all"));
    if (parser.isSet(QStringLiteral("days"))) {
        bool ok = false;
        const int days = parser.value(QStringLiteral("days")).toInt(&ok);
        if (!ok || days < 0)
            throw ChoiceError(QStringLiteral("--days must be a whole number of days"));
        c.days = days;
    }
    for (const CommandOption &option : commandOptions()) {
        const QString name = QString::fromUtf8(option.name);
        if (parser.isSet(name))
            c.given.insert(name, option.valueName ? parser.value(name) : QString());
    }
    return c;
}

} // namespace

// Qt's own warnings (a missing runtime folder of the offscreen platform)
// would spoil the one-line errors; real failures are told by the program.
void quietWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        QTextStream(stderr) << text << '\n';
}

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietWarnings);
    // Pages are laid out with the system's fonts; no display is needed. The
    // charts are drawn on the graphics view, which wants a QApplication.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brisvana-report"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kHelpStart) + commandsHelp()
                                     + QString::fromUtf8(kHelpEnd).arg(csvStyles()));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), commandList());
    parser.addOptions({
        {QStringLiteral("folder"), QStringLiteral("The working folder (the current one by default)."),
         QStringLiteral("FOLDER")},
        {QStringLiteral("lang"), QStringLiteral("The language of the result: %1.").arg(languageChoices()),
         QStringLiteral("LANG"), languageOptionNames().constFirst()},
        {QStringLiteral("output"), QStringLiteral("The file to write: .pdf, .csv or .xlsx; a chart .png or .pdf."),
         QStringLiteral("FILE")},
    });
    for (const CommandOption &option : commandOptions()) {
        parser.addOption(QCommandLineOption(QString::fromUtf8(option.name), QString::fromUtf8(option.description),
                                            option.valueName ? QString::fromUtf8(option.valueName) : QString()));
    }
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(2, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }

    ReportChoices choices;
    try {
        choices = choicesOf(parser);
    } catch (const ChoiceError &e) {
        return fail(2, QString::fromStdString(e.what()));
    }
    // The translators live until the end, so that the results and the
    // failures are told in the chosen language.
    LanguageTranslators translators;
    translators.install(languages().at(size_t(choices.idioma)));
    const QueryCommand *command = queryCommand(choices.command);
    const QString output = parser.isSet(QStringLiteral("output"))
                               ? QDir::current().absoluteFilePath(parser.value(QStringLiteral("output")))
                               : QString();
    // A file of a type that cannot be written is a bad option, told before
    // anything is computed.
    const ExportError unknownType(ExportError::Kind::UnknownType, output, QFileInfo(output).suffix());
    try {
        if (command && command->chart) {
            if (output.isEmpty())
                return fail(2, QStringLiteral("%1 needs --output FILE.png or FILE.pdf").arg(choices.command));
            if (!isChartFileName(output))
                return fail(2, ExportError(ExportError::Kind::UnknownChartType, output, QFileInfo(output).suffix())
                                   .userText()
                                   .replace(QLatin1Char('\n'), QLatin1Char(' ')));
            try {
                saveChart(command->chart(choices), output, languages().at(size_t(choices.idioma)).locale);
            } catch (const ExportError &e) {
                return fail(1, e.userText().replace(QLatin1Char('\n'), QLatin1Char(' ')));
            }
            return 0;
        }
        if (!output.isEmpty() && !exportFormatOf(output))
            return fail(2, unknownType.userText().replace(QLatin1Char('\n'), QLatin1Char(' ')));
        if (!command)
            return fail(2, QStringLiteral("unknown command \"%1\"; see --help").arg(choices.command));
        const CommandResult result = command->table(choices);
        if (!output.isEmpty()) {
            exportTable(result.table, output, choices.idioma, result.printed);
        } else {
            QFile out;
            if (!out.open(stdout, QIODevice::WriteOnly))
                return fail(1, QStringLiteral("standard output cannot be written"));
            // A full disk under a redirection shows only when the bytes go out.
            const QByteArray bytes = csvBytes(result.table, choices.idioma, ByteOrderMark::Left);
            if (out.write(bytes) != bytes.size() || !out.flush())
                return fail(1, QStringLiteral("standard output cannot be written: %1").arg(out.errorString()));
        }
        return 0;
    } catch (const ChoiceError &e) {
        return fail(2, QString::fromStdString(e.what()));
    } catch (const UnknownChoice &e) {
        return fail(1, QString::fromStdString(e.what()));
    } catch (const ExportError &e) {
        return fail(1, e.userText().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    } catch (const DatabaseError &e) {
        return fail(1, e.userText().replace(QLatin1Char('\n'), QLatin1Char(' ')));
    } catch (const ReportError &e) {
        return fail(1, QString::fromUtf8(e.what()));
    }
}
