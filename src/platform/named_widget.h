#pragma once

#include <QWidget>

namespace brisvana {

// A new control W of PARENT carrying its name as objectName, so that code,
// tests and accessibility tools find it by that name.
template <typename W>
W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace brisvana
