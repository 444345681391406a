#include "platform/keyboard_access.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>

#include <algorithm>

namespace brisvana {

void pressOnEscape(QAbstractButton *button)
{
    // A click, not the button's slot called here: whatever the button is
    // connected to, now or later, Escape does too.
    new QShortcut(QKeySequence(Qt::Key_Escape), button->window(), button, &QAbstractButton::click);
}

void closeOnEscape(QWidget *window)
{
    new QShortcut(QKeySequence(Qt::Key_Escape), window, window, &QWidget::close);
}

namespace {

// Presses the button it watches when Enter or Return reaches it, that is
// while it has the focus; keys meant for other controls never come here.
class EnterPresses final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        static_cast<QAbstractButton *>(watched)->click();
        return true;
    }
};

} // namespace

void pressOnEnter(QAbstractButton *button)
{
    button->installEventFilter(new EnterPresses(button));
}

void openOnF10(QMenuBar *bar)
{
    new QShortcut(QKeySequence(Qt::Key_F10), bar->window(), bar, [bar] {
        const QList<QAction *> menus = bar->actions();
        const auto first = std::find_if(menus.cbegin(), menus.cend(),
                                        [](const QAction *menu) { return menu->isVisible() && menu->isEnabled(); });
        if (first != menus.cend())
            bar->setActiveAction(*first);
    });
}

void setTabChain(const QList<QWidget *> &widgets)
{
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

} // namespace brisvana
