#pragma once

#include "base/failure.h"

#include <QDate>
#include <QString>

#include <optional>

namespace brisvana::report_tool {

// The choices of a run of the command line: what the windows let the user
// choose, given as options.
struct ReportChoices {
    QString folder;
    int idioma = 0;
    QString command;
    QString argument; // the update of "update" and "route"
    QDate from;
    QDate to;
    std::optional<QString> client;
    std::optional<QString> locality;
    std::optional<QString> sn;
    bool all = false;
    std::optional<QString> type; // A or B
    std::optional<int> days;
};

// Choices that do not make a report: told on one line, exit code 2.
using ChoiceError = TextFailure<FailureKind::BadChoice>;

// Choices that name what the working folder does not hold (a client, a
// town, a device): told on one line, exit code 1.
using UnknownChoice = TextFailure<FailureKind::UnknownChoice>;

} // namespace brisvana::report_tool
