/*
 * Builds and runs the window that queries takings by client. The constructor lays out fixed-size
 * widgets placed in twips. load must be called next: it sets the captions, fills the client list
 * from the Definicoes database and puts today in both pickers. Choosing a client fills the
 * localities and, through localitySelected, the serial numbers and the address. Each handled
 * choice enables Command_ver. runQuery checks the dates and choices, runs client_query::run on the
 * working folder and keeps the result in m_result and m_chart, which the grid, the export action
 * and the chart window read.
 */
#include "queries/client/form_consulta.h"

#include "context/app_context.h"
#include "platform/date_picker.h"
#include "platform/flex_grid.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "platform/named_widget.h"
#include "platform/twips.h"
#include "queries/chart/form_grafico.h"
#include "queries/client/client_chart.h"
#include "queries/client/client_grid.h"
#include "queries/window_placement.h"
#include "reports/export_action.h"
#include "store/database.h"
#include "store/money.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace brisvana {

namespace {

// Colours as &H00BBGGRR& values.
constexpr quint32 kBackground = 0x0080FFFF;
// Fill of the three framing rectangles and of the Entre Datas title's background, so the title
// seems to sit on its frame.
constexpr quint32 kFrameFill = 0x00FFC0C0;
// The legend's colours are those of the grid's highest and lowest takings.
constexpr quint32 kGreen = client_grid::kHighestColour;
constexpr quint32 kRed = client_grid::kLowestColour;

// The window's design size, in twips.
constexpr int kWidth = 11715;
constexpr int kHeight = 8115;

// Puts W at X,Y with WIDTH x HEIGHT, all in twips; an input keeps at least
// the height its text needs.
void place(QWidget *w, int x, int y, int width, int height)
{
    int h = twipsToPixels(height);
    if (!qobject_cast<QLabel *>(w) && !qobject_cast<QFrame *>(w))
        h = qMax(h, w->sizeHint().height());
    // Only the height is adjusted; x, y and width are plain conversions, so a raised input can
    // reach into the widget below it, which is why Text_morada is moved after placing.
    w->setGeometry(twipsToPixels(x), twipsToPixels(y), twipsToPixels(width), h);
}

QString colourName(quint32 bgr)
{
    // name() gives the #rrggbb text that the style sheets below take.
    return FlexGrid::fromBgr(bgr).name();
}

// A framing rectangle: filled, with a black border 3 pixels wide.
QFrame *framingRectangle(QWidget *parent, const char *name, int x, int y, int width, int height)
{
    auto *f = named<QFrame>(parent, name);
    // The selector is tied to the frame's object name, so the fill and border apply to this frame
    // alone and not to other QFrame-derived widgets such as labels.
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 3px solid black; }")
                         .arg(QLatin1String(name), colourName(kFrameFill)));
    place(f, x, y, width, height);
    return f;
}

// A thick legend line from X1 to X2 at height Y.
QFrame *line(QWidget *parent, const char *name, int x1, int x2, int y, quint32 bgr)
{
    auto *f = named<QFrame>(parent, name);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; }").arg(QLatin1String(name), colourName(bgr)));
    // Four pixels thick, starting 2 pixels above Y so that the line is centred on it.
    f->setGeometry(twipsToPixels(x1), twipsToPixels(y) - 2, twipsToPixels(x2 - x1), 4);
    return f;
}

QComboBox *dropDown(QWidget *parent, const char *name)
{
    auto *combo = named<QComboBox>(parent, name);
    combo->setEditable(false);
    // With this policy the box does not grow to fit its longest item, so it keeps the width place
    // gave it.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

// A box the user reads but never edits: disabled, its text still dark.
void readable(QWidget *box)
{
    QPalette p = box->palette();
    // A disabled widget paints its text in the disabled Text colour, normally grey; copying the
    // active colour there keeps it dark while the box takes no input.
    p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
    box->setPalette(p);
}

QLineEdit *totalBox(QWidget *parent, const char *name)
{
    auto *box = named<QLineEdit>(parent, name);
    box->setAlignment(Qt::AlignCenter);
    box->setReadOnly(true);
    // Disabled as well as read-only, so the box takes no focus and the tab key passes it by;
    // readable then undoes the greying.
    box->setEnabled(false);
    readable(box);
    return box;
}

void fillCombo(QComboBox *combo, const QStringList &items)
{
    // The blocker keeps clear, addItems and the index reset from sending index-change signals
    // while the list is rebuilt.
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(items);
    // Index -1 leaves nothing chosen, so the placeholder shows and runQuery treats the box as not
    // yet chosen.
    combo->setCurrentIndex(-1);
}

} // namespace

