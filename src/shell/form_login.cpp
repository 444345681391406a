#include "shell/form_login.h"

#include "context/app_context.h"
#include "platform/message_service.h"
#include "platform/password_box.h"
#include "store/administrator_password.h"
#include "store/database.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace brisvana {

form_login::form_login(AppContext &context, std::function<void()> showQueryMenu, QWidget *parent)
    // A fixed dialog frame with a close box only. As a dialog of the main
    // window it has no task bar entry of its own and opens centred on it.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_showQueryMenu(std::move(showQueryMenu))
{
    setObjectName(QStringLiteral("form_login"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    setWindowTitle(tr("Consulta de dados"));

    lblLabels_0 = new QLabel(tr("Nome"), this);
    lblLabels_0->setObjectName(QStringLiteral("lblLabels_0"));
    lblLabels_1 = new QLabel(QStringLiteral("Password"), this);
    lblLabels_1->setObjectName(QStringLiteral("lblLabels_1"));

    // The user name plays no part in the login: there is only the administrator.
    txtUserName = new QLineEdit(tr("Administrador"), this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setEnabled(false);
    txtPassword = makePasswordBox(this, "txtPassword");
    lblLabels_0->setBuddy(txtUserName);
    lblLabels_1->setBuddy(txtPassword);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true); // Enter presses it
    cmdCancel = new QPushButton(tr("Cancelar"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(lblLabels_0, 0, 0);
    layout->addWidget(txtUserName, 0, 1);
    layout->addWidget(lblLabels_1, 1, 0);
    layout->addWidget(txtPassword, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtPassword->setFocus();

    connect(cmdOK, &QPushButton::clicked, this, &form_login::login);
    // Esc rejects the dialog, which closes it as this button does.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
}

void form_login::hideEvent(QHideEvent *event)
{
    // Whichever way the window goes, the typed password does not stay behind.
    txtPassword->clear();
    QDialog::hideEvent(event);
}

void form_login::login()
{
    bool correct = false;
    if (!m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
            correct = checkAdministratorPassword(definicoes, txtPassword->text());
        }))
        return;

    if (!correct) {
        // No limit on tries: the window stays, with what was typed.
        m_context.messages.inform(errorTitle(), tr("Palavra passe errada!"));
        return;
    }

    close(); // deletes the window once control is back in the event loop
    if (m_showQueryMenu)
        m_showQueryMenu();
    // From here on "Consultas" pops the menu up directly, for the rest of the run.
    m_context.state.sessao_iniciada = true;
}

} // namespace brisvana
