#pragma once

#include "link/terminal_link.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;

namespace brisvana {

class AppContext;
class Form_configuracao;
class TermsWindow;
class Form_maq_a_actualizar;
struct QueryMenuItem;
class SerialPort;
class TransferSequence;
class Form_outra_porta;
class Form_palavra_passe;
class form_login;

// The main window: start-up, the transfer and query buttons, and the menus
// for the register, the password, the serial port and the language. Closing
// it says goodbye to the terminal and ends the program.
class Form_inicio : public QMainWindow {
    Q_OBJECT
public:
    // PORT is the terminal's serial port, for the whole run.
    Form_inicio(AppContext &context, SerialPort &port, QWidget *parent = nullptr);
    ~Form_inicio() override;

    // The start-up: settings, language, port, presence check, then the
    // priority-visits check. Call once, before showing the window.
    void load();

    QTimer &timerSleep() { return *Timer_sleep; }

    // The equipment and client editor, loaded when it is first needed.
    Form_configuracao &equipmentEditor();
    TransferSequence &transfer() { return *m_transfer; }
    // The priority-visits window, loaded (and refreshed) when first needed.
    Form_maq_a_actualizar &priorityVisits();
    // Shows the window at the end of the start-up, unless the start-up
    // warning asked it to stay hidden until the priority visits close.
    void showAfterStartup();

signals:
    // The main window closed: the program ends with all its windows.
    void programEnded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildButtons();
    void setCaptions();
    void setLanguageMarks(int idioma);
    void setPortMarks(int porta);
    void switchLanguage(int idioma);
    void selectPortFromMenu(int number);
    void showQueries();
    // The query menu, dropped down under "Consultas".
    void popUpQueryMenu();
    void showPasswordWindow();
    void showTermsWindow();
    void showOtherPortWindow();
    void loadPriorityVisitsWindow();

    AppContext &m_context;
    TerminalLink m_link;
    int m_markedPort = 0;
    bool m_saidGoodbye = false;
    // Goes before the link it uses.
    std::unique_ptr<TransferSequence> m_transfer;
    QPointer<Form_configuracao> m_editor;
    QPointer<form_login> m_login;
    QPointer<Form_palavra_passe> m_passwordWindow;
    QPointer<Form_outra_porta> m_otherPortWindow;
    QPointer<TermsWindow> m_termsWindow;

    QToolButton *Command_actulizacao = nullptr;
    QToolButton *Command_consulta = nullptr;
    QLabel *Label_versao = nullptr;
    QMenu *mnuconfiguracao = nullptr;
    QAction *mnu_contadores = nullptr;
    QAction *mnu_pwd = nullptr;
    QAction *mnu_condicoes = nullptr;
    QMenu *mnu_opcoes_consulta = nullptr;
    // The query items and the cards' items they show.
    std::vector<std::pair<QAction *, const QueryMenuItem *>> m_queryItems;
    QMenu *mnu_comunicaos = nullptr;
    QAction *mnu_comm[4] = {};
    QAction *mnu_outra_porta = nullptr;
    QMenu *mnu_help = nullptr;
    // The language items, in the order of languages().
    QList<QAction *> mnu_idiomas;
    QTimer *Timer_sleep = nullptr;
    QTimer *Timer_config = nullptr;
};

} // namespace brisvana