Form_consulta::Form_consulta(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_context(context)
{
    setObjectName(QStringLiteral("Form_consulta"));
    // Closing, by Voltar, Escape or the close button, deletes the form, and with it the chart
    // windows it parents.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
}

// Removes every connection from qApp to this form, the focusChanged lambda above all, before
// ~QWidget deletes the pickers the lambda reads; the automatic disconnection of this context
// object comes only later, in ~QObject.
Form_consulta::~Form_consulta()
{
    // The pickers still report focus changes while the window is torn down.
    disconnect(qApp, nullptr, this, nullptr);
}

void Form_consulta::buildWindow()
{
    // Every position below is a design value in twips, converted the same way, so the fixed size
    // and the child geometry scale together.
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));

    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);

    // The framing rectangles, behind everything else.
    Shape_cliente = framingRectangle(this, "Shape_cliente", 315, 330, 11085, 1995);
    // Earlier siblings are stacked under later ones, which is how these frames stay behind.
    Shape_grelha = framingRectangle(this, "Shape_grelha", 330, 2490, 8355, 5205);
    Shape_datas = framingRectangle(this, "Shape_datas", 8910, 2700, 2535, 2820);

    // The client area.
    Label_cliente = named<QLabel>(this, "Label_cliente");
    place(Label_cliente, 570, 420, 1635, 285);
    Combo_clientes = dropDown(this, "Combo_clientes");
    place(Combo_clientes, 570, 750, 3825, 315);
    Label_localidade = named<QLabel>(this, "Label_localidade");
    place(Label_localidade, 6480, 450, 1725, 285);
    Combo_localidade = dropDown(this, "Combo_localidade");
    place(Combo_localidade, 6480, 750, 4635, 315);
    // Stays disabled: clientChosen picks the first locality itself, and nothing in this window
    // enables the box.
    Combo_localidade->setEnabled(false);
    Text_morada = named<QPlainTextEdit>(this, "Text_morada");
    Text_morada->setReadOnly(true);
    Text_morada->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text_morada->setEnabled(false);
    readable(Text_morada);
    place(Text_morada, 6480, 1110, 4635, 1125);
    // Moved to 3 pixels under the locality box's real bottom, since place may have made that box
    // taller than its 315 twips.
    Text_morada->move(Text_morada->x(), Combo_localidade->geometry().bottom() + 3);
    Label_sn = named<QLabel>(this, "Label_sn");
    place(Label_sn, 570, 1290, 1455, 285);
    Combo_sn = dropDown(this, "Combo_sn");
    place(Combo_sn, 540, 1620, 1455, 315);
    Combo_sn->setEnabled(false);
    Check_todos_sn = named<QCheckBox>(this, "Check_todos_sn");
    place(Check_todos_sn, 2100, 1620, 1425, 345);
    Check_todos_sn->setEnabled(false);
    Check_maquinas = named<QCheckBox>(this, "Check_maquinas");
    place(Check_maquinas, 4230, 1320, 1545, 345);
    Check_maquinas->hide();
    Check_contadores = named<QCheckBox>(this, "Check_contadores");
    place(Check_contadores, 4230, 1800, 1455, 345);
    Check_contadores->hide();

    // The grid.
    MSFlexGrid1 = named<FlexGrid>(this, "MSFlexGrid1");
    place(MSFlexGrid1, 390, 2550, 8235, 5085);
    MSFlexGrid1->reset(4, 2);
    for (int c = 0; c < 4; ++c)
        MSFlexGrid1->setColWidthTwips(c, 2000);

    // Dates and totals. The title breaks the frame's top border; the two
    // pickers stand one under the other, wide enough for any short date.
    Label_intervalo = named<QLabel>(this, "Label_intervalo");
    place(Label_intervalo, 9270, 2580, 1845, 285);
    Label_intervalo->setAlignment(Qt::AlignCenter);
    // Auto-fill paints the frame colour behind the text, which is how the title covers the border
    // it crosses.
    Label_intervalo->setAutoFillBackground(true);
    QPalette title = Label_intervalo->palette();
    title.setColor(QPalette::Window, FlexGrid::fromBgr(kFrameFill));
    Label_intervalo->setPalette(title);
    Label_inicio = named<QLabel>(this, "Label_inicio");
    place(Label_inicio, 9000, 3000, 700, 285);
    // Both pickers take their date format from the context's language locale.
    DTPicker_inicio = makeDatePicker(this, "DTPicker_inicio", m_context.languageLocale());
    place(DTPicker_inicio, 9700, 2955, 1655, 345);
    Label_fim = named<QLabel>(this, "Label_fim");
    place(Label_fim, 9000, 3480, 700, 285);
    DTPicker_fim = makeDatePicker(this, "DTPicker_fim", m_context.languageLocale());
    place(DTPicker_fim, 9700, 3435, 1655, 345);
    Label_receita_media = named<QLabel>(this, "Label_receita_media");
    place(Label_receita_media, 9060, 3960, 2355, 285);
    Text_receita_media = totalBox(this, "Text_receita_media");
    place(Text_receita_media, 9000, 4260, 2355, 315);
    Label_receita_total = named<QLabel>(this, "Label_receita_total");
    place(Label_receita_total, 9060, 4680, 2355, 285);
    Text_receita_total = totalBox(this, "Text_receita_total");
    place(Text_receita_total, 9000, 4980, 2355, 315);

    Command_ver = named<QPushButton>(this, "Command_ver");
    place(Command_ver, 9420, 6533, 1665, 525);
    // Greyed until enableUpdate runs; a successful runQuery greys it again.
    Command_ver->setEnabled(false);
    Command_anterior = named<QPushButton>(this, "Command_anterior");
    place(Command_anterior, 9405, 7193, 1665, 525);
    // The chart of the grid's takings, once a query has filled it.
    Command_grafico = named<QPushButton>(this, "Command_grafico");
    place(Command_grafico, 9420, 5760, 1665, 525);
    // Only a successful runQuery enables it, and nothing disables it afterwards.
    Command_grafico->setEnabled(false);

    // The legend of the colours.
    Line1 = line(this, "Line1", 1665, 2565, 7875, kGreen);
    Label1 = named<QLabel>(this, "Label1");
    place(Label1, 2730, 7740, 2000, 285);
    Line2 = line(this, "Line2", 4905, 5805, 7875, kRed);
    Label2 = named<QLabel>(this, "Label2");
    place(Label2, 6000, 7740, 2000, 285);
    Label1->setStyleSheet(QStringLiteral("color: %1").arg(colourName(kGreen)));
    Label2->setStyleSheet(QStringLiteral("color: %1").arg(colourName(kRed)));

    // The inputs and the grid keep the default font; only captions, check boxes and buttons are
    // bold.
    for (QWidget *w : std::initializer_list<QWidget *>{Label_cliente, Label_localidade, Label_sn, Check_todos_sn,
                                                       Check_maquinas, Check_contadores, Label_intervalo, Label_inicio,
                                                       Label_fim, Label_receita_media, Label_receita_total, Command_ver,
                                                       Command_anterior, Command_grafico, Label1, Label2})
        w->setFont(bold);

    // A buddy takes the focus when its label's shortcut is used.
    Label_cliente->setBuddy(Combo_clientes);
    Label_localidade->setBuddy(Combo_localidade);
    Label_sn->setBuddy(Combo_sn);
    Label_inicio->setBuddy(DTPicker_inicio);
    Label_fim->setBuddy(DTPicker_fim);
    Label_receita_media->setBuddy(Text_receita_media);
    Label_receita_total->setBuddy(Text_receita_total);

    // The order of the keyboard's tab key follows the window from the top.
    setTabOrder(Combo_clientes, Combo_sn);
    setTabOrder(Combo_sn, Check_todos_sn);
    setTabOrder(Check_todos_sn, Check_maquinas);
    setTabOrder(Check_maquinas, Check_contadores);
    setTabOrder(Check_contadores, MSFlexGrid1);
    setTabOrder(MSFlexGrid1, DTPicker_inicio);
    setTabOrder(DTPicker_inicio, DTPicker_fim);
    setTabOrder(DTPicker_fim, Command_grafico);
    setTabOrder(Command_grafico, Command_ver);
    setTabOrder(Command_ver, Command_anterior);

    // activated is sent only on a choice by the user, so the programmatic index changes in
    // fillCombo and clientChosen never come back here.
    connect(Combo_clientes, &QComboBox::activated, this, &Form_consulta::clientChosen);
    connect(Combo_sn, &QComboBox::activated, this, &Form_consulta::enableUpdate);
    // clicked, unlike toggled, is not sent by setChecked, so allDevicesClicked's own ticking does
    // not call these handlers.
    connect(Check_todos_sn, &QCheckBox::clicked, this, &Form_consulta::allDevicesClicked);
    connect(Check_contadores, &QCheckBox::clicked, this, &Form_consulta::enableUpdate);
    connect(Check_maquinas, &QCheckBox::clicked, this, &Form_consulta::enableUpdate);
    // Entering a date picker, with the mouse or the keyboard, offers the query.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // The test accepts a picker itself or any widget inside it.
        if (now
            && (DTPicker_inicio->isAncestorOf(now) || now == DTPicker_inicio || DTPicker_fim->isAncestorOf(now)
                || now == DTPicker_fim))
            enableUpdate();
    });
    connect(Command_ver, &QPushButton::clicked, this, &Form_consulta::runQuery);
    connect(Command_anterior, &QPushButton::clicked, this, &QWidget::close);
    pressOnEscape(Command_anterior);
    connect(Command_grafico, &QPushButton::clicked, this, &Form_consulta::showChart);

    // The grid has no printed report of its own: a PDF lays the table out.
    addExportAction(this, MSFlexGrid1, m_context, ExportSource{[this] { return m_result; }, {}});
}

