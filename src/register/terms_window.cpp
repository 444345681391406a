/*
 * Shows and edits the contract terms kept in the Dados database. A grid lists every terms record,
 * and a row of boxes below it holds one record's client, locality, start date, tax, fee, minimum
 * and percentage. Choosing a grid row copies that record into the boxes. Guardar checks the boxes
 * and stores them as one record, Apagar removes the chosen row's record, and both reload the grid.
 * m_terms holds the records in the grid's row order, so a row number indexes it directly, and each
 * reload rebuilds it.
 */
#include "register/terms_window.h"

#include "context/app_context.h"
#include "context/language.h"
#include "platform/date_picker.h"
#include "platform/flex_grid.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/named_widget.h"
#include "register/terms_table.h"
#include "store/database.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brisvana {

TermsWindow::TermsWindow(AppContext &context, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("TermsWindow"));
    // Closing the window, with Voltar, Escape or the title bar, destroys it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Condições"));

    m_grid = named<FlexGrid>(this, "termsGrid");
    m_grid->setAccessibleName(windowTitle());
    m_client = named<QLineEdit>(this, "clientBox");
    m_clientCaption = namedBuddyLabel(this, "clientCaption", tr("C&liente:"), m_client);
    m_locality = named<QLineEdit>(this, "localityBox");
    m_localityCaption = namedBuddyLabel(this, "localityCaption", tr("L&ocalidade:"), m_locality);
    // The date picker follows the locale of the run's language and starts at today.
    m_from = makeDatePicker(this, "fromBox", languages().at(size_t(m_context.state.idioma)).locale);
    m_from->setDate(QDate::currentDate());
    m_fromCaption = namedBuddyLabel(this, "fromCaption", tr("&Desde:"), m_from);
    m_tax = named<QLineEdit>(this, "taxBox");
    m_taxCaption = namedBuddyLabel(this, "taxCaption", tr("&Imposto %:"), m_tax);
    m_fee = named<QLineEdit>(this, "feeBox");
    m_feeCaption = namedBuddyLabel(this, "feeCaption", tr("&Taxa por aparelho/mês:"), m_fee);
    m_minimum = named<QLineEdit>(this, "minimumBox");
    m_minimumCaption = namedBuddyLabel(this, "minimumCaption", tr("&Mínimo garantido/mês:"), m_minimum);
    m_percentage = named<QLineEdit>(this, "percentageBox");
    m_percentageCaption = namedBuddyLabel(this, "percentageCaption", tr("&Percentagem:"), m_percentage);
    m_store = namedButton(this, "storeButton", tr("&Guardar"));
    m_remove = namedButton(this, "removeButton", tr("&Apagar"));
    m_back = namedButton(this, "backButton", tr("Voltar"));

    auto *entry = new QGridLayout;
    const std::pair<QLabel *, QWidget *> boxes[] = {{m_clientCaption, m_client},
                                                    {m_localityCaption, m_locality},
                                                    {m_fromCaption, m_from},
                                                    {m_taxCaption, m_tax},
                                                    {m_feeCaption, m_fee},
                                                    {m_minimumCaption, m_minimum},
                                                    {m_percentageCaption, m_percentage}};
    // Captions go on the first layout row and their boxes under them, one column per field.
    int column = 0;
    for (const auto &[caption, box] : boxes) {
        entry->addWidget(caption, 0, column);
        entry->addWidget(box, 1, column++);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_store);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    buttons->addWidget(m_back);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    // Tab goes from the grid through the boxes in field order to the buttons.
    setTabChain(
        {m_grid, m_client, m_locality, m_from, m_tax, m_fee, m_minimum, m_percentage, m_store, m_remove, m_back});
    resize(1000, 480);

    showTerms();
    connect(m_grid, &FlexGrid::currentCellChanged, this, [this](int row) { termsChosen(row); });
    connect(m_store, &QPushButton::clicked, this, &TermsWindow::storeTerms);
    connect(m_remove, &QPushButton::clicked, this, &TermsWindow::removeTerms);
    connect(m_back, &QPushButton::clicked, this, &QWidget::close);
    // Escape presses Voltar, which closes the window.
    pressOnEscape(m_back);
}

void TermsWindow::showTerms()
{
    // Cleared first, so a database that cannot be opened leaves an empty grid rather than stale
    // rows that no longer match the indexes.
    m_terms.clear();
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) { m_terms = contract_terms::all(dados); });
    const QStringList headings{plainCaption(m_clientCaption),    plainCaption(m_localityCaption),
                               plainCaption(m_fromCaption),      plainCaption(m_taxCaption),
                               plainCaption(m_feeCaption),       plainCaption(m_minimumCaption),
                               plainCaption(m_percentageCaption)};
    // Signals are blocked during the refill and the clearing of the current cell, so termsChosen
    // does not run and the boxes keep what was typed.
    const QSignalBlocker quiet(m_grid);
    m_grid->showTable(terms_table::table(m_terms, m_context.state.idioma, headings));
    m_grid->setCurrentCell(-1, -1);
}

