#include "platform/widget_message_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QWindow>

namespace brisvana {

namespace {

QMessageBox::Icon toBoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toBoxButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

} // namespace

MessageAnswer WidgetMessageService::show(const Message &message)
{
    // The box belongs to no window: a window deleted while the box is open
    // (a report window closed by a screen reader's action) must not take the
    // box with it. It stands over the window that was active, as that
    // window's transient, and keeps the whole program waiting for it.
    QMessageBox box(toBoxIcon(message.icon), message.title, message.text, toBoxButtons(message.buttons));
    box.setWindowModality(Qt::ApplicationModal);
    if (const QWidget *active = QApplication::activeWindow()) {
        box.winId(); // makes the box's window, to stand over the active one
        box.windowHandle()->setTransientParent(active->windowHandle());
    }
    if (!message.details.isEmpty())
        box.setDetailedText(message.details);
    switch (box.exec()) {
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return MessageAnswer::Ok;
    }
}

void WidgetMessageService::beep()
{
    QApplication::beep();
}

} // namespace brisvana