void Form_consulta::setCaptions()
{
    setWindowTitle(tr("Consulta por Cliente"));
    Label_cliente->setText(tr("Cliente"));
    Combo_clientes->setPlaceholderText(tr("Nome do Cliente"));
    Label_sn->setText(tr("Nº Série"));
    Combo_sn->setPlaceholderText(tr("Nº Série"));
    Check_todos_sn->setText(tr("Todos"));
    Label_localidade->setText(tr("Localidade"));
    Combo_localidade->setPlaceholderText(tr("Localidade do Cliente"));
    Label_intervalo->setText(tr("Entre Datas"));
    Label_inicio->setText(tr("Início"));
    Label_fim->setText(tr("Fim"));
    Label_receita_media->setText(tr("Receita Média"));
    Label_receita_total->setText(tr("Receita Total"));
    Command_anterior->setText(tr("Voltar"));
    Command_ver->setText(tr("Actualizar"));
    Command_grafico->setText(tr("Gráfico"));
    Label1->setText(tr("Apuro Máximo"));
    Label2->setText(tr("Apuro Mínimo"));
    // The same in both languages.
    Check_maquinas->setText(QStringLiteral("Máquinas"));
    Check_contadores->setText(QStringLiteral("Contadores"));
    Text_morada->setAccessibleName(tr("Dados do cliente"));
    MSFlexGrid1->setAccessibleName(tr("Apuros por dia"));
}

