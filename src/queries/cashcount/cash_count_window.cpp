/*
 * Shows one update's cash counts café by café and lets the user type and store a count and the
 * over/short limits. The constructor lays out the widgets, fills the limit boxes from the stored
 * limits and calls listUpdates, which lists the updates newest first and shows the newest.
 * showUpdate reads the update's cafés into m_cafes and builds m_result (a row for each café, then
 * an empty row) for the grid and the export. It then refills the café combo and calls cafeChosen,
 * which loads that café's stored count into the boxes. storeCount and storeLimits check the typed
 * text through typedAmount and typedCoins, write to Dados, show the update again and emit
 * countsChanged; m_cafes and the café combo must stay in step, index for index.
 */
#include "queries/cashcount/cash_count_window.h"

#include "context/app_context.h"
#include "context/language.h"
#include "platform/flex_grid.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/named_widget.h"
#include "reports/export_action.h"
#include "store/cash_counts.h"
#include "store/database.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace brisvana {

namespace {

// Column indexes of the grid; Columns is their count and sizes both the headings and each row's
// cells, so the order here must match the headings in showUpdate.
enum Column { Nome, Localidade, Esperado, Contado, Diferenca, Percentagem, Origem, Registado, Columns };

} // namespace

CashCountWindow::CashCountWindow(AppContext &context, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("CashCountWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Contagem"));

    m_update = named<QComboBox>(this, "updateChoice");
    m_updateCaption = namedBuddyLabel(this, "updateCaption", tr("&Actualização:"), m_update);
    m_grid = named<FlexGrid>(this, "countGrid");
    m_grid->setAccessibleName(windowTitle());
    m_cafe = named<QComboBox>(this, "cafeChoice");
    m_cafeCaption = namedBuddyLabel(this, "cafeCaption", tr("C&liente:"), m_cafe);
    m_counted = named<QLineEdit>(this, "countedBox");
    m_countedCaption = namedBuddyLabel(this, "countedCaption", tr("C&ontado:"), m_counted);
    // Three parallel arrays for the 0,50, 1,00 and 2,00 coins; index k keeps this order in
    // m_coins, m_coinCaptions and the coins50, coins100, coins200 fields of CoinCount.
    const char *coinNames[3] = {"coins50Box", "coins100Box", "coins200Box"};
    const char *coinCaptionNames[3] = {"coins50Caption", "coins100Caption", "coins200Caption"};
    const QString coinCaptions[3] = {tr("Moedas &0,50:"), tr("Moedas &1,00:"), tr("Moedas &2,00:")};
    for (int i = 0; i < 3; ++i) {
        m_coins[i] = named<QLineEdit>(this, coinNames[i]);
        m_coinCaptions[i] = namedBuddyLabel(this, coinCaptionNames[i], coinCaptions[i], m_coins[i]);
    }
    m_store = namedButton(this, "storeButton", tr("&Guardar"));
    m_limitEuros = named<QLineEdit>(this, "limitEurosBox");
    m_limitEurosCaption = namedBuddyLabel(this, "limitEurosCaption", tr("Limite em &euros:"), m_limitEuros);
    m_limitPercent = named<QLineEdit>(this, "limitPercentBox");
    m_limitPercentCaption = namedBuddyLabel(this, "limitPercentCaption", tr("Limite em &percentagem:"), m_limitPercent);
    m_storeLimits = namedButton(this, "storeLimitsButton", tr("Guardar &limites"));
    m_export = namedButton(this, "exportButton", tr("E&xportar…"));
    m_back = namedButton(this, "backButton", tr("Voltar"));
    // The grid's export action and the "Exportar" button share one source, and both read m_result
    // at the moment of export.
    const ExportSource source{[this] { return m_result; }, {}};
    addExportAction(this, m_grid, m_context, source);
    connect(m_export, &QPushButton::clicked, this, [this, source] { exportResult(m_context, source); });

    auto *top = new QHBoxLayout;
    top->addWidget(m_updateCaption);
    top->addWidget(m_update);
    top->addStretch();
    auto *entry = new QGridLayout;
    entry->addWidget(m_cafeCaption, 0, 0);
    entry->addWidget(m_cafe, 1, 0);
    entry->addWidget(m_countedCaption, 0, 1);
    entry->addWidget(m_counted, 1, 1);
    for (int i = 0; i < 3; ++i) {
        entry->addWidget(m_coinCaptions[i], 0, 2 + i);
        entry->addWidget(m_coins[i], 1, 2 + i);
    }
    entry->addWidget(m_store, 1, 5);
    entry->addWidget(m_limitEurosCaption, 2, 0);
    entry->addWidget(m_limitEuros, 3, 0);
    entry->addWidget(m_limitPercentCaption, 2, 1);
    entry->addWidget(m_limitPercent, 3, 1);
    entry->addWidget(m_storeLimits, 3, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(m_back);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    const QList<QWidget *> tabOrder{m_update,      m_grid,     m_cafe,  m_counted,    m_coins[0],
                                    m_coins[1],    m_coins[2], m_store, m_limitEuros, m_limitPercent,
                                    m_storeLimits, m_export,   m_back};
    setTabChain(tabOrder);
    resize(1100, 560);

    // A limit that is not stored leaves its box empty. The percentage is kept in hundredths and
    // written with Money's decimal text, as euros are kept in cents, so storeLimits can read both
    // boxes back through typedAmount.
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        const OverShortLimits limits = cash_counts::limits(dados);
        const QChar mark = languages().at(size_t(m_context.state.idioma)).csv.decimalMark;
        if (limits.cents)
            m_limitEuros->setText(Money(*limits.cents).decimalText(mark));
        if (limits.hundredthsOfPercent)
            m_limitPercent->setText(Money(*limits.hundredthsOfPercent).decimalText(mark));
    });
    // Called before the signals are connected; listUpdates also blocks the combo's signals while
    // it fills it.
    listUpdates();

    connect(m_update, &QComboBox::currentIndexChanged, this, &CashCountWindow::updateChosen);
    connect(m_cafe, &QComboBox::currentIndexChanged, this, &CashCountWindow::cafeChosen);
    connect(m_store, &QPushButton::clicked, this, &CashCountWindow::storeCount);
    connect(m_storeLimits, &QPushButton::clicked, this, &CashCountWindow::storeLimits);
    connect(m_back, &QPushButton::clicked, this, &QWidget::close);
    pressOnEscape(m_back);
}

