#include "queries/overshort/overshort_window.h"
#include "queries/query_windows.h"

namespace brisvana::card_window {

// A new window each time it is chosen.
void overshort(AppContext &context, QWidget *owner)
{
    (new OverShortWindow(context, owner))->show();
}

} // namespace brisvana::card_window