void Form_consulta::load()
{
    setCaptions();
    // Nothing queried yet: the export holds no rows.
    m_result = ResultTable{windowTitle(), {}, {}};
    m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
        fillCombo(Combo_clientes, client_query::clientNames(definicoes));
    });
    const QDate today = QDate::currentDate();
    // Both pickers start on the same day, a period that passes runQuery's order check.
    DTPicker_fim->setDate(today);
    DTPicker_inicio->setDate(today);
}

void Form_consulta::showEvent(QShowEvent *event)
{
    // Centred on its owner the first time it comes up, inside the screen.
    if (!m_centred) {
        // Set before centring, so that a later show keeps the place the window has.
        m_centred = true;
        centreOnOwner(this);
    }
    QWidget::showEvent(event);
}

void Form_consulta::paintEvent(QPaintEvent *)
{
    // Fills the whole window with the background colour; the children paint over it.
    QPainter(this).fillRect(rect(), FlexGrid::fromBgr(kBackground));
}

void Form_consulta::enableUpdate()
{
    Command_ver->setEnabled(true);
}

void Form_consulta::clientChosen()
{
    const QString client = Combo_clientes->currentText();
    // Returns with nothing changed if no item is chosen or the name is empty.
    if (Combo_clientes->currentIndex() < 0 || client.isEmpty())
        return;
    if (!m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
            fillCombo(Combo_localidade, client_query::localities(definicoes, client));
        }))
        return;
    // The first locality of the client in register order is the one queried.
    if (Combo_localidade->count() > 0) {
        Combo_localidade->setCurrentIndex(0);
        // setCurrentIndex sends no activated signal, so the handler is called directly.
        localitySelected();
    }
    // Enabled even when the client has no locality; runQuery then stops with the no-locality
    // message.
    Combo_sn->setEnabled(true);
    Check_todos_sn->setEnabled(true);
    enableUpdate();
}