void CashCountWindow::listUpdates()
{
    QStringList numbers;
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        QSqlQuery q =
            dados.run(QStringLiteral("SELECT DISTINCT NActualizacao FROM TbActualizacoes ORDER BY NActualizacao DESC"));
        while (q.next())
            numbers << q.value(0).toString();
    });
    // The blocker keeps clear and addItems from calling updateChosen; showUpdate then selects the
    // number itself. With no updates nothing is shown and m_numero stays 0.
    const QSignalBlocker quiet(m_update);
    m_update->clear();
    m_update->addItems(numbers);
    m_update->setCurrentIndex(-1);
    if (!numbers.isEmpty())
        showUpdate(numbers.first().toInt());
}

void CashCountWindow::updateChosen()
{
    // Index -1 (a cleared or blank combo) shows nothing.
    if (m_update->currentIndex() >= 0)
        showUpdate(m_update->currentText().toInt());
}

void CashCountWindow::showUpdate(qint32 numero)
{
    // storeCount and storeLimits use m_numero to write the count and to show the update again.
    m_numero = numero;
    {
        // Blocked so that selecting the number does not call updateChosen and showUpdate again;
        // findText gives -1, a blank combo, for a number not listed.
        const QSignalBlocker quiet(m_update);
        m_update->setCurrentIndex(m_update->findText(QString::number(numero)));
    }
    // If the database cannot be used, m_cafes, the grid and the café boxes keep the previous
    // update.
    if (!m_context.withDatabase(DatabaseFile::Dados,
                                [&](Database &dados) { m_cafes = over_short::cafesOfUpdate(dados, numero); }))
        return;

    ResultTable t;
    t.title = tr("Contagem da actualização %1").arg(numero);
    // The headings follow the order of Column.
    const std::pair<QString, int> headings[Columns] = {
        {tr("Cliente"), 2400},   {tr("Localidade"), 1600},   {tr("Esperado"), 1400}, {tr("Contado"), 1400},
        {tr("Diferença"), 1400}, {QStringLiteral("%"), 900}, {tr("Origem"), 2000},   {tr("Registado por"), 2600}};
    for (const auto &[heading, width] : headings)
        t.columns << ResultColumn{heading, width, Qt::AlignHCenter};
    for (const over_short::CafeCount &c : m_cafes) {
        ResultRow row;
        row.cells = QList<ResultCell>(Columns);
        row.cells[Nome] = ResultCell::plain(c.cafe.nome);
        row.cells[Localidade] = ResultCell::plain(c.cafe.localidade);
        row.cells[Esperado] = ResultCell::money(c.cafe.expected.cents(), c.cafe.expected.euroText());
        // A café with no stored count shows only its name, locality and expected amount; the other
        // cells stay default.
        if (c.count) {
            const qint64 difference = c.row.difference();
            row.cells[Contado] = ResultCell::money(c.row.counted.cents(), c.row.counted.euroText());
            row.cells[Diferenca] = ResultCell::money(difference, euroText(difference));
            // When percentOf gives no value, the percentage cell stays empty.
            if (const std::optional<double> percent = over_short::percentOf(difference, c.row.expected))
                row.cells[Percentagem] = ResultCell::number(
                    *percent, 2,
                    over_short::percentText(*percent, languages().at(size_t(m_context.state.idioma)).csv.decimalMark));
            row.cells[Origem] = ResultCell::plain(over_short::causeText(c.row.cause));
            row.cells[Registado] = ResultCell::plain(c.count->user + QStringLiteral(" ") + c.count->entered);
            // A difference past the limits colours both its amount and its percentage cells.
            if (c.row.beyondLimits) {
                row.cells[Diferenca].withBackground(0x008080FF);
                row.cells[Percentagem].withBackground(0x008080FF);
            }
        }
        t.rows << row;
    }
    // An Empty row closes the table after the cafés.
    t.rows << ResultRow{ResultRow::Kind::Empty, {}};
    m_result = t;
    m_grid->showTable(m_result);

    // The café chosen before is kept by its text "nome (localidade)" when the new update lists it;
    // otherwise the first café is chosen, or none when there are none. The blocker keeps each
    // addItem from calling cafeChosen, which runs once after.
    const QString chosen = m_cafe->currentText();
    const QSignalBlocker quiet(m_cafe);
    m_cafe->clear();
    for (const over_short::CafeCount &c : m_cafes)
        m_cafe->addItem(QStringLiteral("%1 (%2)").arg(c.cafe.nome, c.cafe.localidade));
    const int again = m_cafe->findText(chosen);
    m_cafe->setCurrentIndex(again >= 0 ? again : (m_cafes.empty() ? -1 : 0));
    cafeChosen();
}

