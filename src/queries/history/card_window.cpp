#include "queries/history/form_relatorios.h"
#include "queries/query_windows.h"

namespace brisvana::card_window {

void history(AppContext &context, QWidget *owner)
{
    // Loaded when first shown, with the reading times of that moment.
    auto *window = shownWindowOf<Form_relatorios>(owner);
    if (!window) {
        window = new Form_relatorios(context, owner);
        window->show();
    }
    bringToFront(window);
}

} // namespace brisvana::card_window
