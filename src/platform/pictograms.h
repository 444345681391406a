#pragma once

#include <QIcon>

namespace brisvana {

// The pictures of the main window's two large buttons, drawn in code so that
// the program carries no image files.
QIcon transferPictogram(); // a memory key going into the reader terminal
QIcon queriesPictogram();  // a magnifying glass over a chart

} // namespace brisvana
