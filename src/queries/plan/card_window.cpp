#include "queries/plan/form_planeamento.h"
#include "queries/query_windows.h"

namespace brisvana::card_window {

void plan(AppContext &context, QWidget *owner)
{
    // One plan window at a time, so that its printing prints the plan it
    // shows: a window already open comes to the front as it is; a window
    // just opened shows today's plan.
    auto *window = shownWindowOf<Form_planeamento>(owner);
    if (!window) {
        window = new Form_planeamento(context, owner);
        window->show();
        window->runPlan();
    }
    bringToFront(window);
}

} // namespace brisvana::card_window
