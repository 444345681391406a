/*
 * Builds the query-by-update window and fills it from the Dados database. load sets the captions,
 * lists the updates and fixes the window's size once. Choosing an update rebuilds the row of
 * device tabs and shows the selected device's details in read-only boxes. These boxes are kept by
 * object name in m_boxes so the query's box names can address them. The route button reads the
 * update's visits into a Form_percurso that is made on demand and reused while it lives. Each
 * handler reads through AppContext::withDatabase and stops where a read fails.
 */
#include "queries/update/form_consulta1.h"

#include "context/app_context.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "queries/update/form_percurso.h"
#include "queries/update/update_query.h"
#include "queries/update/update_table.h"
#include "queries/window_placement.h"
#include "reports/export_action.h"
#include "store/database.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace brisvana {

namespace {

// The captions of the window's labels.
struct Caption {
    // The label's object name, as findChild looks it up.
    const char *label;
    // The untranslated caption, which setCaptions translates.
    const char *text;
};

const Caption kCaptions[] = {
    {"Label_actualizacoes", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "Actualizações")},
    {"Label_nome", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "Nome")},
    {"Label_localidade", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "Localidade")},
    {"Label_descricao", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "Descrição")},
    {"Label_Inicio", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "Início")},
    {"Label_fim", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "Fim")},
    {"Label_tot_acu", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "Acumulado")},
    {"Label_apuros", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "Apuros")},
    {"Label_APURO_tot", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "Apuro Total")},
    {"Label_receita", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "Receita")},
    {"Label_tar_sem", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "Tarifa de Semana")},
    {"Label_tar_fsem", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "Tarifa de Fim de Semana")},
    {"Label_power", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "Power Down")},
    {"Label_jogos", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "N. Jogos")},
    {"Label_progs", QT_TRANSLATE_NOOP("brisvana::Form_consulta1", "N. Progs.")},
};

// The slot headings, in the column order of every slot row's boxes.
const char *const kSlots[] = {"00-08", "08-12", "12-15", "15-20", "20-24"};

// The rows of five boxes, one per time slot.
struct SlotRow {
    const char *label;
    // Object names of the five boxes, one per entry of kSlots, in the same order.
    const char *boxes[5];
};

const SlotRow kSlotRows[] = {
    {"Label_apuros", {"Text_00", "Text_08", "Text_12", "Text_15", "Text_20"}},
    {"Label_tar_sem", {"Text_ts0", "Text_ts8", "Text_ts12", "Text_ts15", "Text_ts20"}},
    {"Label_tar_fsem", {"Text_tfs0", "Text_tfs8", "Text_tfs12", "Text_tfs15", "Text_tfs20"}},
};

// Object names let setCaptions and the accessible names find the labels again after building.
QLabel *namedLabel(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    return label;
}

} // namespace

// Only builds the widgets. Captions and data come with load, which card_window calls before
// showing the window.
Form_consulta1::Form_consulta1(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("Form_consulta1"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
}

QLineEdit *Form_consulta1::box(const char *name, Qt::Alignment alignment)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(QLatin1String(name));
    edit->setAlignment(alignment);
    edit->setReadOnly(true);
    // Disabled as well as read-only, so the boxes take no keyboard focus.
    edit->setEnabled(false);
    // Read, never edited: the text stays dark.
    QPalette p = edit->palette();
    p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
    edit->setPalette(p);
    // Registered under its object name. showDevice and setCaptions reach boxes only through this
    // map, so every name they use must be created here.
    m_boxes.insert(QLatin1String(name), edit);
    return edit;
}

