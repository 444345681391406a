#pragma once

#include "store/database_file.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace brisvana {

// Report templates (.rpt files in the working folder) are UTF-8 text, one
// directive a line. A directive is a keyword followed by its values, parted
// by blanks; a value with blanks is written in double quotes (\" and \\ stand
// for a quote and a backslash inside them). "#" outside quotes starts a
// comment; blank lines are ignored. TEXT is a text in the language the
// program is written in (the first of languages()).
//
//   brisvana-report 1               first directive: the format, version 1
//   database Reports.mdb            Definições.mdb, Dados.mdb or Reports.mdb
//   table TbActualização            the table whose rows the report shows
//   order Nome Localidade           fields the rows are sorted by, ascending:
//                                   texts as names are sorted on screen,
//                                   numbers as numbers; table order breaks
//                                   ties ("rowid" is table order; the default)
//   page A4 landscape               paper (A3, A4, A5, Letter, Legal) and
//                                   orientation (portrait, landscape); A4 portrait
//   margins 12                      page margins in millimetres (15)
//   font-size 9                     body text in points (9), from 6 to 16
//   title TEXT                      required; at the top of every page
//   subtitle TEXT                   optional line under the title
//   header left|center|right TEXT   small line above the title
//   footer left|center|right TEXT   line at the foot of every page
//   column FIELD TEXT [width=N] [align=left|center|right] [format=F] [sum]
//                                   a column of the table: the field, its
//                                   heading, its share N of the line's width
//                                   (10), its alignment (left for text and
//                                   date, right for numbers), its format and
//                                   whether groups and the report total it;
//                                   at most kMaxReportColumns columns
//   group FIELD...                  rows with equal values of these fields
//                                   (each one a column) form a group: a
//                                   heading row shows their values in their
//                                   columns, the group's rows leave them blank
//   subtotal TEXT                   a group ends with this label and the sums
//   page-per-group                  every group starts on a page of its own
//   note FIELD                      a row whose FIELD is empty shows its
//                                   text columns and only the numbers that
//                                   are not zero (a note, when all are)
//   signature left|right TEXT       a group ends, under its subtotal, with a
//                                   line to sign on in the left or right half
//                                   of the page, labelled TEXT underneath
//   total TEXT                      the report ends with this label and the sums
//   empty TEXT                      shown when the table has no rows
//   language CODE                   the texts of the language CODE (as
//                                   languages() has it: EN) follow, each on
//                                   the line of its directive without its
//                                   other values: title TEXT, subtitle TEXT,
//                                   header|footer left|center|right TEXT,
//                                   column FIELD TEXT, subtotal TEXT,
//                                   signature left|right TEXT, total TEXT,
//                                   empty TEXT; the report's other
//                                   directives come before the first
//                                   language. A text a language leaves out
//                                   is shown as the first language's.
//
// Older templates (working folders keep their copies) give a text's English
// on its directive's line, after the text: title "Receitas" "Income".
//
// Formats: text (the value as stored; the default), integer, number:N (N
// decimals, 0 to 6, in the system's number format), cents (whole cents shown
// as euros, a comma, two-digit cents and " €"), amount (a text already
// written as euros, a comma and two-digit cents: shown as stored, summed as
// cents), date (a day stored as YYYY-MM-DD, in the system's short date form),
// income:TAKINGS:SHARE (the operator's income in euros, stored rounded to 3
// decimals and shown so; summed as the update report's window sums it: the
// income of every row made again from its fields TAKINGS, an amount or
// cents, and SHARE, a percentage, in single precision, added in the
// report's order and rounded to 3 decimals once, so that the sum is the
// window's and not a sum of rounded rows).
//
// Texts may hold placeholders: {FIELD} or {FIELD:FORMAT} takes the value of
// a field, from the first row of the report (title, subtitle, header,
// footer, total) or of the group (subtotal, signature); a subtitle with
// fields is left out when there are no rows. {count} is the number of rows
// of the report or of the group, {printed} the date and time of printing,
// {page} the page number and {pages} the number of pages (of the whole
// report, also with page-per-group).
//
// A subtotal or total label stands right-aligned in the columns before the
// first summed column, or across the line when no column is summed. A
// group's subtotal and signatures stay on one page, with room to sign above
// the lines.

// The most columns a report has: more would not fit a line of any page.
constexpr int kMaxReportColumns = 40;

enum class FieldFormat { Text, Integer, Number, Cents, Amount, Date, Income };

struct ValueFormat {
    FieldFormat kind = FieldFormat::Text;
    int decimals = 0;     // for Number and Income
    QString takingsField; // for Income
    QString shareField;   // for Income
};

// A text of a template in the languages it is given in.
struct ReportText {
    // In the language the program is written in.
    QString text;
    // In other languages, by language code.
    QMap<QString, QString> translations;

    bool isEmpty() const { return text.isEmpty(); }
    // The text in the language whose code is CODE, or the first language's.
    QString in(const QString &code) const { return translations.value(code, text); }
    // The text in the language IDIOMA (an index of languages()).
    QString in(int idioma) const;
    // The text in every language, the first language's first.
    QStringList all() const;
};

enum class ColumnAlignment { Left, Center, Right };

struct ReportColumn {
    QString field;
    ReportText heading;
    double width = 10;
    ColumnAlignment alignment = ColumnAlignment::Left;
    ValueFormat format;
    bool sum = false;
};

struct ReportTemplate {
    QString fileName;
    DatabaseFile database = DatabaseFile::Reports;
    QString table;
    QStringList order;
    QString paper = QStringLiteral("A4");
    bool landscape = false;
    double marginMillimetres = 15;
    double fontSize = 9;
    ReportText title;
    ReportText subtitle;
    std::array<ReportText, 3> header; // left, centre, right
    std::array<ReportText, 3> footer;
    QList<ReportColumn> columns;
    QStringList groupFields;
    std::optional<ReportText> subtotal;
    bool pagePerGroup = false;
    QString noteField;                    // empty: no row is a note
    std::array<ReportText, 2> signatures; // left, right; none when both are empty
    std::optional<ReportText> total;
    ReportText empty;

    // Every field the report reads, each once (ignoring letter case): the
    // columns' first, then those of the placeholders.
    QStringList fields() const;
};

// A placeholder of a template text: {NAME} or {NAME:FORMAT}.
struct Placeholder {
    qsizetype start = 0;
    qsizetype length = 0;
    QString name;
    ValueFormat format;
};
// The placeholders of TEXT, which the parser has checked.
QList<Placeholder> placeholdersOf(const QString &text);
// Whether NAME is one of the placeholders that are no field: count, printed,
// page, pages.
bool isReportVariable(const QString &name);

// Reads TEXT, the template named FILENAME. Throws ReportError
// (TemplateMalformed) naming the line and what is wrong with it.
ReportTemplate parseReportTemplate(const QString &text, const QString &fileName);

// Reads the template FILENAME from FOLDER. Throws ReportError.
ReportTemplate loadReportTemplate(const QString &folder, const QString &fileName);

} // namespace brisvana
