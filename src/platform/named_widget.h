#pragma once

#include <QLabel>
#include <QPushButton>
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

// A caption label named NAME whose buddy is BUDDY: its mnemonic and screen
// readers lead to the control it names.
inline QLabel *namedBuddyLabel(QWidget *parent, const char *name, const QString &caption, QWidget *buddy)
{
    auto *label = named<QLabel>(parent, name);
    label->setText(caption);
    label->setBuddy(buddy);
    return label;
}

// A caption as a message names its box: without its mnemonic mark and colon.
inline QString plainCaption(const QLabel *caption)
{
    return caption->text().remove(QLatin1Char('&')).remove(QLatin1Char(':'));
}

inline QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = named<QPushButton>(parent, name);
    button->setText(caption);
    return button;
}

} // namespace brisvana
