/*
 * Reuses a shown query-by-update window of OWNER, or builds, loads and shows one, then brings it
 * to the front.
 */
#include "queries/query_windows.h"
#include "queries/update/form_consulta1.h"

namespace brisvana::card_window {

void update(AppContext &context, QWidget *owner)
{
    auto *window = shownWindowOf<Form_consulta1>(owner);
    if (!window) {
        window = new Form_consulta1(context, owner);
        window->load();
        window->show();
    }
    bringToFront(window);
}

} // namespace brisvana::card_window
