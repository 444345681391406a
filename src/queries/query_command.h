#pragma once

#include "base/failure.h"

#include "platform/result_table.h"
#include "reports/table_export.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <optional>

namespace brisvana {

// The choices of a run of the command line: what the windows let the user
// choose, given as options.
struct ReportChoices {
    QString folder;
    int idioma = 0;
    QString command;
    QString argument; // the argument of a command that takes one ("update 2")
    QDate from;
    QDate to;
    std::optional<QString> client;
    std::optional<QString> locality;
    std::optional<QString> sn;
    bool all = false;
    std::optional<QString> type; // A or B
    std::optional<int> days;
    // Every option given to the command, by name, as written (a switch as an
    // empty text): a command reads there the options only it declares,
    // without a field of its own here.
    QMap<QString, QString> given;

    std::optional<QString> option(const QString &name) const
    {
        const auto found = given.constFind(name);
        return found == given.cend() ? std::nullopt : std::optional<QString>(*found);
    }
};

// What a command gives: the result as its window shows it and, for a
// window that prints it, its printed pages.
struct CommandResult {
    ResultTable table;
    PrintedPages printed;
};

// Choices that do not make a report: told on one line, exit code 2.
using ChoiceError = TextFailure<FailureKind::BadChoice>;

// Choices that name what the working folder does not hold (a client, a
// town, a device): told on one line, exit code 1.
using UnknownChoice = TextFailure<FailureKind::UnknownChoice>;

} // namespace brisvana
