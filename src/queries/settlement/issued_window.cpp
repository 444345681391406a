/*
 * The window of one client's issued settlement statements, a top-level window that deletes itself
 * on close. The constructor only builds the widgets, layout and connections, so both grids stay
 * empty until refresh is called. refresh reloads the list and the combo of statement numbers, then
 * showChosen loads the chosen statement into m_shown and the lower grid. recordPayment and print
 * act on the number chosenNumber reads from the combo, and export reads m_shown.
 */
#include "queries/settlement/issued_window.h"

#include "context/app_context.h"
#include "context/language.h"
#include "platform/flex_grid.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/named_widget.h"
#include "queries/settlement/settlement.h"
#include "queries/settlement/statement_issue.h"
#include "reports/export_action.h"
#include "reports/report_printing.h"
#include "store/cash_counts.h"
#include "store/database.h"
#include "store/issued_statements.h"
#include "store/money.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brisvana {

IssuedStatementsWindow::IssuedStatementsWindow(AppContext &context, QWidget *owner, const QString &nome,
                                               const QString &localidade)
    : QWidget(owner, Qt::Window)
    , m_context(context)
    , m_nome(nome)
    , m_localidade(localidade)
{
    setObjectName(QStringLiteral("Form_acertos_emitidos"));
    // Closing the window, by "Voltar" or Escape, destroys it, so no pointer to it may be used
    // after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Acertos Emitidos") + QStringLiteral(" - ") + nome + QStringLiteral(" (") + localidade
                   + QLatin1Char(')'));

    Grid_emitidos = named<FlexGrid>(this, "Grid_emitidos");
    Grid_emitidos->setAccessibleName(tr("Acertos emitidos"));
    Combo_numero = named<QComboBox>(this, "Combo_numero");
    QLabel *numberLabel = namedBuddyLabel(this, "Label_numero", tr("Acerto &n.º"), Combo_numero);
    Command_mostrar = namedButton(this, "Command_mostrar", tr("&Mostrar"));
    Grid_acerto = named<FlexGrid>(this, "Grid_acerto");
    Grid_acerto->setAccessibleName(tr("Acerto emitido"));
    Date_pagamento = named<QDateEdit>(this, "Date_pagamento");
    Date_pagamento->setCalendarPopup(true);
    Date_pagamento->setDate(QDate::currentDate());
    QLabel *dayLabel = namedBuddyLabel(this, "Label_dia_pagamento", tr("&Dia do pagamento"), Date_pagamento);
    Text_valor = named<QLineEdit>(this, "Text_valor");
    Label_valor = namedBuddyLabel(this, "Label_valor", tr("&Valor pago"), Text_valor);
    Command_pagamento = namedButton(this, "Command_pagamento", tr("&Registar Pagamento"));
    Command_previsualizar = namedButton(this, "Command_previsualizar", tr("Pré-visualizar"));
    Command_imprimir = namedButton(this, "Command_imprimir", tr("Imprimir"));
    Command_exportar = namedButton(this, "Command_exportar", exportActionText());
    // The lambda reads m_shown when the export runs, so it exports whichever statement is shown at
    // that moment, or an empty table if none is.
    QAction *exportAction = addExportAction(this, Grid_acerto, m_context, ExportSource{[this] { return m_shown; }, {}});
    Command_anterior = namedButton(this, "Command_anterior", tr("Voltar"));

    auto *choice = new QHBoxLayout;
    choice->addWidget(numberLabel);
    choice->addWidget(Combo_numero);
    choice->addWidget(Command_mostrar);
    choice->addStretch();
    auto *payment = new QHBoxLayout;
    payment->addWidget(dayLabel);
    payment->addWidget(Date_pagamento);
    payment->addWidget(Label_valor);
    payment->addWidget(Text_valor);
    payment->addWidget(Command_pagamento);
    payment->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command_previsualizar);
    buttons->addWidget(Command_imprimir);
    buttons->addWidget(Command_exportar);
    buttons->addWidget(Command_anterior);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid_emitidos, 1);
    layout->addLayout(choice);
    layout->addWidget(Grid_acerto, 2);
    layout->addLayout(payment);
    layout->addLayout(buttons);
    setTabChain({Grid_emitidos, Combo_numero, Command_mostrar, Grid_acerto, Date_pagamento, Text_valor,
                 Command_pagamento, Command_previsualizar, Command_imprimir, Command_exportar, Command_anterior});
    resize(1140, 640);

    connect(Command_mostrar, &QPushButton::clicked, this, &IssuedStatementsWindow::showChosen);
    // activated fires only on a user's choice, not on setCurrentIndex, which is why refresh calls
    // showChosen itself.
    connect(Combo_numero, &QComboBox::activated, this, &IssuedStatementsWindow::showChosen);
    connect(Command_pagamento, &QPushButton::clicked, this, &IssuedStatementsWindow::recordPayment);
    connect(Command_previsualizar, &QPushButton::clicked, this, [this] { print(true); });
    connect(Command_imprimir, &QPushButton::clicked, this, [this] { print(false); });
    connect(Command_exportar, &QPushButton::clicked, exportAction, &QAction::trigger);
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);
    // Escape presses "Voltar", so it closes the window too.
    pressOnEscape(Command_anterior);
}

