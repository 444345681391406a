#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brisvana {

class AppContext;

// The login to the queries: one fixed user, the administrator, and the
// password kept in the settings. Shown modeless by "Consultas" until a correct
// password has been given in this run; a correct password closes the window
// (it deletes itself), pops up the query menu and marks the session as
// started. A wrong one only says so.
class form_login : public QDialog {
    Q_OBJECT
public:
    // SHOWQUERYMENU pops up the main window's query menu; PARENT, the main
    // window, which the window is centred on.
    form_login(AppContext &context, std::function<void()> showQueryMenu, QWidget *parent = nullptr);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void login();

    AppContext &m_context;
    std::function<void()> m_showQueryMenu;

    QLabel *lblLabels_0 = nullptr;
    QLabel *lblLabels_1 = nullptr;
    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace brisvana