void CashCountWindow::cafeChosen()
{
    // The boxes are cleared first, so a café without a count, or no café at all, leaves them
    // empty.
    m_counted->clear();
    for (QLineEdit *box : m_coins)
        box->clear();
    const int i = m_cafe->currentIndex();
    if (i < 0 || size_t(i) >= m_cafes.size())
        return;
    const over_short::CafeCount &c = m_cafes[size_t(i)];
    // The coin boxes are enabled only for cafés with machine coins; storeCount reads
    // m_coins[0]->isEnabled() to decide whether to store coins.
    const bool machines = !c.cafe.machineCoins.empty();
    for (int k = 0; k < 3; ++k) {
        m_coins[k]->setEnabled(machines);
        m_coinCaptions[k]->setEnabled(machines);
    }
    if (!c.count)
        return;
    const QChar mark = languages().at(size_t(m_context.state.idioma)).csv.decimalMark;
    m_counted->setText(c.count->count.counted.decimalText(mark));
    // A stored count can have several coin rows; they are summed into the three boxes. For
    // example, rows with 3 and 4 fifty-cent coins show 7. With no coin rows the boxes stay empty.
    CoinCount sum;
    for (const CoinCount &coins : c.count->count.coins) {
        sum.coins50 += coins.coins50;
        sum.coins100 += coins.coins100;
        sum.coins200 += coins.coins200;
    }
    if (!c.count->count.coins.empty()) {
        m_coins[0]->setText(QString::number(sum.coins50));
        m_coins[1]->setText(QString::number(sum.coins100));
        m_coins[2]->setText(QString::number(sum.coins200));
    }
}

