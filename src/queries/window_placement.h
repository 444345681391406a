#pragma once

class QWidget;

namespace brisvana {

// Moves WINDOW so that it stands centred on the window that owns it (its
// parent), its whole frame (the title bar too) kept inside the owner's
// screen.
void centreOnOwner(QWidget *window);

} // namespace brisvana