void Form_consulta1::buildWindow()
{
    Label_actualizacoes = namedLabel(this, "Label_actualizacoes");
    Combo_actualizacoes = new QComboBox(this);
    Combo_actualizacoes->setObjectName(QStringLiteral("Combo_actualizacoes"));
    // Room for 22 characters, whatever the items.
    Combo_actualizacoes->setMinimumContentsLength(22);
    Label_actualizacoes->setBuddy(Combo_actualizacoes);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(Label_actualizacoes);
    top->addWidget(Combo_actualizacoes);
    top->addStretch();

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->setExpanding(false);
    TabStrip1->setUsesScrollButtons(true);
    TabStrip1->setDrawBase(false);
    // The window keeps its size: the row of tabs has its height before the
    // first tab comes.
    TabStrip1->addTab(QStringLiteral("A000000"));
    TabStrip1->setMinimumHeight(TabStrip1->sizeHint().height());
    TabStrip1->removeTab(0);

    // The details of the selected device, under the tabs.
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Frame_aparelho"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel);
    // Puts a label in COLUMN and its box in the next column, spanning SPAN columns. The grid has
    // labels in column 0 and the five slot columns 1 to 5, so rows 0 to 2 span all five, and the
    // three-box rows put their labels in columns 0, 2 and 4.
    const auto labelled = [&](const char *labelName, QLineEdit *edit, int row, int column, int span = 1) {
        QLabel *label = namedLabel(panel, labelName);
        label->setBuddy(edit);
        // Labels inside a row stand right next to their boxes.
        if (column > 0)
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1, 1, span);
    };
    labelled("Label_nome", box("Text_nome", Qt::AlignLeft), 0, 0, 5);
    labelled("Label_localidade", box("Text_localidade", Qt::AlignLeft), 1, 0, 5);
    labelled("Label_descricao", box("Text_descricao", Qt::AlignLeft), 2, 0, 5);
    labelled("Label_Inicio", box("Text_inicio"), 3, 0);
    labelled("Label_fim", box("Text_fim"), 3, 2);
    labelled("Label_tot_acu", box("Text_acu"), 3, 4);
    // Row 4 heads columns 1 to 5 with the slot times, in labels named Label_slot0 to Label_slot4.
    for (int s = 0; s < 5; ++s) {
        // The temporary Latin-1 bytes last until namedLabel returns, and namedLabel copies them
        // into the object name.
        QLabel *slot = namedLabel(panel, QStringLiteral("Label_slot%1").arg(s).toLatin1().constData(),
                                  QString::fromLatin1(kSlots[s]));
        slot->setAlignment(Qt::AlignCenter);
        grid->addWidget(slot, 4, s + 1);
    }
    // Slot rows take rows 5 to 7, so row is 8 after the loop for the totals and 9 for the
    // counters.
    int row = 5;
    for (const SlotRow &slotRow : kSlotRows) {
        QLabel *label = namedLabel(panel, slotRow.label);
        grid->addWidget(label, row, 0);
        for (int s = 0; s < 5; ++s)
            grid->addWidget(box(slotRow.boxes[s]), row, s + 1);
        // The row label's shortcut goes to the 00-08 box.
        label->setBuddy(m_boxes.value(QLatin1String(slotRow.boxes[0])));
        ++row;
    }
    labelled("Label_APURO_tot", box("Text_apuro"), row, 0);
    QLabel *percent = namedLabel(panel, "Label_perc", QStringLiteral("%"));
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Text_perc is made inside setBuddy and fetched back from m_boxes to place it in the grid.
    percent->setBuddy(box("Text_perc"));
    grid->addWidget(percent, row, 2);
    grid->addWidget(m_boxes.value(QStringLiteral("Text_perc")), row, 3);
    labelled("Label_receita", box("Text_receita"), row, 4);
    ++row;
    labelled("Label_power", box("Text_power"), row, 0);
    labelled("Label_jogos", box("Text_jogos"), row, 2);
    labelled("Label_progs", box("Text_progs"), row, 4);
    // A common minimum width for the five box columns keeps the slot boxes even.
    for (int c = 1; c <= 5; ++c)
        grid->setColumnMinimumWidth(c, 90);

    Command_percurso = new QPushButton(this);
    Command_percurso->setObjectName(QStringLiteral("Command_percurso"));
    Command_anterior = new QPushButton(this);
    Command_anterior->setObjectName(QStringLiteral("Command_anterior"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(Command_percurso);
    buttons->addWidget(Command_anterior);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(6);
    layout->addWidget(TabStrip1);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addSpacing(10);
    layout->addLayout(buttons);

    // activated fires only on a user's choice, not on the list changes made by load.
    connect(Combo_actualizacoes, &QComboBox::activated, this, &Form_consulta1::updateChosen);
    // currentChanged is blocked wherever the tabs are rebuilt, so updateChosen calls showDevice
    // itself.
    connect(TabStrip1, &QTabBar::currentChanged, this, &Form_consulta1::tabSelected);
    connect(Command_percurso, &QPushButton::clicked, this, &Form_consulta1::showRoute);
    // Voltar closes the window, and closeEvent then shows the owner again.
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);
    pressOnEscape(Command_anterior);

    // Every device of the chosen update, a row each, read again as the tabs
    // would show it. The window has no grid: its own context menu offers the
    // export, and a PDF lays the table out.
    addExportAction(this, this, m_context,
                    ExportSource{[this] {
                                     // Each export opens Dados in the working folder and reads
                                     // every record of m_update, the update chosen last.
                                     Database dados(DatabaseFile::Dados, m_context.workingFolder);
                                     return update_table::table(update_table::records(dados, m_update),
                                                                update_table::title(m_update));
                                 },
                                 {}});
}

void Form_consulta1::setCaptions()
{
    setWindowTitle(tr("Consulta por actualização"));
    // tr uses the brisvana::Form_consulta1 context, the same one kCaptions was marked with.
    for (const Caption &c : kCaptions) {
        if (auto *label = findChild<QLabel *>(QLatin1String(c.label)))
            label->setText(tr(c.text));
    }
    Command_percurso->setText(tr("Vêr Percurso"));
    Command_anterior->setText(tr("Voltar"));
    // The boxes of a slot row are named by their row and slot.
    for (const SlotRow &slotRow : kSlotRows) {
        // The row's label already holds its translated caption from the loop above, so this loop
        // must come after it. A box's name then reads like "Apuros 00-08".
        const QString rowName = findChild<QLabel *>(QLatin1String(slotRow.label))->text();
        for (int s = 0; s < 5; ++s)
            m_boxes.value(QLatin1String(slotRow.boxes[s]))
                ->setAccessibleName(rowName + QLatin1Char(' ') + QLatin1String(kSlots[s]));
    }
    TabStrip1->setAccessibleName(tr("Aparelhos"));
}

