#pragma once

#include "link/serial_devices.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace brisvana {

class AppContext;
class SerialPort;

// "Other port": lists the serial devices the machine has and lets the user
// give one of them to port 1 to 4. The choice is kept in Definições.mdb and
// used at every later start, before the environment and /dev/ttyS.
class Form_outra_porta : public QDialog {
    Q_OBJECT
public:
    // PORT is the program's line: it is told every new choice. FIRST is the
    // port shown first (the one in use).
    Form_outra_porta(AppContext &context, SerialPort &port, int first, QWidget *parent = nullptr);

signals:
    // Port NUMBER was given a device (or its default back); the main window
    // selects it, as its item in the menu does.
    void deviceChosen(int number);

private:
    void listDevices();
    void showPort();
    void takeSelectedDevice();
    void useDevice();
    void restoreDefault();
    int chosenPort() const;
    // Stores DEVICE (empty: the default) for the chosen port.
    void keep(const QString &device);

    AppContext &m_context;
    SerialPort &m_port;
    QList<SerialDevice> m_devices;

    QLabel *Label_dispositivos = nullptr;
    QTableWidget *Grid_dispositivos = nullptr;
    QLabel *Label_porta = nullptr;
    QComboBox *Combo_porta = nullptr;
    QLabel *Label_dispositivo = nullptr;
    QLineEdit *Text_dispositivo = nullptr;
    QLabel *Label_actual = nullptr;
    QPushButton *Command_usar = nullptr;
    QPushButton *Command_repor = nullptr;
    QPushButton *Command_voltar = nullptr;
};

} // namespace brisvana