void TermsWindow::termsChosen(int row)
{
    // Rows outside m_terms, such as -1 when no cell is current, are ignored.
    if (row < 0 || size_t(row) >= m_terms.size())
        return;
    const ContractTerms &t = m_terms[size_t(row)];
    const QChar mark = languages().at(size_t(m_context.state.idioma)).csv.decimalMark;
    m_client->setText(t.nome);
    m_locality->setText(t.localidade);
    m_from->setDate(t.from);
    m_tax->setText(Money(t.taxHundredths).decimalText(mark));
    m_fee->setText(t.fee.decimalText(mark));
    m_minimum->setText(t.minimum.decimalText(mark));
    m_percentage->setText(t.percentage ? QString::number(*t.percentage) : QString());
}

// An empty box counts as 0. Otherwise the trimmed text is read with the language's decimal mark.
// An unreadable or negative amount is reported, with Money(1234) written out as an example, focus
// moves to the box, and nothing is returned, which stops the store.
std::optional<qint64> TermsWindow::typedHundredths(QLineEdit *box, QLabel *caption)
{
    if (box->text().trimmed().isEmpty())
        return 0;
    const QChar mark = languages().at(size_t(m_context.state.idioma)).csv.decimalMark;
    const std::optional<Money> amount = Money::fromTyped(box->text().trimmed(), mark);
    if (!amount || amount->cents() < 0) {
        m_context.messages.inform(errorTitle(),
                                  tr("\"%1\" não é uma quantia válida em %2 (escreva por exemplo %3).")
                                      .arg(box->text(), plainCaption(caption), Money(1234).decimalText(mark)));
        box->setFocus();
        return std::nullopt;
    }
    return amount->cents();
}

// Checks the fields in order and stops at the first bad box, focusing it. The client is required;
// the tax may be at most 10000 hundredths, that is 100; the fee and minimum may not be negative;
// the percentage is empty or a whole number from 0 to 100.
void TermsWindow::storeTerms()
{
    ContractTerms t;
    t.nome = m_client->text().trimmed();
    t.localidade = m_locality->text().trimmed();
    t.from = m_from->date();
    if (t.nome.isEmpty()) {
        m_context.messages.inform(errorTitle(), tr("Escreva o cliente em %1.").arg(plainCaption(m_clientCaption)));
        m_client->setFocus();
        return;
    }
    const auto tax = typedHundredths(m_tax, m_taxCaption);
    if (!tax)
        return;
    if (*tax > 10000) {
        m_context.messages.inform(errorTitle(), tr("O imposto em %1 vai de 0 a 100.").arg(plainCaption(m_taxCaption)));
        m_tax->setFocus();
        return;
    }
    const auto fee = typedHundredths(m_fee, m_feeCaption);
    if (!fee)
        return;
    const auto minimum = typedHundredths(m_minimum, m_minimumCaption);
    if (!minimum)
        return;
    const QString percentage = m_percentage->text().trimmed();
    if (!percentage.isEmpty()) {
        bool ok = false;
        const int p = percentage.toInt(&ok);
        // toInt accepts a leading plus sign, so that case is refused on its own: "+5" is rejected
        // while "5" passes.
        if (!ok || p < 0 || p > 100 || percentage.startsWith(QLatin1Char('+'))) {
            m_context.messages.inform(errorTitle(), tr("\"%1\" não é uma percentagem de 0 a 100 em %2.")
                                                        .arg(m_percentage->text(), plainCaption(m_percentageCaption)));
            m_percentage->setFocus();
            return;
        }
        t.percentage = p;
    }
    t.taxHundredths = *tax;
    t.fee = Money(*fee);
    t.minimum = Money(*minimum);
    // A TermsError from store is shown as a message, and the grid is reloaded either way.
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        try {
            contract_terms::store(dados, {t});
        } catch (const TermsError &e) {
            m_context.messages.inform(errorTitle(), e.detail());
        }
    });
    showTerms();
}

void TermsWindow::removeTerms()
{
    const int row = m_grid->currentRow();
    if (row < 0 || size_t(row) >= m_terms.size()) {
        m_context.messages.inform(errorTitle(), tr("Escolha na lista as condições a apagar."));
        return;
    }
    // The record is copied before the removal, because showTerms rebuilds m_terms. It is
    // identified by its client, locality and start date.
    const ContractTerms t = m_terms[size_t(row)];
    m_context.withDatabase(DatabaseFile::Dados,
                           [&](Database &dados) { contract_terms::remove(dados, t.nome, t.localidade, t.from); });
    showTerms();
}

} // namespace brisvana