void Form_consulta::localitySelected()
{
    client_query::Place place;
    if (!m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
            // The lookup is keyed on both texts, client and locality.
            place = client_query::place(definicoes, Combo_clientes->currentText(), Combo_localidade->currentText());
        }))
        return;
    fillCombo(Combo_sn, place.serials);
    // Only a non-empty text replaces the address shown; CRLF line ends become single newlines for
    // the plain-text box.
    if (!place.details.isEmpty())
        Text_morada->setPlainText(QString(place.details).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    if (Combo_sn->count() > 0)
        Combo_sn->setCurrentIndex(0);
    enableUpdate();
}

void Form_consulta::allDevicesClicked(bool checked)
{
    if (checked) {
        // Clearing the choice shows the placeholder; the request then carries an empty serial,
        // since all devices are asked for.
        Combo_sn->setCurrentIndex(-1);
        Combo_sn->setPlaceholderText(tr("Nº de série"));
        Combo_sn->setEnabled(false);
        Check_contadores->show();
        Check_maquinas->show();
        Check_contadores->setChecked(true);
        Check_maquinas->setChecked(true);
    } else {
        Combo_sn->setEnabled(true);
        // Hidden boxes keep their ticks, and runQuery still copies them into the request.
        Check_contadores->hide();
        Check_maquinas->hide();
    }
    enableUpdate();
}

void Form_consulta::runQuery()
{
    const QString warning = tr("Atenção");
    client_query::Request request;
    request.first = DTPicker_inicio->date();
    request.last = DTPicker_fim->date();
    // Equal days pass; only a start after the end is refused.
    if (request.first > request.last) {
        m_context.messages.inform(warning, tr("A data inicial tem de ser anterior à data final!"), MessageIcon::Error);
        return;
    }
    if (!client_query::periodCovered(request.first, request.last)) {
        m_context.messages.inform(warning, tr("Escolha no máximo dez anos!"), MessageIcon::Warning);
        return;
    }
    request.allDevices = Check_todos_sn->isChecked();
    // Nothing is queried, and nothing changes, until the choices are made.
    QString missing;
    // Only the first missing choice is named: client, then locality, then the serial when not all
    // devices are asked for.
    if (Combo_clientes->currentIndex() < 0)
        missing = tr("Escolha primeiro um cliente!");
    else if (Combo_localidade->currentIndex() < 0)
        missing = tr("O cliente não tem localidade para consultar!");
    else if (!request.allDevices && Combo_sn->currentIndex() < 0)
        missing = tr("Escolha primeiro um nº de série!");
    if (!missing.isEmpty()) {
        m_context.messages.inform(warning, missing, MessageIcon::Warning);
        return;
    }
    request.client = Combo_clientes->currentText();
    request.locality = Combo_localidade->currentText();
    request.sn = Combo_sn->currentText();
    request.poolTimers = Check_contadores->isChecked();
    request.machines = Check_maquinas->isChecked();

    client_query::Result result;
    // On a false return the grid, totals, chart and export keep the previous query's contents.
    if (!m_context.tellingDatabaseFailures([&] { result = client_query::run(m_context.workingFolder, request); }))
        return;
    m_result = client_grid::table(result, request.allDevices, client_grid::title(request));
    // Built after m_result because it takes that table's title.
    m_chart = client_chart::chart(result, request.allDevices, m_result.title);
    Command_grafico->setEnabled(true);
    MSFlexGrid1->showTable(m_result);
    Text_receita_total->setText(currencyText(double(result.totalIncome)));
    Text_receita_media->setText(currencyText(result.averageIncome));
    // Greyed until a choice or a picker changes again, so a second click cannot repeat the same
    // query.
    Command_ver->setEnabled(false);
}

void Form_consulta::showChart()
{
    // Each click opens another chart window parented to this form, so closing the form deletes it
    // too.
    auto *window = new Form_grafico(m_context, m_chart, this);
    window->show();
}

} // namespace brisvana
