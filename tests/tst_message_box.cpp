// The program's real message boxes: a box stands over the window that was
// active when it came up, and that window may go while the box is open.

#include "platform/widget_message_service.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>
#include <QtTest>

using namespace brisvana;

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    // A report window closed under the port's message (a screen reader's
    // action, a timer) takes nothing of the box with it.
    void windowDeletedUnderAnOpenBox_data()
    {
        QTest::addColumn<bool>("deleteOnClose");
        QTest::newRow("deleted") << false;
        QTest::newRow("closed, deleted on close") << true;
    }

    void windowDeletedUnderAnOpenBox()
    {
        QFETCH(bool, deleteOnClose);
        QPointer<QWidget> window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));

        bool stoodOverWindow = false;
        bool boxOutlivedWindow = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            stoodOverWindow = box->windowHandle() && box->windowHandle()->transientParent() == window->windowHandle();
            if (deleteOnClose) {
                window->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            } else {
                delete window;
            }
            boxOutlivedWindow = !window && box;
            if (box)
                box->button(QMessageBox::No)->click();
        });
        poll.start(10);
        WidgetMessageService service;
        const MessageAnswer answer = service.show(Message{QStringLiteral("Erro"),
                                                          QStringLiteral("Não foi possível abrir a porta."),
                                                          MessageIcon::Question,
                                                          MessageButtons::YesNo,
                                                          {}});
        QVERIFY(stoodOverWindow);
        QVERIFY(boxOutlivedWindow);
        QCOMPARE(answer, MessageAnswer::No);
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_message_box.moc"
