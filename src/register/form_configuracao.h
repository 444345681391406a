#pragma once

#include "register/editor_messages.h"
#include "store/device_register.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brisvana {

class AppContext;
struct EditorInput;
struct RegisterEntry;

// The equipment and client editor: adds a device that a transfer met and the
// register lacks, and changes the record of a registered device.
class Form_configuracao : public QWidget {
    Q_OBJECT
public:
    explicit Form_configuracao(AppContext &context, QWidget *parent = nullptr);
    ~Form_configuracao() override;

    // The window's load: captions, inputs disabled, serial-number list,
    // locality list.
    void load();

    // Opened from the main window's menu: adds a pool timer.
    void openFromMenu();

    // Opened by a transfer that met SN, a serial number the register lacks:
    // the serial number is filled in and the device can be described. After
    // the device has been stored, the editor returns to the transfer.
    void openForUnknownDevice(const QString &sn);

signals:
    // The return to a transfer, once the device it met is stored: the
    // transfer window is wanted behind the message that asks the user to go
    // on with the transfer, and goes once the message has been answered.
    void returningToTransfer();
    void returnedToTransfer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter presses Ok, as in the login window.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWindow();
    void setCaptions();
    QList<QWidget *> elevenInputs() const;
    void setInputsEnabled(bool enabled, bool serialToo);
    void setOkCancelEnabled(bool enabled);

    // Lists.
    void refillSerialNumbers();
    void rebuildLocalities();
    void growList(QComboBox *combo);

    // Handlers.
    void serialChanged();
    void serialPicked(const QString &sn);
    void clientLookup();
    void inputEdited();
    void ok();
    void add();
    void change();
    void enterChangeMode();
    void cancel();

    void clearForm();
    void returnToTransfer();
    EditorInput inputFromBoxes() const;
    RegisterEntry entryFromBoxes() const;
    void tell(EditorMessage which);

    AppContext &m_context;
    // The device as serialPicked showed it, for a change to find unchanged.
    std::optional<RegisterEntry> m_shown;

    QGroupBox *Label_aparelho = nullptr;
    QGroupBox *Label3 = nullptr;
    QLabel *Label_ns = nullptr;
    QLabel *Label_percentagem = nullptr;
    QLabel *Label_descricao = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label_nome = nullptr;
    QLabel *Label_telefone = nullptr;
    QLabel *Label_telemovel = nullptr;
    QLabel *Label_nc = nullptr;
    QLabel *Label_localidade = nullptr;
    QLabel *Label_contacto = nullptr;
    QLabel *Label_morada = nullptr;

    QComboBox *Combo_ns = nullptr;
    QLineEdit *Text_percentagem = nullptr;
    QComboBox *Combo_descricao = nullptr;
    QCheckBox *Check_activo = nullptr;
    QPlainTextEdit *Text_observacoes = nullptr;
    QComboBox *Combo_nome = nullptr;
    QLineEdit *Text_telefone = nullptr;
    QLineEdit *Text_telemovel = nullptr;
    QLineEdit *Text_nc = nullptr;
    QComboBox *Combo_localidade = nullptr;
    QLineEdit *Text_contacto = nullptr;
    QPlainTextEdit *Text_morada = nullptr;

    QPushButton *Command_ok = nullptr;
    QPushButton *Command_alterar = nullptr;
    QPushButton *Command_cancelar = nullptr;
    QPushButton *Command_retroceder = nullptr;
};

} // namespace brisvana
