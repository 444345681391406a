#pragma once

class QLineEdit;
class QWidget;

namespace brisvana {

// A new text box of PARENT named NAME for a password: every typed character
// is shown as "*", whatever mask character the style has.
QLineEdit *makePasswordBox(QWidget *parent, const char *name);

} // namespace brisvana