void IssuedStatementsWindow::refresh(std::optional<qint32> numero)
{
    std::vector<IssuedStatement> statements;
    // When withDatabase returns false, nothing is changed, and the grids and combo keep what they
    // showed before.
    if (!m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
            m_list = statement_issue::listTable(dados, m_nome, m_localidade);
            statements = issued_statements::statementsOf(dados, m_nome, m_localidade);
        }))
        return;
    Grid_emitidos->showTable(m_list);
    Combo_numero->clear();
    for (const IssuedStatement &s : statements)
        Combo_numero->addItem(QString::number(s.numero), s.numero);
    // Example: with statements 3, 5 and 8, asking for 5 gives index 1. Asking for 9, or for
    // nothing, gives -1, and the next line picks the last entry, 8. An empty list gives count() -
    // 1 = -1, so no item is current and showChosen disables the buttons.
    const int index = numero ? Combo_numero->findData(*numero) : -1;
    Combo_numero->setCurrentIndex(index >= 0 ? index : Combo_numero->count() - 1);
    showChosen();
}

std::optional<qint32> IssuedStatementsWindow::chosenNumber() const
{
    if (Combo_numero->currentIndex() < 0)
        return std::nullopt;
    // The item data is the statement number stored by addItem in the loop above.
    return Combo_numero->currentData().toInt();
}

void IssuedStatementsWindow::showChosen()
{
    // m_shown is cleared first, so a load that fails inside withDatabase leaves an empty grid
    // instead of the previous statement.
    m_shown = ResultTable{};
    const std::optional<qint32> numero = chosenNumber();
    const bool any = numero.has_value();
    // Payment, preview and print need a statement; export stays enabled and then exports an empty
    // table.
    Command_pagamento->setEnabled(any);
    Command_previsualizar->setEnabled(any);
    Command_imprimir->setEnabled(any);
    if (!any) {
        Grid_acerto->showTable(m_shown);
        return;
    }
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        m_shown = statement_issue::issuedTable(statement_issue::load(dados, *numero));
    });
    Grid_acerto->showTable(m_shown);
}

void IssuedStatementsWindow::recordPayment()
{
    const std::optional<qint32> numero = chosenNumber();
    if (!numero)
        return;
    // The decimal mark comes from the current language's CSV settings, so the typed amount is read
    // with the same mark the error message's example is written in.
    const QChar mark = languages().at(size_t(m_context.state.idioma)).csv.decimalMark;
    const std::optional<Money> amount = Money::fromTyped(Text_valor->text(), mark);
    // Both unreadable text and a zero amount are refused. The field keeps its text and gets the
    // focus, so the user can correct it.
    if (!amount || amount->cents() == 0) {
        m_context.messages.inform(errorTitle(), tr("\"%1\" não é uma quantia válida (escreva por exemplo %2).")
                                                    .arg(Text_valor->text(), Money(1234).decimalText(mark)));
        Text_valor->setFocus();
        return;
    }
    // The payment records the statement's number, the chosen day, the amount in cents, the current
    // user and the time of recording as text.
    StatementPayment payment{*numero, Date_pagamento->date(), amount->cents(), cash_counts::currentUser(),
                             issued_statements::whenText(QDateTime::currentDateTime())};
    try {
        if (!m_context.withDatabase(DatabaseFile::Dados,
                                    [&](Database &dados) { issued_statements::recordPayment(dados, payment); }))
            return;
    } catch (const StatementRefused &e) {
        m_context.messages.inform(errorTitle(), e.userText());
        return;
    }
    // Only after a recorded payment is the field emptied. refresh(numero) keeps the same statement
    // chosen, so its new balance and payments show.
    Text_valor->clear();
    refresh(numero);
}

void IssuedStatementsWindow::print(bool preview)
{
    const std::optional<qint32> numero = chosenNumber();
    if (!numero)
        return;
    // The settlement's template over the rows kept when it was issued.
    m_context.tellingDatabaseFailures([&] {
        runReport(reportServices(m_context),
                  ReportRequest{settlementTemplate(), preview ? ReportDestination::Preview : ReportDestination::Printer,
                                windowTitle()},
                  [&] {
                      // The lambda opens its own Dados connection instead of going through
                      // withDatabase, and relies on tellingDatabaseFailures to report its errors.
                      // It restores the printed table from the rows stored with the statement, so
                      // the template prints the statement as it was issued.
                      Database dados(DatabaseFile::Dados, m_context.workingFolder);
                      statement_issue::restorePrinted(dados, statement_issue::load(dados, *numero).statement);
                  });
    });
}

} // namespace brisvana
