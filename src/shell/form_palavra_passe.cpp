/*
 * Builds a small non-modal window with three password boxes and OK and Cancel buttons. On OK it
 * checks and replaces the administrator password kept in the Definicoes database. changePassword
 * opens that database through the context and checks the old password. It then requires the new
 * password and its confirmation to agree, ignoring case, and stores a hash of the new one. It
 * shows one message and closes, and since the window deletes itself on close, the hide handler
 * that empties the boxes runs on OK, Cancel and the close box alike.
 */
#include "shell/form_palavra_passe.h"

#include "context/app_context.h"
#include "platform/message_service.h"
#include "platform/password_box.h"
#include "store/administrator_password.h"
#include "store/database.h"
#include "store/password.h"
#include "store/settings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace brisvana {

namespace {

QLabel *captionOf(QLineEdit *box, const char *name, const QString &caption)
{
    // The label takes the box's parent widget and is set as the box's buddy, so the two stay
    // paired for keyboard focus.
    auto *label = new QLabel(caption, box->parentWidget());
    label->setObjectName(QLatin1String(name));
    label->setBuddy(box);
    return label;
}

} // namespace

Form_palavra_passe::Form_palavra_passe(AppContext &context, QWidget *parent)
    // A close box only: no minimise or maximise button.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("Form_palavra_passe"));
    // close() at the end of changePassword therefore deletes the window, so a pointer to it held
    // elsewhere must not be used after OK or Cancel.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    setWindowTitle(tr("Alterar Password"));

    Text_old_pwd = makePasswordBox(this, "Text_old_pwd");
    Text_new_pwd = makePasswordBox(this, "Text_new_pwd");
    Text_new1_pwd = makePasswordBox(this, "Text_new1_pwd");
    Label1 = captionOf(Text_old_pwd, "Label1", tr("Password antiga"));
    Label2 = captionOf(Text_new_pwd, "Label2", tr("Password nova"));
    Label3 = captionOf(Text_new1_pwd, "Label3", tr("Confirmar nova password"));

    Command_ok = new QPushButton(QStringLiteral("OK"), this);
    Command_ok->setObjectName(QStringLiteral("Command_ok"));
    Command_cancelar = new QPushButton(tr("Cancelar"), this);
    Command_cancelar->setObjectName(QStringLiteral("Command_cancelar"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Text_old_pwd, 0, 1);
    layout->addWidget(Label2, 1, 0);
    layout->addWidget(Text_new_pwd, 1, 1);
    layout->addWidget(Label3, 2, 0);
    layout->addWidget(Text_new1_pwd, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command_ok);
    buttons->addWidget(Command_cancelar);
    layout->addLayout(buttons, 3, 0, 1, 2);
    // The window's size is fixed to what the layout needs, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Text_old_pwd->setFocus();

    connect(Command_ok, &QPushButton::clicked, this, &Form_palavra_passe::changePassword);
    connect(Command_cancelar, &QPushButton::clicked, this, &QDialog::close);
}

void Form_palavra_passe::hideEvent(QHideEvent *event)
{
    // The typed passwords do not stay behind when the window goes.
    Text_old_pwd->clear();
    Text_new_pwd->clear();
    Text_new1_pwd->clear();
    QDialog::hideEvent(event);
}

void Form_palavra_passe::changePassword()
{
    // Starts as an error message with empty text; each branch below fills the text in, and only
    // the success branch changes the title.
    Message message{errorTitle(), {}, MessageIcon::None, MessageButtons::Ok, {}};
    const bool done = m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
        // A matching old password still kept in plain text is rewritten as a hash by this check,
        // even when the confirmation then fails.
        if (!checkAdministratorPassword(definicoes, Text_old_pwd->text())) {
            message.text = tr("password errada!");
        } else if (Text_new_pwd->text().toLower() != Text_new1_pwd->text().toLower()) {
            message.text = tr("Erro na confirmação da palavra passe!");
        } else {
            // Kept in lower case, as a salted hash; it takes effect at the next login.
            storePasswordHash(definicoes, hashPassword(Text_new_pwd->text()));
            message.title = QStringLiteral("Password");
            message.text = tr("Password correctamente alterada!");
        }
    });
    // The database is closed by now (a failure of it has been told). Whatever
    // the outcome, the window ends.
    if (done)
        m_context.messages.show(message);
    close();
}

} // namespace brisvana
