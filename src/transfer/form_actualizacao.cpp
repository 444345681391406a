/*
 * Builds the transfer window and moves its file icon in a zigzag while frames arrive. A QTimer
 * ticks every 150 ms and calls moveIcon, which steps a position kept in twips and converts it to
 * pixels only when the icon is placed. The up/down direction lives in a bool owned by the caller,
 * so it outlasts the window. The hidden button is the hook a caller clicks to start reading, and a
 * close only hides the window.
 */
#include "transfer/form_actualizacao.h"

#include "platform/keyboard_access.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace brisvana {

Form_actualizacao::Form_actualizacao(bool &icone_sobe, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_icone_sobe(icone_sobe)
{
    setObjectName(QStringLiteral("Form_actualizacao"));
    setFixedSize(twipsToPixels(5400), twipsToPixels(3000));

    setWindowTitle(tr("Transferência de dados"));
    Label1 = new QLabel(tr("Favor inserir o iButton no terminal"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(0, twipsToPixels(300), width(), twipsToPixels(500));
    QFont big = Label1->font();
    big.setPointSizeF(big.pointSizeF() * 1.2);
    Label1->setFont(big);

    Image_ficheiro = new QLabel(this);
    Image_ficheiro->setObjectName(QStringLiteral("Image_ficheiro"));
    Image_ficheiro->setAccessibleName(tr("Transferência"));
    Image_ficheiro->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    Image_ficheiro->resize(32, 32);

    Timer_movimento = new QTimer(this);
    Timer_movimento->setObjectName(QStringLiteral("Timer_movimento"));
    Timer_movimento->setInterval(150);
    connect(Timer_movimento, &QTimer::timeout, this, &Form_actualizacao::moveIcon);

    Command_actualizar = new QPushButton(this);
    Command_actualizar->setObjectName(QStringLiteral("Command_actualizar"));
    Command_actualizar->hide();

    closeOnEscape(this);

    // The shared direction starts upward whenever a window is built, whatever an earlier window
    // left in it.
    m_icone_sobe = true;
    placeIcon();
}

void Form_actualizacao::placeIcon()
{
    Image_ficheiro->move(twipsToPixels(m_left), twipsToPixels(m_top));
}

void Form_actualizacao::moveIcon()
{
    m_left += kStepRight;
    // The test is exact equality. From 1300 in steps of 210, the tenth step lands on 3400 and
    // wraps back to 1300, so the step and the bounds must keep meeting exactly.
    if (m_left == kWrapLeft)
        m_left = kStartLeft;
    if (m_icone_sobe) {
        m_top -= kStepUpDown;
        // From 1500 in steps of 40, the icon reaches 1300 after five ticks and turns. Five more
        // ticks bring it back to 1500.
        if (m_top == kTopTurn)
            m_icone_sobe = false;
    } else {
        m_top += kStepUpDown;
        if (m_top == kStartTop)
            m_icone_sobe = true;
    }
    placeIcon();
}

void Form_actualizacao::startMoving()
{
    // Starting an active QTimer would restart its interval, so repeated calls leave the rhythm as
    // it is.
    if (!Timer_movimento->isActive())
        Timer_movimento->start();
}

void Form_actualizacao::stopMoving()
{
    Timer_movimento->stop();
    // The stop puts the position and direction back together, so the next start begins the same
    // zigzag from the start point.
    m_left = kStartLeft;
    m_top = kStartTop;
    m_icone_sobe = true;
    placeIcon();
}

bool Form_actualizacao::isMoving() const
{
    return Timer_movimento->isActive();
}

void Form_actualizacao::closeEvent(QCloseEvent *event)
{
    // The window stays loaded: a transfer that is reading goes on, and its
    // end still shows the update report.
    event->ignore();
    hide();
    emit closed();
}

} // namespace brisvana
