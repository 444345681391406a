#include "queries/revenue/form_consulta2.h"

#include "context/app_context.h"
#include "context/language.h"
#include "platform/combo_lists.h"
#include "platform/date_picker.h"
#include "platform/flex_grid.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "queries/revenue/revenue_grid.h"
#include "queries/revenue/revenue_query.h"
#include "reports/export_action.h"
#include "reports/report_document.h"
#include "reports/report_printing.h"
#include "store/database.h"
#include "store/device_register.h"
#include "store/money.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <iterator>

namespace brisvana {

namespace {

// What the name and locality combos show until the user chooses.
const char *const kNamePlaceholder = QT_TRANSLATE_NOOP("brisvana::Form_consulta2", "Nome");
const char *const kLocalityPlaceholder = QT_TRANSLATE_NOOP("brisvana::Form_consulta2", "Localidade");

} // namespace

Form_consulta2::Form_consulta2(AppContext &context, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form_consulta2"));
    // A closed window lingers until it is deleted, but it is hidden by then, so shownWindowOf
    // passes it over.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Consulta de Receitas entre  Datas"));
    Label_inicio = new QLabel(tr("&Desde"), this);
    Label_inicio->setObjectName(QStringLiteral("Label_inicio"));
    Label_fim = new QLabel(tr("A&té"), this);
    Label_fim->setObjectName(QStringLiteral("Label_fim"));
    const auto picker = [this](const char *name) {
        QDateEdit *p = makeDatePicker(this, name, m_context.languageLocale());
        p->setDate(QDate::currentDate());
        // The filter lets eventFilter enable "Actualizar" when either date picker takes the focus.
        p->installEventFilter(this);
        return p;
    };
    DTPicker_inicio = picker("DTPicker_inicio");
    DTPicker_fim = picker("DTPicker_fim");
    Label_inicio->setBuddy(DTPicker_inicio);
    Label_fim->setBuddy(DTPicker_fim);
    Check_todos = new QCheckBox(tr("T&odos"), this);
    Check_todos->setObjectName(QStringLiteral("Check_todos"));
    Check_todos->setChecked(true);
    Label_nome = new QLabel(tr("&Nome"), this);
    Label_nome->setObjectName(QStringLiteral("Label_nome"));
    Label2 = new QLabel(tr("&Localidade"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    const auto combo = [this](const char *name) {
        auto *c = combo_lists::makeEditableListBox(this, name);
        c->setEnabled(false);
        c->setMinimumContentsLength(20);
        return c;
    };
    Combo_nome = combo("Combo_nome");
    Combo_localidade = combo("Combo_localidade");
    Label_nome->setBuddy(Combo_nome);
    Label2->setBuddy(Combo_localidade);
    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setAccessibleName(tr("Receitas"));
    Command_imprimir = new QPushButton(tr("Imprimir"), this);
    Command_imprimir->setObjectName(QStringLiteral("Command_imprimir"));
    Command_anterior = new QPushButton(tr("Voltar"), this);
    Command_anterior->setObjectName(QStringLiteral("Command_anterior"));
    Command_ver = new QPushButton(tr("Actualizar"), this);
    Command_ver->setObjectName(QStringLiteral("Command_ver"));
    // It starts disabled, so pressUpdate on a window that has just been brought back does nothing
    // until a choice changes.
    Command_ver->setEnabled(false);

    auto *selection = new QGridLayout;
    selection->addWidget(Label_inicio, 0, 0, Qt::AlignHCenter);
    selection->addWidget(DTPicker_inicio, 1, 0);
    selection->addWidget(Label_fim, 0, 1, Qt::AlignHCenter);
    selection->addWidget(DTPicker_fim, 1, 1);
    selection->addWidget(Check_todos, 1, 2);
    selection->addWidget(Label_nome, 0, 3, Qt::AlignHCenter);
    selection->addWidget(Combo_nome, 1, 3);
    selection->addWidget(Label2, 0, 4, Qt::AlignHCenter);
    selection->addWidget(Combo_localidade, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command_imprimir);
    buttons->addWidget(Command_anterior);
    buttons->addWidget(Command_ver);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(selection);
    layout->addWidget(MSFlexGrid1, 1);
    layout->addLayout(buttons);
    // "Voltar" first, and it has the focus when the window comes up: a date
    // picker that took it would enable "Actualizar" with nothing changed.
    setTabChain({Command_anterior, DTPicker_inicio, DTPicker_fim, Check_todos, Combo_nome, Combo_localidade,
                 MSFlexGrid1, Command_imprimir, Command_ver});
    Command_anterior->setFocus();
    resize(776, 549);

    // The two lists, in register order, without repeats.
    m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
        combo_lists::appendMissing(Combo_nome, device_register::fieldValues(definicoes, RegisterListField::ClientName),
                                   false);
        combo_lists::appendMissing(Combo_localidade,
                                   device_register::fieldValues(definicoes, RegisterListField::Locality), false);
    });
    // The placeholders are set as edit text, not as items, so runQuery must recognise them by
    // their text.
    Combo_nome->setEditText(namePlaceholder());
    Combo_localidade->setEditText(localityPlaceholder());

    connect(Check_todos, &QCheckBox::clicked, this, &Form_consulta2::allClientsToggled);
    connect(Combo_nome, &QComboBox::activated, this, &Form_consulta2::nameChosen);
    // Picking a locality only enables the query; unlike picking a name, it changes no other field.
    connect(Combo_localidade, &QComboBox::activated, this, [this] { Command_ver->setEnabled(true); });
    connect(Command_ver, &QPushButton::clicked, this, &Form_consulta2::runQuery);
    connect(Command_imprimir, &QPushButton::clicked, this, &Form_consulta2::print);
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);
    pressOnEscape(Command_anterior);

