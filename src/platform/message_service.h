#pragma once

#include <QCoreApplication>
#include <QString>

namespace brisvana {

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    QString title;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // More about it, shown under the box's "Show Details" button; empty for
    // most messages.
    QString details;
};

// Every message box and every beep of the program goes through this one
// service. The program uses the widget implementation; tests put a recorder in
// its place, so that no test ever waits on a modal box.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageAnswer show(const Message &message) = 0;
    virtual void beep() = 0;

    // The common case: an OK-only box.
    void inform(const QString &title, const QString &text, MessageIcon icon = MessageIcon::None)
    {
        show(Message{title, text, icon, MessageButtons::Ok, {}});
    }
};

// The title of failure messages, in the run's language.
inline QString errorTitle()
{
    return QCoreApplication::translate("Messages", "Erro");
}

} // namespace brisvana