void Form_consulta1::load()
{
    setCaptions();
    QStringList updates;
    // updates stays empty unless the read fills it.
    m_context.withDatabase(DatabaseFile::Dados, [&](Database &dados) { updates = update_query::updates(dados); });
    {
        // Signals are held while the list is replaced. With index -1 the combo shows nothing until
        // the user picks an update, so there are no tabs yet.
        const QSignalBlocker blocker(Combo_actualizacoes);
        Combo_actualizacoes->clear();
        Combo_actualizacoes->addItems(updates);
        Combo_actualizacoes->setCurrentIndex(-1); // no update is chosen yet
    }
    const QSignalBlocker blocker(TabStrip1);
    while (TabStrip1->count() > 0)
        TabStrip1->removeTab(0);
    // Sized after the captions, so the fixed size fits the translated texts. The tab row's height
    // was reserved in buildWindow, so later tabs do not need more room.
    adjustSize();
    setFixedSize(size());
}

void Form_consulta1::showEvent(QShowEvent *event)
{
    // Centred on its owner the first time it comes up, inside the screen.
    if (!m_centred) {
        m_centred = true;
        centreOnOwner(this);
    }
    QWidget::showEvent(event);
}

void Form_consulta1::closeEvent(QCloseEvent *event)
{
    // Back to the main window.
    if (QWidget *main = parentWidget())
        main->show();
    event->accept();
}

void Form_consulta1::updateChosen()
{
    // The combo's text is the update passed to every later query, the route heading and the
    // export.
    m_update = Combo_actualizacoes->currentText();
    QStringList devices;
    // A failed read returns before the tabs are touched.
    if (!m_context.withDatabase(DatabaseFile::Dados,
                                [&](Database &dados) { devices = update_query::devices(dados, m_update); }))
        return;
    {
        // Each device's tab goes in front of the earlier ones: the first
        // device stored stays selected and ends up last in the row.
        const QSignalBlocker blocker(TabStrip1);
        while (TabStrip1->count() > 0)
            TabStrip1->removeTab(0);
        for (const QString &sn : std::as_const(devices))
            TabStrip1->insertTab(0, sn);
    }
    // The route window, made here if needed, takes the new heading and loses the earlier update's
    // visits. It is not shown.
    prepareRouteWindow().clearVisits();
    // With no devices, no box is rewritten.
    if (TabStrip1->count() == 0)
        return;
    // Signals were blocked while the tabs were rebuilt, so the selected device is shown here.
    showDevice(TabStrip1->tabText(TabStrip1->currentIndex()));
}

void Form_consulta1::tabSelected()
{
    // Guards against a tab bar with no current tab.
    if (TabStrip1->count() == 0 || TabStrip1->currentIndex() < 0)
        return;
    showDevice(TabStrip1->tabText(TabStrip1->currentIndex()));
}

void Form_consulta1::showDevice(const QString &sn)
{
    std::optional<update_query::Record> record;
    if (!m_context.withDatabase(DatabaseFile::Dados,
                                [&](Database &dados) { record = update_query::record(dados, m_update, sn); }))
        return;
    // An update with no record for SN leaves the boxes as they were.
    if (!record)
        return;
    // deviceBoxes pairs box names with their texts. Every name must be a key of m_boxes, because
    // value() yields a null pointer for any other.
    for (const update_query::BoxText &b : update_query::deviceBoxes(*record))
        m_boxes.value(QLatin1String(b.box))->setText(b.text);
    // A machine leaves the tariff and counter boxes as they were.
    if (update_query::isPoolTimer(sn)) {
        // For a pool timer a second set of texts is written after the first, so its texts win
        // wherever both sets name a box.
        for (const update_query::BoxText &b : update_query::poolTimerBoxes(*record))
            m_boxes.value(QLatin1String(b.box))->setText(b.text);
    }
}

Form_percurso &Form_consulta1::prepareRouteWindow()
{
    // m_route is a QPointer and the route window deletes itself on close, so a closed one is
    // rebuilt here.
    if (!m_route)
        m_route = new Form_percurso(m_context, this);
    // The heading names the update even before a route is read.
    m_route->setHeading(tr("Actualização feita a %1").arg(m_update));
    return *m_route;
}

void Form_consulta1::showRoute()
{
    Form_percurso &route = prepareRouteWindow();
    // Cleared first, so a failed read leaves an empty list and the window is not shown.
    route.clearVisits();
    std::vector<update_query::Visit> visits;
    if (!m_context.withDatabase(DatabaseFile::Dados,
                                [&](Database &dados) { visits = update_query::route(dados, m_update); }))
        return;
    // setVisits reverses the stored order. Sorting by time then orders the list, and equal times
    // keep that reversed order.
    route.setVisits(visits);
    route.sortByColumn(0);
    // Showing, raising and activating together bring an already open route window to the front
    // too.
    route.show();
    route.raise();
    route.activateWindow();
}

} // namespace brisvana
