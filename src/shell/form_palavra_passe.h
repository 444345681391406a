#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brisvana {

class AppContext;

// Changes the administrator password: the old password, the new one and its
// confirmation. Reached without logging in, so it asks for the old password.
// OK always ends the window (it deletes itself), after one message; the user
// starts again with empty boxes.
class Form_palavra_passe : public QDialog {
    Q_OBJECT
public:
    // PARENT, the main window, is what the window is centred on.
    explicit Form_palavra_passe(AppContext &context, QWidget *parent = nullptr);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void changePassword();

    AppContext &m_context;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *Text_old_pwd = nullptr;
    QLineEdit *Text_new_pwd = nullptr;
    QLineEdit *Text_new1_pwd = nullptr;
    QPushButton *Command_ok = nullptr;
    QPushButton *Command_cancelar = nullptr;
};

} // namespace brisvana
