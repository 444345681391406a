#include "queries/cashcount/cash_count_window.h"
#include "queries/query_windows.h"

namespace brisvana::card_window {

// A new window each time it is chosen, on the last update.
void cashcount(AppContext &context, QWidget *owner)
{
    (new CashCountWindow(context, owner))->show();
}

} // namespace brisvana::card_window