// Three outcomes: std::nullopt when the text is no amount or is negative, after telling the user
// and focusing the box; an empty inner value for a blank box; otherwise the amount in cents.
std::optional<std::optional<qint64>> CashCountWindow::typedAmount(QLineEdit *box, QLabel *caption)
{
    if (box->text().trimmed().isEmpty())
        return std::optional<qint64>();
    const QChar mark = languages().at(size_t(m_context.state.idioma)).csv.decimalMark;
    const std::optional<Money> amount = Money::fromTyped(box->text(), mark);
    if (!amount || amount->cents() < 0) {
        m_context.messages.inform(errorTitle(),
                                  tr("\"%1\" não é uma quantia válida em %2 (escreva por exemplo %3).")
                                      .arg(box->text(), plainCaption(caption), Money(1234).decimalText(mark)));
        box->setFocus();
        return std::nullopt;
    }
    return std::optional<qint64>(amount->cents());
}

// Coins must be a whole number of 0 or more, typed without a leading '+' (toLongLong would take
// one). A blank box gives an empty inner value, and a bad one gives std::nullopt after telling the
// user.
std::optional<std::optional<qint64>> CashCountWindow::typedCoins(QLineEdit *box, QLabel *caption)
{
    const QString text = box->text().trimmed();
    if (text.isEmpty())
        return std::optional<qint64>();
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < 0 || text.startsWith(QLatin1Char('+'))) {
        m_context.messages.inform(
            errorTitle(), tr("\"%1\" não é um número de moedas válido em %2.").arg(box->text(), plainCaption(caption)));
        box->setFocus();
        return std::nullopt;
    }
    return std::optional<qint64>(n);
}

void CashCountWindow::storeCount()
{
    // The index is also checked against m_cafes, which it must address.
    const int i = m_cafe->currentIndex();
    if (i < 0 || size_t(i) >= m_cafes.size()) {
        m_context.messages.inform(errorTitle(), tr("Escolha um cliente."));
        return;
    }
    const auto counted = typedAmount(m_counted, m_countedCaption);
    if (!counted)
        return;
    // The counted amount is required; the coin boxes may stay blank.
    if (!*counted) {
        m_context.messages.inform(errorTitle(),
                                  tr("Escreva o valor contado em %1.").arg(plainCaption(m_countedCaption)));
        m_counted->setFocus();
        return;
    }
    std::optional<qint64> coins[3];
    bool anyCoins = false;
    // The first bad coin box ends the store, and nothing is written.
    for (int k = 0; k < 3; ++k) {
        const auto typed = typedCoins(m_coins[k], m_coinCaptions[k]);
        if (!typed)
            return;
        coins[k] = *typed;
        anyCoins = anyCoins || coins[k].has_value();
    }
    const over_short::CafeCount &c = m_cafes[size_t(i)];
    // A coin row is added only when some coin box was typed and the café has machines; a blank box
    // counts 0. For example, with only the 1,00 box holding 5 the row is {0, 5, 0}.
    CashCount count{m_numero, c.cafe.nome, c.cafe.localidade, Money(**counted), {}};
    if (anyCoins && m_coins[0]->isEnabled())
        count.coins.push_back(CoinCount{QString(), coins[0].value_or(0), coins[1].value_or(0), coins[2].value_or(0)});
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        try {
            // A CountError is shown to the user; the update is still shown again and countsChanged
            // still emitted.
            cash_counts::record(dados, {count}, cash_counts::currentUser(), QDateTime::currentDateTime());
        } catch (const CountError &e) {
            m_context.messages.inform(errorTitle(), e.detail());
        }
    });
    // The update is read back from the database, so the table and boxes show what was stored.
    showUpdate(m_numero);
    emit countsChanged();
}

void CashCountWindow::storeLimits()
{
    // Both limits are checked before either is stored; a blank box stores an empty limit.
    const auto euros = typedAmount(m_limitEuros, m_limitEurosCaption);
    if (!euros)
        return;
    const auto percent = typedAmount(m_limitPercent, m_limitPercentCaption);
    if (!percent)
        return;
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        // The order is cents then hundredths of a percent, the same fields the constructor reads
        // back.
        cash_counts::storeLimits(dados, OverShortLimits{*euros, *percent});
    });
    showUpdate(m_numero);
    emit countsChanged();
}

} // namespace brisvana
