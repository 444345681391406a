// The cash count: the cash counted at each café of an update.

#include "queries/query_card.h"

namespace brisvana::card {

QueryCard cashcount()
{
    QueryCard card;
    card.menu = QueryMenuItem{"mnu_contagem", QT_TRANSLATE_NOOP("brisvana::Form_inicio", "Co&ntagem"), nullptr, 11};
    return card;
}

} // namespace brisvana::card
