#pragma once

#include "queries/chart/chart_data.h"
#include "queries/query_command.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace brisvana {

// An option of brisvana-report, written --NAME.
struct CommandOption {
    const char *name;
    const char *description; // as --help shows it
    const char *valueName;   // "NAME"; nullptr for a switch
};

// A command of brisvana-report: what a query gives without its window.
struct QueryCommand {
    const char *name;
    // The one argument it takes, as --help names it ("N" of "update N");
    // nullptr for none.
    const char *argument = nullptr;
    // Its lines of --help, beside the name and under it.
    std::vector<const char *> help;
    // The options it reads, besides --folder, --lang and --output.
    std::vector<CommandOption> options;
    // Where --help lists it among the commands: the lower first.
    int helpPlace = 0;
    // Exactly one of them: a result as its window shows it, or a chart.
    CommandResult (*table)(const ReportChoices &) = nullptr;
    ChartData (*chart)(const ReportChoices &) = nullptr;
};

// A query's item in the main window's query menu; its window is opened by
// the opener its folder registers beside the windows.
struct QueryMenuItem {
    const char *objectName;
    // Marked with QT_TRANSLATE_NOOP in the main window's context, whose
    // menu shows it.
    const char *caption;
    // Shown until the stored language is applied at start-up; nullptr for
    // the caption itself.
    const char *firstCaption = nullptr;
    // Where the menu lists it: the lower first.
    int place = 0;
};

// A query as it registers itself: its folder under queries/ declares its
// card once (card.cpp) and the build gathers every folder's card.
struct QueryCard {
    // Its folder's name, given by the build.
    QString name;
    std::optional<QueryMenuItem> menu;
    std::vector<QueryCommand> commands;
    // The templates of the working folder its printed pages are made from.
    QStringList templates;
};

// Options several queries read, described once.
namespace command_option {
inline const CommandOption client{"client", "The client's name.", "NAME"};
inline const CommandOption locality{"locality", "The client's locality (town).", "TOWN"};
inline const CommandOption sn{"sn", "One device, by serial number.", "SN"};
inline const CommandOption all{"all", "All clients, or all devices of the client.", nullptr};
inline const CommandOption from{"from", "The first day, YYYY-MM-DD.", "DAY"};
inline const CommandOption to{"to", "The last day, YYYY-MM-DD.", "DAY"};
} // namespace command_option

} // namespace brisvana
