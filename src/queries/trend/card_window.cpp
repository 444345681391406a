#include "queries/query_windows.h"
#include "queries/trend/form_evolucao.h"

namespace brisvana::card_window {

// A new window each time it is chosen.
void trend(AppContext &context, QWidget *owner)
{
    (new Form_evolucao(context, owner))->show();
}

} // namespace brisvana::card_window
