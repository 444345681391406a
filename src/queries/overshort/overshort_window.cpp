/*
 * Builds the over and short window: a day-period and café panel, a collector list, a grid and the
 * preview, print, export, back and run buttons. The run button calls showCounts, which reads the
 * rows from Dados, orders them, refills the report's table with them and shows them in the grid.
 * Only after such a run does m_reportStored let the PDF export build the report, and only then are
 * preview and print enabled. Closing deletes the window and shows the main window again.
 */
#include "queries/overshort/overshort_window.h"

#include "context/app_context.h"
#include "context/language.h"
#include "platform/flex_grid.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/name_order.h"
#include "platform/named_widget.h"
#include "queries/overshort/overshort_table.h"
#include "queries/selection/period_client_panel.h"
#include "reports/export_action.h"
#include "reports/report_document.h"
#include "store/database.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <algorithm>

namespace brisvana {

OverShortWindow::OverShortWindow(AppContext &context, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("OverShortWindow"));
    // Closing deletes the window, so a later open builds a new one and runs again from an empty
    // grid.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Sobras e Faltas"));

    // The panel chooses whole days and writes its dates in the run's language; it also makes the
    // grid and the export button below.
    m_selection = new PeriodClientPanel(this, PeriodClientPanel::Period::Days, m_context.languageLocale());
    m_selection->addClientChoice();
    m_collector = named<QComboBox>(this, "collectorChoice");
    m_collectorCaption = namedBuddyLabel(this, "collectorCaption", tr("Co&lector:"), m_collector);
    m_grid = m_selection->addGrid(windowTitle());
    m_preview = namedButton(this, "previewButton", tr("Pré-visualizar"));
    m_print = namedButton(this, "printButton", tr("Imprimir"));
    // The export takes the grid's table from m_result, and a printed document only once a run here
    // has stored the rows the report reads; before that it gets nullptr.
    m_export = m_selection->addExportButton(
        m_context, ExportSource{[this] { return m_result; },
                                [this]() -> std::shared_ptr<const PagedDocument> {
                                    if (!m_reportStored)
                                        return nullptr;
                                    return makeReport(m_context.workingFolder, overshort_table::reportTemplate(),
                                                      m_context.state.idioma);
                                }});
    m_back = namedButton(this, "backButton", tr("Voltar"));
    m_run = namedButton(this, "runButton", tr("Actualizar"));
    // Preview and print read TbSobrasFaltas, so they stay off until showCounts has refilled it.
    m_preview->setEnabled(false);
    m_print->setEnabled(false);

    // Every collector first, then the registered ones and any an update names.
    m_collector->addItem(tr("(todos)"));
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        QStringList names;
        for (const Collector &c : cash_counts::collectors(dados))
            names << c.nome;
        for (const QString &nome :
             dados.texts(QStringLiteral("SELECT DISTINCT Colector FROM TbColectorActualizacao"))) {
            // QStringList::contains compares case-sensitively, so a name differing only in case
            // stays as a second entry.
            if (!names.contains(nome))
                names << nome;
        }
        std::sort(names.begin(), names.end(), NameOrder());
        m_collector->addItems(names);
    });

    auto *collectorRow = new QHBoxLayout;
    collectorRow->addWidget(m_collectorCaption);
    collectorRow->addWidget(m_collector);
    collectorRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_preview);
    buttons->addWidget(m_print);
    buttons->addWidget(m_export);
    buttons->addWidget(m_back);
    buttons->addWidget(m_run);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_selection->makeLayout());
    layout->addLayout(collectorRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    // Tab order follows the screen: the panel's own controls, then the collector, the grid and the
    // buttons from left to right.
    const QList<QWidget *> tabOrder =
        m_selection->tabOrder() + QList<QWidget *>{m_collector, m_grid, m_preview, m_print, m_export, m_back, m_run};
    setTabChain(tabOrder);
    m_selection->first()->setFocus();
    resize(1240, 560);

    // The panel asks for its café list through choicesWanted, and listClients answers it.
    connect(m_selection, &PeriodClientPanel::choicesWanted, this, &OverShortWindow::listClients);
    connect(m_run, &QPushButton::clicked, this, &OverShortWindow::showCounts);
    connect(m_preview, &QPushButton::clicked, this, [this] { print(ReportDestination::Preview); });
    connect(m_print, &QPushButton::clicked, this, [this] { print(ReportDestination::Printer); });
    connect(m_back, &QPushButton::clicked, this, &QWidget::close);
    // Escape presses Voltar, which closes the window and so shows the main window.
    pressOnEscape(m_back);
}

void OverShortWindow::listClients()
{
    // The cafés that have a count: any other gives an empty result.
    std::vector<std::pair<QString, QString>> clients;
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
        // Each name and locality pair with at least one count, once.
        QSqlQuery q = dados.run(QStringLiteral("SELECT DISTINCT Nome, Localidade FROM TbContagens"));
        while (q.next())
            clients.emplace_back(q.value(0).toString(), q.value(1).toString());
    });
    const NameOrder order;
    // NameOrder::clientBefore decides the order from the name and the locality of both pairs.
    std::sort(clients.begin(), clients.end(), [&order](const auto &a, const auto &b) {
        return order.clientBefore(a.first, a.second, b.first, b.second);
    });
    m_selection->listClients(std::move(clients));
}

void OverShortWindow::showCounts()
{
    // chosenDays tells the user itself when the days are not valid and then returns empty; the
    // grid keeps the last result.
    const auto days = m_selection->chosenDays(m_context.messages);
    if (!days)
        return;
    OverShortSelection selection;
    selection.first = days->first;
    selection.last = days->second;
    if (!m_selection->all()->isChecked()) {
        const QString nome = m_selection->name()->currentText();
        const QString localidade = m_selection->locality()->currentText();
        if (nome.isEmpty() || localidade.isEmpty()) {
            m_context.messages.inform(errorTitle(), tr("Escolha um cliente e a sua localidade, ou marque \"Todos\"."));
            return;
        }
        selection.nome = nome;
        selection.localidade = localidade;
    }
    if (m_collector->currentIndex() > 0)
        selection.collector = m_collector->currentText();

    // The decimal mark comes from the CSV settings of the run's language, indexed by idioma. It is
    // passed both to store and to table, so the report and the grid write percentages alike.
    const QChar mark = languages().at(size_t(m_context.state.idioma)).csv.decimalMark;
    std::vector<OverShortRow> rows;
    // Reading, ordering and storing share one withDatabase call. When it reports a failure, the
    // grid, m_result and the buttons keep the previous run.
    if (!m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) {
            rows = overshort_table::ordered(over_short::rows(dados, selection));
            overshort_table::store(dados, rows, selection, mark);
        }))
        return;
    m_result = overshort_table::table(rows, overshort_table::title(selection), mark);
    m_grid->showTable(m_result);
    // From here the export may build the report from TbSobrasFaltas, which now holds the rows the
    // grid shows.
    m_reportStored = true;
    m_preview->setEnabled(true);
    m_print->setEnabled(true);
}

void OverShortWindow::print(ReportDestination destination)
{
    // The report prints what showCounts last stored, titled with the window's caption.
    runReport(reportServices(m_context), ReportRequest{overshort_table::reportTemplate(), destination, windowTitle()});
}

void OverShortWindow::closeEvent(QCloseEvent *event)
{
    // The main window may be null; the close is accepted either way.
    if (m_mainWindow)
        m_mainWindow->show();
    event->accept();
}

} // namespace brisvana
