#pragma once

#include "queries/query_card.h"

#include <vector>

namespace brisvana {

// Every query's card, in the order of their folders' names.
const std::vector<QueryCard> &queryCards();

// The cards with an item in the query menu, in the menu's order.
std::vector<const QueryCard *> menuCards();

// Every command of brisvana-report, in the order --help lists them.
std::vector<const QueryCommand *> queryCommands();

// The command named NAME; nullptr when there is none.
const QueryCommand *queryCommand(const QString &name);

// The options the commands read, each once, in the order of the commands
// that read them.
std::vector<CommandOption> commandOptions();

// The commands as --help lists them: a line a command and its argument,
// then the lines of its help.
QString commandsHelp();

} // namespace brisvana
