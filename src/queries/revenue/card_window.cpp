#include "queries/query_windows.h"
#include "queries/revenue/form_consulta2.h"

namespace brisvana::card_window {

void revenue(AppContext &context, QWidget *owner)
{
    // One revenue window at a time, so that its "Imprimir" prints the result
    // it shows: a window already open comes to the front, and the item
    // presses its "Actualizar", which runs the query only while the button
    // is enabled. A window just loaded opens on today's revenue of all
    // clients.
    auto *window = shownWindowOf<Form_consulta2>(owner);
    const bool loading = !window;
    if (loading) {
        window = new Form_consulta2(context, owner);
        window->show();
    }
    bringToFront(window);
    if (loading)
        window->runQuery();
    else
        window->pressUpdate();
}

} // namespace brisvana::card_window