    // A PDF holds the printed pages of the last query; before any query the
    // report's table may hold another window's rows, so it holds the grid.
    addExportAction(this, MSFlexGrid1, m_context,
                    ExportSource{[this] { return m_result; },
                                 [this]() -> std::shared_ptr<const PagedDocument> {
                                     // m_queried is set only after a query succeeds, so before
                                     // that the export uses the grid rather than the report's
                                     // table.
                                     if (!m_queried)
                                         return nullptr;
                                     // The template follows the last query's all-clients choice,
                                     // not the box's current state, so the PDF matches the rows
                                     // that query produced.
                                     return makeReport(m_context.workingFolder, reportTemplateName(m_queriedAllClients),
                                                       m_context.state.idioma);
                                 }});
}

QString Form_consulta2::reportTemplateName(bool allClients)
{
    return revenueTemplate(allClients);
}

QString Form_consulta2::namePlaceholder() const
{
    return tr(kNamePlaceholder);
}

QString Form_consulta2::localityPlaceholder() const
{
    return tr(kLocalityPlaceholder);
}

bool Form_consulta2::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus arriving at one of the two date pickers counts; every event is then passed on
    // unchanged.
    if (event->type() == QEvent::FocusIn && (watched == DTPicker_inicio || watched == DTPicker_fim))
        Command_ver->setEnabled(true);
    return QWidget::eventFilter(watched, event);
}

void Form_consulta2::allClientsToggled()
{
    const bool all = Check_todos->isChecked();
    Combo_nome->setEnabled(!all);
    Combo_localidade->setEnabled(!all);
    if (all)
        Command_ver->setEnabled(true);
    Combo_nome->setEditText(namePlaceholder());
    Combo_localidade->setEditText(localityPlaceholder());
}

void Form_consulta2::nameChosen()
{
    const QString name = Combo_nome->currentText();
    // An empty name changes nothing, and "Actualizar" stays as it was.
    if (name.isEmpty())
        return;
    std::optional<QString> locality;
    // When the database cannot be used, the method stops here, leaving the locality and the button
    // untouched.
    if (!m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
            locality = device_register::lastLocalityOf(definicoes, name);
        }))
        return;
    // The client's last registered locality, when there is one, fills the locality combo. A chosen
    // name still wins over it in runQuery.
    if (locality)
        Combo_localidade->setEditText(*locality);
    Command_ver->setEnabled(true);
}

void Form_consulta2::pressUpdate()
{
    Command_ver->click();
}

void Form_consulta2::runQuery()
{
    const QDate first = DTPicker_inicio->date();
    const QDate last = DTPicker_fim->date();
    // Equal dates pass this check and give one day's revenue.
    if (first > last) {
        m_context.messages.inform(errorTitle(), tr("A data inicial deverá ser anterior à data final!"),
                                  MessageIcon::Error);
        return;
    }

    RevenueSelection selection;
    if (!Check_todos->isChecked()) {
        const QString name = Combo_nome->currentText();
        const QString locality = Combo_localidade->currentText();
        // A combo that still shows its placeholder, in whatever language it
        // was shown, chooses nothing.
        const char *const context = metaObject()->className();
        // Comparing with the placeholder in every language also catches a placeholder that was
        // shown before the language was changed.
        const bool nameChosen = !textInEveryLanguage(context, kNamePlaceholder).contains(name);
        const bool localityChosen = !textInEveryLanguage(context, kLocalityPlaceholder).contains(locality);
        if (!nameChosen && !localityChosen) {
            // Nothing to select by: say so, and the query finds nothing, so
            // that neither the grid nor "Imprimir" shows an earlier result.
            m_context.messages.inform(errorTitle(), tr("Escolha um cliente ou uma localidade, ou marque \"Todos\"."));
            selection.kind = RevenueSelection::Kind::Nothing;
        } else {
            // When both a name and a locality are chosen, the name wins: the query selects by
            // client name alone.
            selection.kind = nameChosen ? RevenueSelection::Kind::ClientName : RevenueSelection::Kind::Locality;
            selection.text = nameChosen ? name : locality;
        }
    }

    std::vector<RevenueRow> rows;
    // On a database failure the method returns here, so the grid, m_result and the query flags
    // keep the earlier result.
    if (!m_context.tellingDatabaseFailures(
            [&] { rows = runRevenueQuery(m_context.workingFolder, first, last, selection); }))
        return;

    // The grand-total line is added only for all clients.
    m_result = revenue_grid::table(rows, Check_todos->isChecked(), revenue_grid::title(first, last));
    MSFlexGrid1->showTable(m_result);
    m_queried = true;
    m_queriedAllClients = Check_todos->isChecked();
    Command_ver->setEnabled(false);
    // What the query before this one left is freed once this result is on
    // screen, so that no query waits for it.
    QTimer::singleShot(0, this, [folder = m_context.workingFolder] {
        try {
            letGoOfPreviousRevenue(folder);
        } catch (const DatabaseError &) {
            // The rows stay aside; the next query lets them go.
        }
    });
}

// Nothing is returned; runReport itself tells the user when the report fails.
void Form_consulta2::print()
{
    // The last query's result, kept in TbAuxiliar2, for all clients or one.
    runReport(reportServices(m_context),
              ReportRequest{reportTemplateName(Check_todos->isChecked()), ReportDestination::Printer, {}});
}

void Form_consulta2::closeEvent(QCloseEvent *event)
{
    // The main window is shown on every close, whether by "Voltar", by Escape or by the close
    // button.
    if (m_mainWindow)
        m_mainWindow->show();
    event->accept();
}

} // namespace brisvana
