#include "queries/client/form_consulta.h"
#include "queries/query_windows.h"

namespace brisvana::card_window {

void client(AppContext &context, QWidget *owner)
{
    // Loaded when first shown; a window already open comes to the front as it is.
    auto *window = shownWindowOf<Form_consulta>(owner);
    if (!window) {
        window = new Form_consulta(context, owner);
        window->load();
        window->show();
    }
    bringToFront(window);
}

} // namespace brisvana::card_window
