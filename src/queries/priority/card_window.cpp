/*
 * Opens the main window's single priority-visits window, making and loading it first if needed,
 * and raises it.
 */
#include "queries/priority/form_maq_a_actualizar.h"
#include "queries/query_windows.h"

namespace brisvana::card_window {

void priority(AppContext &context, QWidget *owner)
{
    Form_maq_a_actualizar &window = Form_maq_a_actualizar::of(context, owner);
    window.show();
    window.raise();
}

} // namespace brisvana::card_window
