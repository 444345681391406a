#include "queries/alerts/form_alertas.h"
#include "queries/query_windows.h"

namespace brisvana::card_window {

// A new window each time it is chosen.
void alerts(AppContext &context, QWidget *owner)
{
    (new Form_alertas(context, owner))->show();
}

} // namespace brisvana::card_window
