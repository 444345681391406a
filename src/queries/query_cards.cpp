/*
 * Gathers the registered query cards once and derives from them the main window's menu, the
 * brisvana-report command list, lookup by name, the shared option list and the --help text. Every
 * view holds pointers into the one static list, which is never changed after it is built. Each
 * list is sorted stably by its place number, so equal places keep the build's order.
 */
#include "queries/query_cards.h"

#include <algorithm>

namespace brisvana {

// Every folder's card, as the build lists them (query_card_list.cpp.in).
std::vector<QueryCard> registeredCards();

const std::vector<QueryCard> &queryCards()
{
    // Built on the first call only; the pointers handed out below stay valid for the rest of the
    // run.
    static const std::vector<QueryCard> cards = registeredCards();
    return cards;
}

std::vector<const QueryCard *> menuCards()
{
    std::vector<const QueryCard *> cards;
    for (const QueryCard &card : queryCards()) {
        if (card.menu)
            cards.push_back(&card);
    }
    std::stable_sort(cards.begin(), cards.end(),
                     [](const QueryCard *a, const QueryCard *b) { return a->menu->place < b->menu->place; });
    return cards;
}

std::vector<const QueryCommand *> queryCommands()
{
    std::vector<const QueryCommand *> commands;
    for (const QueryCard &card : queryCards()) {
        for (const QueryCommand &command : card.commands)
            commands.push_back(&command);
    }
    std::stable_sort(commands.begin(), commands.end(),
                     [](const QueryCommand *a, const QueryCommand *b) { return a->helpPlace < b->helpPlace; });
    return commands;
}

const QueryCommand *queryCommand(const QString &name)
{
    // Searches in help order, so if two commands share a name, the one with the lower help place
    // is returned.
    for (const QueryCommand *command : queryCommands()) {
        if (name == QLatin1String(command->name))
            return command;
    }
    return nullptr;
}

std::vector<CommandOption> commandOptions()
{
    std::vector<CommandOption> options;
    for (const QueryCommand *command : queryCommands()) {
        for (const CommandOption &option : command->options) {
            // Options are matched by name only, and the first one met in help order keeps its
            // description. Two commands that both read client give one entry.
            const bool listed = std::any_of(options.begin(), options.end(), [&](const CommandOption &o) {
                return QLatin1String(o.name) == QLatin1String(option.name);
            });
            if (!listed)
                options.push_back(option);
        }
    }
    return options;
}

QString commandsHelp()
{
    // The name and its argument in a column of their own.
    const QString indent(18, QLatin1Char(' '));
    QString text;
    for (const QueryCommand *command : queryCommands()) {
        QString head = QLatin1String(command->name);
        if (command->argument)
            head += QLatin1Char(' ') + QLatin1String(command->argument);
        text += QStringLiteral("  ") + head.leftJustified(15) + QLatin1Char(' ');
        for (size_t i = 0; i < command->help.size(); ++i)
            text += (i == 0 ? QString() : indent) + QString::fromUtf8(command->help[i]) + QLatin1Char('\n');
    }
    return text;
}

} // namespace brisvana
