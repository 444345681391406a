#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace brisvana {

// The transfer window: the instruction to insert the key and the icon that
// moves while frames arrive. Closing it (its close box, or Escape) hides it
// and says so; the transfer decides what that means for it.
class Form_actualizacao : public QWidget {
    Q_OBJECT
public:
    // The icon's place and steps, in twips.
    static constexpr int kStartLeft = 1300;
    static constexpr int kStartTop = 1500;
    static constexpr int kWrapLeft = 3400;
    static constexpr int kTopTurn = 1300;
    static constexpr int kStepRight = 210;
    static constexpr int kStepUpDown = 40;

    Form_actualizacao(bool &icone_sobe, QWidget *parent = nullptr);

    // The icon starts or stops moving; a stop puts it back at its start.
    void startMoving();
    void stopMoving();
    bool isMoving() const;

    int iconLeft() const { return m_left; }
    int iconTop() const { return m_top; }
    // One tick of Timer_movimento.
    void moveIcon();

    QPushButton *startButton() const { return Command_actualizar; }

signals:
    // The user closed the window.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void placeIcon();

    bool &m_icone_sobe;
    int m_left = kStartLeft;
    int m_top = kStartTop;
    QLabel *Label1 = nullptr;
    QLabel *Image_ficheiro = nullptr;
    QTimer *Timer_movimento = nullptr;
    QPushButton *Command_actualizar = nullptr;
};

} // namespace brisvana
