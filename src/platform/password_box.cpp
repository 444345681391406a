#include "platform/password_box.h"

#include "platform/named_widget.h"

#include <QLineEdit>

namespace brisvana {

QLineEdit *makePasswordBox(QWidget *parent, const char *name)
{
    auto *box = named<QLineEdit>(parent, name);
    box->setEchoMode(QLineEdit::Password);
    // The style's own mask is a dot; 42 is "*".
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    box->setMinimumWidth(200);
    return box;
}

} // namespace brisvana
