#include "queries/query_windows.h"
#include "queries/settlement/form_acerto.h"

namespace brisvana::card_window {

void settlement(AppContext &context, QWidget *owner)
{
    // One settlement window at a time, so that its printing prints the
    // statement it shows: a window already open comes to the front as it
    // is; a window just loaded opens on this month's statement of all clients.
    auto *window = shownWindowOf<Form_acerto>(owner);
    if (!window) {
        window = new Form_acerto(context, owner);
        window->show();
        window->runStatement();
    }
    bringToFront(window);
}

} // namespace brisvana::card_window
