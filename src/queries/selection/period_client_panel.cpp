#include "queries/selection/period_client_panel.h"

#include "platform/date_picker.h"
#include "platform/flex_grid.h"
#include "platform/message_service.h"
#include "platform/named_widget.h"
#include "reports/export_action.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace brisvana {

namespace {

// The names' and localities' lists: wide enough for a usual name.
constexpr int kClientListLength = 20;

QComboBox *closedList(QWidget *window, const char *name, int minimumContentsLength)
{
    auto *combo = named<QComboBox>(window, name);
    combo->setEnabled(false);
    combo->setMinimumContentsLength(minimumContentsLength);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

} // namespace

PeriodClientPanel::PeriodClientPanel(QWidget *window, Period period, const QLocale &calendarNames)
    : QObject(window)
    , m_window(window)
    , m_period(period)
{
    // Days run from the current month's first day to today; both month pickers start on the
    // current month.
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    if (period == Period::Days) {
        m_first = makeDatePicker(window, "DTPicker_inicio", calendarNames);
        m_first->setDate(monthStart);
        m_last = makeDatePicker(window, "DTPicker_fim", calendarNames);
        m_last->setDate(today);
        m_firstCaption = namedBuddyLabel(window, "Label_inicio", tr("&Desde"), m_first);
        m_lastCaption = namedBuddyLabel(window, "Label_fim", tr("A&té"), m_last);
        return;
    }
    // The lambda holds monthStart by reference and runs only inside the constructor, while
    // monthStart lives; "MM/yyyy" shows the month and year, but the date stays on day 1.
    const auto monthPicker = [window, &monthStart](const char *name) {
        auto *picker = named<QDateEdit>(window, name);
        picker->setDisplayFormat(QStringLiteral("MM/yyyy"));
        picker->setDate(monthStart);
        return picker;
    };
    // Unlike the day captions, the month captions carry no Alt letter.
    m_firstCaption = named<QLabel>(window, "Label_inicio");
    m_firstCaption->setText(tr("Desde"));
    m_first = monthPicker("DTPicker_inicio");
    m_firstCaption->setBuddy(m_first);
    m_lastCaption = named<QLabel>(window, "Label_fim");
    m_lastCaption->setText(tr("Até"));
    m_last = monthPicker("DTPicker_fim");
    m_lastCaption->setBuddy(m_last);
}

void PeriodClientPanel::addClientChoice(const std::vector<Choice> &choices)
{
    m_all = named<QCheckBox>(m_window, "Check_todos");
    m_all->setText(tr("T&odos"));
    m_all->setChecked(true);
    m_name = closedList(m_window, "Combo_nome", kClientListLength);
    m_locality = closedList(m_window, "Combo_localidade", kClientListLength);
    // Each further list is made here with a null caption, so every list is created before any
    // caption; the loop below fills in the captions.
    for (const Choice &choice : choices)
        m_choices.emplace_back(nullptr, closedList(m_window, choice.comboName, choice.minimumContentsLength));
    m_nameCaption = namedBuddyLabel(m_window, "Label_nome", tr("&Cliente"), m_name);
    m_localityCaption = namedBuddyLabel(m_window, "Label2", tr("&Localidade"), m_locality);
    for (size_t i = 0; i < choices.size(); ++i)
        m_choices[i].first = namedBuddyLabel(m_window, choices[i].labelName, choices[i].caption, m_choices[i].second);
    // Connected after the initial tick, so setting it up runs no allToggled; the lists already
    // start closed.
    connect(m_all, &QCheckBox::toggled, this, &PeriodClientPanel::allToggled);
}

void PeriodClientPanel::listClients(std::vector<std::pair<QString, QString>> clients)
{
    m_clients = std::move(clients);
    // Connected only once, so a second call does not refill the localities twice on each change.
    if (!m_listsLocalities) {
        connect(m_name, &QComboBox::currentIndexChanged, this, &PeriodClientPanel::listLocalitiesOfName);
        m_listsLocalities = true;
    }
    QStringList names;
    // Names keep the order they first appear in; a name in several localities is listed once, e.g.
    // (X,P), (Y,Q), (X,R) gives X, Y.
    for (const auto &[nome, localidade] : m_clients) {
        if (!names.contains(nome))
            names << nome;
    }
    m_name->addItems(names);
    // With index -1 no name is chosen, and the change refills the localities for an empty name.
    m_name->setCurrentIndex(-1);
}

void PeriodClientPanel::listLocalitiesOfName()
{
    // Rebuilt from m_clients on every change of name, in m_clients' order.
    m_locality->clear();
    for (const auto &[nome, localidade] : m_clients) {
        if (nome == m_name->currentText())
            m_locality->addItem(localidade);
    }
}

FlexGrid *PeriodClientPanel::addGrid(const QString &accessibleName)
{
    // Must come before addExportButton, which hands m_grid to the export action.
    m_grid = named<FlexGrid>(m_window, "MSFlexGrid1");
    m_grid->setAccessibleName(accessibleName);
    return m_grid;
}

QPushButton *PeriodClientPanel::addExportButton(AppContext &context, ExportSource source)
{
    QPushButton *button = namedButton(m_window, "Command_exportar", exportActionText());
    QAction *action = addExportAction(m_window, m_grid, context, std::move(source));
    // The button only triggers the action, so the button, Ctrl+E and the context menu share one
    // path.
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

QGridLayout *PeriodClientPanel::makeLayout() const
{
    auto *grid = new QGridLayout;
    placePeriod(grid, 0, 0);
    // Without addClientChoice the layout holds only the period.
    if (!m_all)
        return grid;
    grid->addWidget(m_all, 1, 2);
    int column = 3;
    const auto place = [&](QLabel *caption, QComboBox *list) {
        grid->addWidget(caption, 0, column, Qt::AlignHCenter);
        grid->addWidget(list, 1, column);
        ++column;
    };
    place(m_nameCaption, m_name);
    place(m_localityCaption, m_locality);
    for (const auto &[caption, list] : m_choices)
        place(caption, list);
    return grid;
}

void PeriodClientPanel::placePeriod(QGridLayout *grid, int row, int column) const
{
    if (m_period == Period::Days) {
        grid->addWidget(m_firstCaption, row, column, Qt::AlignHCenter);
        grid->addWidget(m_first, row + 1, column);
        grid->addWidget(m_lastCaption, row, column + 1, Qt::AlignHCenter);
        grid->addWidget(m_last, row + 1, column + 1);
        return;
    }
    // Months: captions in the first column, pickers in the second, one row each.
    grid->addWidget(m_firstCaption, row, column);
    grid->addWidget(m_first, row, column + 1);
    grid->addWidget(m_lastCaption, row + 1, column);
    grid->addWidget(m_last, row + 1, column + 1);
}

QList<QWidget *> PeriodClientPanel::tabOrder() const
{
    // Only the lists take part; their captions are left out.
    QList<QWidget *> order{m_first, m_last};
    if (!m_all)
        return order;
    order << m_all << m_name << m_locality;
    for (const auto &[caption, list] : m_choices)
        order << list;
    return order;
}

std::optional<std::pair<QDate, QDate>> PeriodClientPanel::chosenDays(MessageService &messages) const
{
    const QDate first = m_first->date();
    const QDate last = m_last->date();
    // Equal days pass, so a single day is a valid range.
    if (first > last) {
        // The revenue window's words for the same mistake.
        messages.inform(errorTitle(), tr("A data inicial deverá ser anterior à data final!"), MessageIcon::Error);
        return std::nullopt;
    }
    return std::pair{first, last};
}

void PeriodClientPanel::allToggled()
{
    const bool all = m_all->isChecked();
    m_name->setEnabled(!all);
    m_locality->setEnabled(!all);
    for (const auto &[caption, list] : m_choices)
        list->setEnabled(!all);
    // The flag is set before the emit, so a toggle made while the window answers cannot ask again.
    if (!all && !m_choicesListed) {
        m_choicesListed = true;
        emit choicesWanted();
    }
}

} // namespace brisvana
