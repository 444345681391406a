#include "queries/priority/form_maq_a_actualizar.h"
#include "queries/query_windows.h"

namespace brisvana::card_window {

void priority(AppContext &context, QWidget *owner)
{
    // Loaded once (at start-up, as a rule) and kept: shown with its last
    // result.
    auto *window = owner->findChild<Form_maq_a_actualizar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new Form_maq_a_actualizar(context, owner);
        window->load();
    }
    window->show();
    window->raise();
}

} // namespace brisvana::card_window
