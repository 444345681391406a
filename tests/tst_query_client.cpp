// The query by client: its real window, driven with key and mouse events
// over a fixture register and fixture daily takings, the scratch table it
// leaves behind, and the income arithmetic it shows.

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "queries/client/client_grid.h"
#include "queries/client/client_query.h"
#include "queries/client/form_consulta.h"
#include "shell/form_inicio.h"
#include "store/database.h"
#include "store/money.h"
#include "support/exported_file.h"
#include "support/fake_serial_port.h"
#include "support/file_chooser_recorder.h"
#include "support/message_recorder.h"
#include "support/working_folder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// The fixture's days are counted from this date: day 1 is 1 March 2026, day 0 is 28 February and
// day -1 is 27 February, because 2026 is not a leap year.
const QDate kMarch1(2026, 3, 1);
// Background values that the grid's cellBackColor reports for a coloured row. colours() compares
// each row against these.
constexpr quint32 kGreen = 0x0000C000;
constexpr quint32 kRed = 0x000000FF;
// The value that cellBackColor reports for a row left uncoloured.
constexpr quint32 kNoColour = 0xFFFFFFFF;

// The clients of the fixture register, by a short code.
struct Client {
    // Both names are UTF-8 literals, read back with QString::fromUtf8.
    const char *nome;
    const char *localidade;
};
// CB and CG share one client name and differ only in locality. Choosing either by name therefore
// picks the same combo entry.
const QHash<QString, Client> kClients{
    {"CB", {"Café Central", "Braga"}},
    {"CG", {"Café Central", "Guimarães"}},
    {"PP", {"Bar do Porto", "Porto"}},
};

// Members are built in the order declared, so the folder and message recorder exist before the
// context that is built on them. The window stays empty until load().
struct Fixture {
    WorkingFolder folder;
    FakeSerialPort port;
    MessageRecorder messages;
    AppContext context{messages, folder.path()};
    std::unique_ptr<Form_consulta> window;

    // Writes the register. No daily takings are written here; each test adds its own with
    // readings().
    Fixture()
    {
        // Café Central has two localities, Braga first; its Braga devices are
        // a pool timer and a machine.
        device("A000001", "CB", "Rua do Souto, 10\r\n4700-329 Braga", "253 000 001", "912 000 001", "500000001");
        device("B000002", "CB", "Rua do Souto, 12", "253 000 002", "912 000 002", "500000002");
        device("A000003", "PP", "Rua das Flores, 1", "222 000 003", "913 000 003", "500000003");
        device("A000004", "CG", "Largo do Toural, 4", "253 000 004", "914 000 004", "500000004");
        // The same name in small letters is another client.
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        // The fifth device has only a type, serial, name and locality. Its lower-case name makes
        // it a third entry in the client list.
        definicoes.run(QStringLiteral("INSERT INTO Tbdef (tipo, sn, Cliente_Nome, Cliente_localidade) "
                                      "VALUES ('A', 'A000005', 'café central', 'Braga')"));
    }

    // Each device's type is the first letter of its serial, and its share is fixed at 40%. The
    // client code picks the name and locality from kClients.
    void device(const char *sn, const char *client, const char *morada, const char *telefone, const char *telemovel,
                const char *nc)
    {
        const Client c = kClients.value(QLatin1String(client));
        Database definicoes(DatabaseFile::Definicoes, folder.path());
        definicoes.run(QStringLiteral("INSERT INTO Tbdef (tipo, sn, percentagem, Cliente_Nome, Cliente_localidade, "
                                      "Cliente_morada, Cliente_telefone, Cliente_telemovel, nc) "
                                      "VALUES (?, ?, 40, ?, ?, ?, ?, ?, ?)"),
                       {QString(QLatin1Char(sn[0])), QLatin1String(sn), QString::fromUtf8(c.nome),
                        QString::fromUtf8(c.localidade), QString::fromUtf8(morada), QLatin1String(telefone),
                        QLatin1String(telemovel), QLatin1String(nc)});
    }

    // Daily takings as "sn client day valor percent", day counted from 1 March 2026.
    void readings(const QStringList &lines)
    {
        // Each line has five fields split on spaces: serial, client code, day number, takings in
        // cents and share percent. For example, "A000001 CB 3 2000 40" means 20,00 € on 3 March at
        // 40%.
        Database dados(DatabaseFile::Dados, folder.path());
        for (const QString &line : lines) {
            const QStringList f = line.split(QLatin1Char(' '));
            const Client c = kClients.value(f[1]);
            const QDate day = kMarch1.addDays(f[2].toInt() - 1);
            // The update date equals the day itself and Dia is always 0. The type is the first
            // letter of the serial.
            dados.run(QStringLiteral("INSERT INTO TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, data, Valor, "
                                     "Data_Actualizacao, Dia, percentagem) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                      {f[0].left(1), QString::fromUtf8(c.nome), QString::fromUtf8(c.localidade), f[0],
                       day.toString(Qt::ISODate), f[3].toInt(), day.toString(Qt::ISODate), f[4].toInt()});
        }
    }

    // Each call builds a new window and drops the one before it. The window is loaded before it is
    // shown.
    Form_consulta &load()
    {
        window = std::make_unique<Form_consulta>(context);
        // The unique_ptr owns the window, so closing it must not delete it as well.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->load();
        window->show();
        // The window is made active, as a user's would be, before any keys or clicks reach it.
        QApplication::setActiveWindow(window.get());
        return *window;
    }

    // Finds a child by object name. The result is null if no child has that name, and grid()
    // dereferences it without a check.
    template <typename W>
    W *get(const char *name)
    {
        return window->findChild<W *>(QLatin1String(name));
    }
    QComboBox *combo(const char *name) { return get<QComboBox>(name); }
    QCheckBox *check(const char *name) { return get<QCheckBox>(name); }
    QPushButton *button(const char *name) { return get<QPushButton>(name); }
    FlexGrid &grid() { return *get<FlexGrid>("MSFlexGrid1"); }
    QString box(const char *name) { return get<QLineEdit>(name)->text(); }

    // Picks TEXT from the list of COMBO with the arrow keys, as a user would.
    void choose(QComboBox *combo, const QString &text)
    {
        // The match is exact and case-sensitive, so "Café Central" and "café central" stay apart.
        const int target = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(target >= 0, qPrintable(text));
        // The combo gets the focus first and then moves one item per arrow key. This fires the
        // same index changes that a user's keys would fire.
        combo->setFocus();
        while (combo->currentIndex() < target)
            QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > target)
            QTest::keyClick(combo, Qt::Key_Up);
    }
    // CB and CG give the same name, so both choose the same entry. The locality then comes from
    // the window.
    void chooseClient(const char *code)
    {
        choose(combo("Combo_clientes"), QString::fromUtf8(kClients.value(QLatin1String(code)).nome));
    }
    // A plain click lands at the widget's centre. A QCheckBox pointer picks the overload below
    // instead.
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    // A check box is ticked on its box, whatever the length of its caption.
    void click(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

    // Enters the date pickers to set the range (days counted from 1 March
    // 2026) and presses "Actualizar".
    void query(const QDate &first, const QDate &last)
    {
        // Each picker is focused before its date is set. Entering a picker is what enables the
        // query button, as freshWindow shows.
        for (const auto &[name, day] : {std::pair{"DTPicker_inicio", first}, std::pair{"DTPicker_fim", last}}) {
            QDateEdit *picker = get<QDateEdit>(name);
            picker->setFocus();
            picker->setDate(day);
        }
        // The query runs only through the button, as a user would run it.
        click(button("Command_ver"));
    }
    // For example, query(1, 5) asks for 1 to 5 March and query(-1, 1) for 27 February to 1 March.
    void query(int firstDay, int lastDay) { query(kMarch1.addDays(firstDay - 1), kMarch1.addDays(lastDay - 1)); }

    // The value columns of the grid rows 1 up to the last but one, and a
    // letter per row for its colour: G green, R red, - none.
    QStringList values(int fromColumn)
    {
        // Row 0 is the header and the last row is left empty, so only the day rows are read. Their
        // cells from FROMCOLUMN on are joined with bars, as in "4|40|10,00".
        QStringList rows;
        for (int r = 1; r < grid().rows() - 1; ++r) {
            QStringList cells;
            for (int c = fromColumn; c < grid().cols(); ++c)
                cells << grid().textMatrix(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    QString colours()
    {
        QString letters;
        for (int r = 1; r < grid().rows() - 1; ++r) {
            // The first cell's colour stands for the row. If any other cell differs, a message is
            // returned instead of letters, and the comparison then fails.
            const quint32 colour = grid().cellBackColor(r, 0);
            for (int c = 1; c < grid().cols(); ++c) {
                if (grid().cellBackColor(r, c) != colour)
                    return QStringLiteral("row %1 not coloured as a whole").arg(r);
            }
            // A value that is none of the three known colours shows as a question mark.
            letters += colour == kGreen      ? QLatin1Char('G')
                       : colour == kRed      ? QLatin1Char('R')
                       : colour == kNoColour ? QLatin1Char('-')
                                             : QLatin1Char('?');
        }
        return letters;
    }

    // Rows come back in the order they were written. A NULL locality reads as the text NULL, so it
    // differs from an empty string and from "-".
    QList<QStringList> scratchRows()
    {
        Database dados(DatabaseFile::Dados, folder.path());
        QSqlQuery q = dados.run(QStringLiteral(
            "SELECT data, sn, percentagem, apuro, Nome, coalesce(Localidade, 'NULL') FROM TbAuxiliar ORDER BY rowid"));
        QList<QStringList> rows;
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < 6; ++c)
                row << q.value(c).toString();
            rows << row;
        }
        return rows;
    }
};

// A day number written in the system locale's short date format, for comparison with the grid's
// first column.
QString day(int n)
{
    return QLocale::system().toString(kMarch1.addDays(n - 1), QLocale::ShortFormat);
}

// Euros written as the system locale's currency text with no symbol and two decimals, as the total
// and average boxes show them.
QString money(double euros)
{
    return QLocale::system().toCurrencyString(euros, QString(), 2);
}

// Turns a plain decimal such as "4.936" into the system locale's form. For example, with a comma
// separator it becomes "4,936".
QString number(const char *plain)
{
    return QString::fromLatin1(plain).replace(QLatin1Char('.'), QLocale::system().decimalPoint());
}

} // namespace

class TestQueryClient : public QObject {
    Q_OBJECT
private slots:
    // Language 0 is Portuguese and 1 is English. The two type check boxes keep the same captions
    // in both languages, as the English row expects.
    void captions_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("oneDeviceHeaders");
        QTest::addColumn<QStringList>("allDevicesHeaders");
        // Window, Label_cliente, Combo_clientes, Label_sn, Combo_sn, Check_todos_sn, Label_localidade,
        // Combo_localidade, Label_intervalo, Label_inicio, Label_fim, Label_receita_media,
        // Label_receita_total, Command_anterior, Command_ver, Label1, Label2, Check_contadores, Check_maquinas
        QTest::newRow("Portuguese") << 0
                                    << QStringList{"Consulta por Cliente",
                                                   "Cliente",
                                                   "Nome do Cliente",
                                                   "Nº Série",
                                                   "Nº Série",
                                                   "Todos",
                                                   "Localidade",
                                                   "Localidade do Cliente",
                                                   "Entre Datas",
                                                   "Início",
                                                   "Fim",
                                                   "Receita Média",
                                                   "Receita Total",
                                                   "Voltar",
                                                   "Actualizar",
                                                   "Apuro Máximo",
                                                   "Apuro Mínimo",
                                                   "Contadores",
                                                   "Máquinas"}
                                    << QStringList{"Data", "Receita", "%", "Apuro"}
                                    << QStringList{"Data", "SN", "Receita", "%", "Apuro"};
        QTest::newRow("English") << 1
                                 << QStringList{"Query by Client", "Client",     "Client Name", "Serial Number",
                                                "Serial Number",   "All",        "Location",    "Client's location",
                                                "Between Dates",   "From",       "Until",       "Average Income",
                                                "Total Income",    "Back",       "Update",      "Maximum Value",
                                                "Minimum Value",   "Contadores", "Máquinas"}
                                 << QStringList{"Date", "Sub Total", "%", "Income"}
                                 << QStringList{"Date", "SN", "Income", "%", "Subtotal"};
    }

    // The language is set before the window is built, so it takes its captions from the start.
    void captions()
    {
        QFETCH(int, idioma);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, oneDeviceHeaders);
        QFETCH(QStringList, allDevicesHeaders);
        Fixture f;
        f.context.setLanguage(idioma);
        Form_consulta &w = f.load();
        const QStringList shown{w.windowTitle(),
                                f.get<QLabel>("Label_cliente")->text(),
                                f.combo("Combo_clientes")->placeholderText(),
                                f.get<QLabel>("Label_sn")->text(),
                                f.combo("Combo_sn")->placeholderText(),
                                f.check("Check_todos_sn")->text(),
                                f.get<QLabel>("Label_localidade")->text(),
                                f.combo("Combo_localidade")->placeholderText(),
                                f.get<QLabel>("Label_intervalo")->text(),
                                f.get<QLabel>("Label_inicio")->text(),
                                f.get<QLabel>("Label_fim")->text(),
                                f.get<QLabel>("Label_receita_media")->text(),
                                f.get<QLabel>("Label_receita_total")->text(),
                                f.button("Command_anterior")->text(),
                                f.button("Command_ver")->text(),
                                f.get<QLabel>("Label1")->text(),
                                f.get<QLabel>("Label2")->text(),
                                f.check("Check_contadores")->text(),
                                f.check("Check_maquinas")->text()};
        // The captions are compared in the order listed in the data's comment.
        QCOMPARE(shown, texts);
        // Every label in front of an input names it.
        for (const char *label : {"Label_cliente", "Label_sn", "Label_localidade", "Label_inicio", "Label_fim",
                                  "Label_receita_media", "Label_receita_total"})
            QVERIFY2(f.get<QLabel>(label)->buddy(), label);

        // The header texts are read from row 0 of the grid.
        const auto headers = [&f] {
            QStringList h;
            for (int c = 0; c < f.grid().cols(); ++c)
                h << f.grid().textMatrix(0, c);
            return h;
        };
        f.chooseClient("CB");
        f.query(1, 1);
        QCOMPARE(headers(), oneDeviceHeaders);
        f.click(f.check("Check_todos_sn"));
        f.query(1, 1);
        QCOMPARE(headers(), allDevicesHeaders);
    }

    // Checks what a fresh window offers before any choice, and what pressing the query button does
    // with nothing chosen.
    void freshWindow()
    {
        Fixture f;
        Form_consulta &w = f.load();
        // Clients in register order, each once, letter case telling them apart.
        QComboBox *clients = f.combo("Combo_clientes");
        // Five devices give three names: the two Café Central localities count once, and the
        // lower-case name counts apart.
        QCOMPARE(clients->count(), 3);
        QCOMPARE(clients->itemText(0), QStringLiteral("Café Central"));
        QCOMPARE(clients->itemText(1), QStringLiteral("Bar do Porto"));
        QCOMPARE(clients->itemText(2), QStringLiteral("café central"));
        QCOMPARE(clients->currentIndex(), -1);
        QVERIFY(!f.combo("Combo_localidade")->isEnabled());
        QVERIFY(!f.combo("Combo_sn")->isEnabled());
        QVERIFY(!f.check("Check_todos_sn")->isEnabled());
        QVERIFY(!f.check("Check_todos_sn")->isChecked());
        QVERIFY(f.check("Check_contadores")->isHidden());
        QVERIFY(f.check("Check_maquinas")->isHidden());
        QVERIFY(!f.button("Command_ver")->isEnabled());
        QVERIFY(!f.get<QLineEdit>("Text_receita_total")->isEnabled());
        // Both pickers start on today's date.
        QCOMPARE(f.get<QDateEdit>("DTPicker_inicio")->date(), QDate::currentDate());
        QCOMPARE(f.get<QDateEdit>("DTPicker_fim")->date(), QDate::currentDate());
        QCOMPARE(w.size(), QSize(781, 541));

        // Entering a date picker offers the query, also before a client is
        // chosen; pressing it then says what is missing and changes nothing.
        f.readings({"A000001 CB 1 700 40"});
        f.get<QDateEdit>("DTPicker_inicio")->setFocus();
        // Focus into a date picker alone enables the button.
        QVERIFY(f.button("Command_ver")->isEnabled());
        f.click(f.button("Command_ver"));
        QCOMPARE(f.messages.texts(), QStringList{"Escolha primeiro um cliente!"});
        QCOMPARE(f.messages.messages[0].title, QStringLiteral("Atenção"));
        // A refusal leaves the grid with only its header and empty row, and writes nothing to the
        // scratch table.
        QCOMPARE(f.grid().rows(), 2);
        QVERIFY(f.scratchRows().isEmpty());
        QVERIFY(f.button("Command_ver")->isEnabled());
    }

    void choosingAClient()
    {
        Fixture f;
        f.load();
        f.chooseClient("CB");
        // Both localities are listed; the first in register order is the one used.
        QComboBox *localities = f.combo("Combo_localidade");
        QCOMPARE(localities->count(), 2);
        QCOMPARE(localities->itemText(0), QStringLiteral("Braga"));
        QCOMPARE(localities->itemText(1), QStringLiteral("Guimarães"));
        // The locality is set to Braga but cannot be changed.
        QCOMPARE(localities->currentIndex(), 0);
        QVERIFY(!localities->isEnabled());
        QComboBox *sn = f.combo("Combo_sn");
        QCOMPARE(sn->count(), 2);
        QCOMPARE(sn->itemText(0), QStringLiteral("A000001"));
        QCOMPARE(sn->itemText(1), QStringLiteral("B000002"));
        // The first serial of the client at Braga is picked on its own.
        QCOMPARE(sn->currentText(), QStringLiteral("A000001"));
        QVERIFY(sn->isEnabled());
        QVERIFY(f.check("Check_todos_sn")->isEnabled());
        QVERIFY(f.button("Command_ver")->isEnabled());
        // The details of the last device of the client at the locality.
        QCOMPARE(f.get<QPlainTextEdit>("Text_morada")->toPlainText(),
                 QStringLiteral("Rua do Souto, 12\nTel: 253 000 002\nTlm: 912 000 002\nNIF:500000002"));

        // "Todos" turns the serial number off and offers the two types, checked.
        f.click(f.check("Check_todos_sn"));
        // All-devices mode clears the serial choice and shows a placeholder in its place.
        QCOMPARE(sn->currentIndex(), -1);
        QCOMPARE(sn->placeholderText(), QStringLiteral("Nº de série"));
        QVERIFY(!sn->isEnabled());
        QVERIFY(f.check("Check_contadores")->isVisible() && f.check("Check_contadores")->isChecked());
        QVERIFY(f.check("Check_maquinas")->isVisible() && f.check("Check_maquinas")->isChecked());
        // Machines are cleared and all-devices mode is left. The cleared state of Check_maquinas
        // stays while it is hidden.
        f.click(f.check("Check_maquinas"));
        f.click(f.check("Check_todos_sn"));
        QVERIFY(sn->isEnabled());
        QVERIFY(f.check("Check_contadores")->isHidden());
        QVERIFY(!f.check("Check_maquinas")->isChecked());
        // Back in single-device mode with no serial number chosen.
        f.query(1, 1);
        QCOMPARE(f.messages.texts(), QStringList{"Escolha primeiro um nº de série!"});
        f.choose(sn, QStringLiteral("B000002"));
        QVERIFY(f.button("Command_ver")->isEnabled());
        // A query that runs adds no message and disables the button until a picker is entered
        // again.
        f.query(1, 1);
        QCOMPARE(f.messages.texts().size(), 1);
        QVERIFY(!f.button("Command_ver")->isEnabled());
    }

    // A first day after the last is refused in English with an error icon. The grid and scratch
    // table keep the previous query's result, and the button stays enabled.
    void firstDayAfterLastDay()
    {
        Fixture f;
        f.context.setLanguage(1);
        f.load();
        f.readings({"A000001 CB 1 700 40"});
        f.chooseClient("CB");
        f.query(1, 1);
        const QStringList shown = f.values(1);
        const QList<QStringList> scratch = f.scratchRows();
        f.query(3, 2);
        QCOMPARE(f.messages.texts(), QStringList{"Initial date must be before final date!"});
        QCOMPARE(f.messages.messages[0].title, QStringLiteral("Warning"));
        QCOMPARE(f.messages.messages[0].icon, MessageIcon::Error);
        QCOMPARE(f.values(1), shown);
        QCOMPARE(f.scratchRows(), scratch);
        QVERIFY(f.button("Command_ver")->isEnabled());
    }

    // A row a day (and device) over at most ten years: a longer period is
    // refused before anything is written, in either mode.
    void periodOfMoreThanTenYears_data()
    {
        QTest::addColumn<bool>("allDevices");
        QTest::newRow("one device") << false;
        QTest::newRow("all devices") << true;
    }

    // A range from 1 March 2026 to 1 March 2036 is ten years and a day, one day beyond what
    // periodCovered accepts. It is refused with a warning, and the earlier grid and scratch rows
    // stay as they were.
    void periodOfMoreThanTenYears()
    {
        QFETCH(bool, allDevices);
        Fixture f;
        f.load();
        f.readings({"A000001 CB 1 700 40"});
        f.chooseClient("CB");
        if (allDevices)
            f.click(f.check("Check_todos_sn"));
        f.query(1, 1);
        const QStringList shown = f.values(1);
        const QList<QStringList> scratch = f.scratchRows();
        f.query(kMarch1, kMarch1.addYears(10));
        QCOMPARE(f.messages.texts(), QStringList{"Escolha no máximo dez anos!"});
        QCOMPARE(f.messages.messages[0].title, QStringLiteral("Atenção"));
        QCOMPARE(f.messages.messages[0].icon, MessageIcon::Warning);
        QCOMPARE(f.values(1), shown);
        QCOMPARE(f.scratchRows(), scratch);
    }

    // Ten years means 2016-01-01 to 2025-12-31 at most; one more day is refused, and so is a range
    // reaching the last day a date can have.
    void periodCovered_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<bool>("covered");
        QTest::newRow("one day") << kMarch1 << kMarch1 << true;
        QTest::newRow("ten years") << QDate(2016, 1, 1) << QDate(2025, 12, 31) << true;
        QTest::newRow("ten years and a day") << QDate(2016, 1, 1) << QDate(2026, 1, 1) << false;
        QTest::newRow("up to the store's last day") << QDate(2026, 1, 1) << QDate(9999, 12, 31) << false;
    }

    void periodCovered()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(bool, covered);
        // The rule is checked by itself first, then through a full run of the query without the
        // window.
        QCOMPARE(client_query::periodCovered(first, last), covered);
        // The computation itself leaves the scratch table alone when refused.
        Fixture f;
        {
            Database dados(DatabaseFile::Dados, f.folder.path());
            // A marker row lets the check tell a scratch table left alone from one emptied and
            // written again.
            dados.run(QStringLiteral("INSERT INTO TbAuxiliar (data, sn) VALUES ('2026-01-01', 'mark')"));
        }
        client_query::Request r;
        r.client = QStringLiteral("Café Central");
        r.locality = QStringLiteral("Braga");
        r.allDevices = true;
        r.first = first;
        r.last = last;
        const client_query::Result result = client_query::run(f.folder.path(), r);
        // A covered range gives one row a day even with no readings. For example, one day gives
        // daysTo 0 plus 1, so one row. A refused range gives no rows.
        QCOMPARE(qint64(result.rows.size()), covered ? first.daysTo(last) + 1 : 0);
        // A covered run replaces the marker with its own rows; a refused one keeps the single
        // marker row.
        QCOMPARE(f.scratchRows().size(), covered ? qsizetype(result.rows.size()) : 1);
    }

    // For one device, income is the takings times the share. For example, 1000 cents at 40% gives
    // 4 €. The highest takings are green and the lowest red. The total adds the incomes. The
    // average divides the total by the days that had a reading, not by every day in the range. For
    // example, 4 plus 8 gives 12, and 12 over 2 days gives 6.
    void oneDevice_data()
    {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<int>("firstDay");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<QStringList>("rows"); // income|%|takings from day FIRSTDAY on
        QTest::addColumn<QString>("colours");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("average");
        // A000001 of Café Central in Braga.
        QTest::newRow("days without readings")
            << QStringList{"A000001 CB 1 1000 40", "A000001 CB 3 2000 40"} << 1 << 5
            << QStringList{"4|40|10,00", "-|-|-", "8|40|20,00", "-|-|-", "-|-|-"} << "R-G--" << 12.0 << 6.0;
        // Only day 2 is shown: 1234 cents at 40% gives 4,936 €. A single reading is red.
        QTest::newRow("equal first and last day")
            << QStringList{"A000001 CB 1 999 40", "A000001 CB 2 1234 40", "A000001 CB 3 999 40"} << 2 << 2
            << QStringList{number("4.936") + "|40|12,34"} << "R" << 4.936 << 4.936;
        // Both readings of day 2 add to 1500 cents, taken at the later share of 50%, which gives
        // 7,50 €.
        QTest::newRow("two readings on one day: the sum at the later share")
            << QStringList{"A000001 CB 2 1000 40", "A000001 CB 2 500 50"} << 1 << 2
            << QStringList{"-|-|-", number("7.5") + "|50|15,00"} << "-R" << 7.5 << 7.5;
        QTest::newRow("no reading in the range") << QStringList{"A000001 CB 1 1000 40", "A000001 CB 5 1000 40"} << 2
                                                 << 4 << QStringList{"-|-|-", "-|-|-", "-|-|-"} << "---" << 0.0 << 0.0;
        // The two 30,00 € days tie for the highest takings and both are green; the 10,00 € day is
        // red. The total is 12 + 4 + 12 = 28, and the average is 28 / 3.
        QTest::newRow("ties for the highest takings")
            << QStringList{"A000001 CB 1 3000 40", "A000001 CB 2 1000 40", "A000001 CB 3 3000 40"} << 1 << 3
            << QStringList{"12|40|30,00", "4|40|10,00", "12|40|30,00"} << "GRG" << 28.0 << 9.333;
        // The 0,00 € day has a reading, so it is counted in the average of 2 over 2 days and is
        // the lowest day.
        QTest::newRow("a day of 0 cents counts and is the lowest")
            << QStringList{"A000001 CB 1 0 40", "A000001 CB 2 1000 40"} << 1 << 2
            << QStringList{"0|40|0,00", "4|40|10,00"} << "RG" << 4.0 << 2.0;
        // A single reading in the range is red, whatever its takings.
        QTest::newRow("only day above 32767 cents is red")
            << QStringList{"A000001 CB 2 50000 40"} << 1 << 3 << QStringList{"-|-|-", "200|40|500,00", "-|-|-"} << "-R-"
            << 200.0 << 200.0;
        // Takings of 400,00 € and 500,00 € at 50% give incomes of 200 and 250, for a total of 450
        // and an average of 225.
        QTest::newRow("every day above 32767 cents: the lowest is red")
            << QStringList{"A000001 CB 1 40000 50", "A000001 CB 2 50000 50"} << 1 << 2
            << QStringList{"200|50|400,00", "250|50|500,00"} << "RG" << 450.0 << 225.0;
        // The readings of A000001 at Porto and Guimarães, and those of B000002, are left out. Only
        // the Braga reading of A000001 on day 3 counts.
        QTest::newRow("only the takings of the client and locality")
            << QStringList{"A000001 PP 1 1000 40", "A000001 CG 2 1000 40", "A000001 CB 3 700 40", "B000002 CB 3 900 50"}
            << 1 << 3 << QStringList{"-|-|-", "-|-|-", number("2.8") + "|40|7,00"} << "--R" << 2.8 << 2.8;
        // 1 cent at 5% is half a thousandth and rounds to 0; 3 cents at 5% is 1.5 thousandths and
        // rounds to 2. The total 61,727 € averages over all three days, zero income included, to
        // 20,576 €.
        QTest::newRow("income halves go to the even digit")
            << QStringList{"A000001 CB 1 1 5", "A000001 CB 2 3 5", "A000001 CB 3 12345 50"} << 1 << 3
            << QStringList{"0|5|0,01", number("0.002") + "|5|0,03", number("61.725") + "|50|123,45"} << "R-G" << 61.727
            << 20.576;
        // Day -1 is 27 February and day 0 is 28 February: 200 cents and 100 cents at 40% give 0,8
        // € and 0,4 €.
        QTest::newRow("across a month end")
            << QStringList{"A000001 CB 0 100 40", "A000001 CB -1 200 40"} << -1 << 1
            << QStringList{number("0.8") + "|40|2,00", number("0.4") + "|40|1,00", "-|-|-"} << "GR-" << 1.2 << 0.6;
    }

    // The one-device grid has four columns: date, income, share and takings.
    void oneDevice()
    {
        QFETCH(QStringList, readings);
        QFETCH(int, firstDay);
        QFETCH(int, lastDay);
        QFETCH(QStringList, rows);
        QFETCH(QString, colours);
        QFETCH(double, total);
        QFETCH(double, average);
        Fixture f;
        f.load();
        f.readings(readings);
        f.chooseClient("CB");
        f.query(firstDay, lastDay);
        QVERIFY(f.messages.messages.isEmpty());
        // Header, one row per day, one empty row.
        QCOMPARE(f.grid().rows(), rows.size() + 2);
        QCOMPARE(f.grid().cols(), 4);
        for (int c = 0; c < f.grid().cols(); ++c)
            QCOMPARE(f.grid().textMatrix(f.grid().rows() - 1, c), QString());
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(f.grid().textMatrix(r + 1, 0), day(firstDay + r));
        QCOMPARE(f.values(1), rows);
        QCOMPARE(f.colours(), colours);
        QCOMPARE(f.box("Text_receita_total"), money(total));
        QCOMPARE(f.box("Text_receita_media"), money(average));
        // After a query that runs, the button stays off until a picker is entered again.
        QVERIFY(!f.button("Command_ver")->isEnabled());
    }

    // In all-devices mode each day has one row per device. Only the selected types count, and only
    // devices with a reading of this client and locality in the range appear.
    void allDevices_data()
    {
        QTest::addColumn<QStringList>("readings");
        QTest::addColumn<int>("lastDay"); // from day 1
        QTest::addColumn<bool>("poolTimers");
        QTest::addColumn<bool>("machines");
        QTest::addColumn<QStringList>("rows"); // sn|income|%|takings, day by day, device by device
        QTest::addColumn<QString>("colours");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("average");
        // A000001 moved from Braga to Porto after day 2. Its Porto readings on days 3 and 4 are
        // not counted for Café Central in Braga.
        const QStringList moved{"B000002 CB 3 500 50", "A000001 CB 1 1000 40", "A000001 CB 2 1000 40",
                                "A000001 PP 3 2000 40", "A000001 PP 4 2000 40"};
        // B000002 read first: the devices stand in the order of their first reading.
        QTest::newRow("a device that moved to another client")
            << moved << 4 << true << true << QStringList{"B000002|-|-|-",
                                                         "A000001|4|40|10,00",
                                                         "B000002|-|-|-",
                                                         "A000001|4|40|10,00",
                                                         "B000002|" + number("2.5") + "|50|5,00",
                                                         "A000001|-|-|-",
                                                         "B000002|-|-|-",
                                                         "A000001|-|-|-"}
            << "-G-GR---" << 10.5 << 3.5;
        QTest::newRow("equal first and last day: a row per device")
            << QStringList{"B000002 CB 1 500 50", "A000001 CB 1 1000 40"} << 1 << true << true
            << QStringList{"B000002|" + number("2.5") + "|50|5,00", "A000001|4|40|10,00"} << "RG" << 6.5 << 3.25;
        // Clearing machines drops B000002, the type B device. Both remaining rows have equal
        // takings and are both red, not green.
        QTest::newRow("pool timers only")
            << moved << 2 << true << false << QStringList{"A000001|4|40|10,00", "A000001|4|40|10,00"} << "RR" << 8.0
            << 4.0;
        // With both types cleared, each day still has one row, carrying the blank serial and no
        // values.
        QTest::newRow("both types cleared")
            << moved << 2 << false << false
            << QStringList{client_query::blankSerial() + "|-|-|-", client_query::blankSerial() + "|-|-|-"} << "--"
            << 0.0 << 0.0;
        // B000002's only reading falls on day 9, outside the two-day range, so each day has a
        // single row.
        QTest::newRow("a device read only outside the range is not listed")
            << QStringList{"A000001 CB 1 1000 40", "B000002 CB 9 800 50"} << 2 << true << true
            << QStringList{"A000001|4|40|10,00", "A000001|-|-|-"} << "R-" << 4.0 << 4.0;
        // Two Braga readings of day 1 add to 2000 cents at the later share of 50%, which gives 10
        // €. The Porto reading is left out.
        QTest::newRow("two readings of a day add up")
            << QStringList{"A000001 CB 1 1000 40", "A000001 CB 1 1000 50", "A000001 PP 1 3000 30"} << 1 << true << true
            << QStringList{"A000001|10|50|20,00"} << "R" << 10.0 << 10.0;
    }

    // The all-devices grid has five columns: date, serial, income, share and takings.
    void allDevices()
    {
        QFETCH(QStringList, readings);
        QFETCH(int, lastDay);
        QFETCH(bool, poolTimers);
        QFETCH(bool, machines);
        QFETCH(QStringList, rows);
        QFETCH(QString, colours);
        QFETCH(double, total);
        QFETCH(double, average);
        Fixture f;
        f.load();
        f.readings(readings);
        f.chooseClient("CB");
        f.click(f.check("Check_todos_sn"));
        if (!poolTimers)
            f.click(f.check("Check_contadores"));
        if (!machines)
            f.click(f.check("Check_maquinas"));
        f.query(1, lastDay);
        QVERIFY(f.messages.messages.isEmpty());
        QCOMPARE(f.grid().cols(), 5);
        QCOMPARE(f.grid().rows(), rows.size() + 2);
        // Rows per day is the number of rows over the number of days. For example, 8 rows over 4
        // days gives 2, so row r falls on day 1 + r / 2.
        const int perDay = rows.size() / lastDay;
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(f.grid().textMatrix(r + 1, 0), day(1 + r / perDay));
        QCOMPARE(f.values(1), rows);
        QCOMPARE(f.colours(), colours);
        QCOMPARE(f.box("Text_receita_total"), money(total));
        QCOMPARE(f.box("Text_receita_media"), money(average));
    }

    // Shows what the query writes to TbAuxiliar, in both modes, from the same readings.
    void scratchTable()
    {
        Fixture f;
        f.load();
        f.readings({"A000001 CB 2 1000 40", "A000001 CB 2 250 50", "B000002 CB 1 900 50"});
        f.chooseClient("CB");
        f.query(1, 2);
        // In one-device mode, a day without a reading has dashes in every column after the date.
        // The two readings of day 2 add to 1250 cents at the later share of 50%. Name and locality
        // are written as dashes.
        const QList<QStringList> oneDevice{{"2026-03-01", "-", "-", "-", "-", "-"},
                                           {"2026-03-02", "A000001", "50", "1250", "-", "-"}};
        QCOMPARE(f.scratchRows(), oneDevice);

        // Emptied and filled again; the all-devices mode names the client and
        // leaves the locality unwritten.
        f.click(f.check("Check_todos_sn"));
        // The scratch table is emptied by the second query, so only the all-devices rows remain.
        f.query(1, 2);
        const QList<QStringList> allDevices{
            {"2026-03-01", "A000001", "-", "-", "Café Central", "NULL"},
            {"2026-03-01", "B000002", "50", "900", "Café Central", "NULL"},
            {"2026-03-02", "A000001", "50", "1250", "Café Central", "NULL"},
            {"2026-03-02", "B000002", "-", "-", "Café Central", "NULL"},
        };
        QCOMPARE(f.scratchRows(), allDevices);
    }

    // The reading is written directly into the table with no update date, on 1 January 2031, and
    // appears on the second day of the range.
    void realDatesAfter2029()
    {
        Fixture f;
        f.load();
        {
            Database dados(DatabaseFile::Dados, f.folder.path());
            dados.run(QStringLiteral("INSERT INTO TbDiario (tipo, Cliente_Nome, Cliente_localidade, sn, data, Valor, "
                                     "percentagem) VALUES ('A', 'Café Central', 'Braga', 'A000001', '2031-01-01', "
                                     "1000, 40)"));
        }
        f.chooseClient("CB");
        f.query(QDate(2030, 12, 31), QDate(2031, 1, 1));
        // 1000 cents at 40% gives 4 € on 1 January; 31 December has no reading.
        QCOMPARE(f.values(1), (QStringList{"-|-|-", "4|40|10,00"}));
    }

    // Income in thousandths of a euro is cents times percent over ten, with exact halves rounded
    // to the even neighbour. For example, 1234 at 40% gives 4936, and 7 at 1% gives 0.7, which
    // rounds to 1.
    void income_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<int>("percent");
        QTest::addColumn<qint64>("thousandths");
        QTest::addColumn<QString>("text");
        QTest::newRow("12345 at 50") << qint64(12345) << 50 << qint64(61725) << "61.725";
        QTest::newRow("1234 at 40") << qint64(1234) << 40 << qint64(4936) << "4.936";
        QTest::newRow("half down to even") << qint64(1) << 5 << qint64(0) << "0";
        QTest::newRow("half up to even") << qint64(3) << 5 << qint64(2) << "0.002";
        QTest::newRow("above half") << qint64(7) << 1 << qint64(1) << "0.001";
        QTest::newRow("whole euros") << qint64(500) << 20 << qint64(1000) << "1";
        // 5000000000 cents at 100% gives 50000000000 thousandths, beyond the range of 32 bits.
        QTest::newRow("beyond 32 bits") << qint64(5000000000) << 100 << qint64(50000000000) << "50000000";
    }

    void income()
    {
        QFETCH(qint64, cents);
        QFETCH(int, percent);
        QFETCH(qint64, thousandths);
        QFETCH(QString, text);
        // The text drops trailing zeros: 1000 thousandths reads "1" and 2 reads "0.002", with the
        // locale's decimal point in place of the dot.
        QCOMPARE(incomeThousandths(cents, percent), thousandths);
        QCOMPARE(thousandthsText(thousandths), number(text.toLatin1().constData()));
    }

    // The CSV file holds ISO dates, incomes with three decimals, plain shares and takings with two
    // decimals, separated by semicolons. Days without a reading keep their dashes.
    void exports_data()
    {
        QTest::addColumn<bool>("allDevices");
        QTest::addColumn<QString>("device"); // in the title
        QTest::addColumn<QStringList>("csv");
        QTest::newRow("one device") << false << "A000001"
                                    << QStringList{"Data;Receita;%;Apuro", "2026-03-01;4,000;40;10,00",
                                                   "2026-03-02;-;-;-", "2026-03-03;8,000;40;20,00"};
        QTest::newRow("all devices") << true << "Todos"
                                     << QStringList{
                                            "Data;SN;Receita;%;Apuro",          "2026-03-01;A000001;4,000;40;10,00",
                                            "2026-03-01;B000002;2,500;50;5,00", "2026-03-02;A000001;-;-;-",
                                            "2026-03-02;B000002;-;-;-",         "2026-03-03;A000001;8,000;40;20,00",
                                            "2026-03-03;B000002;-;-;-"};
    }

    // The grid as shown, colours included, is the table a program without
    // windows makes of the same query; "Exportar…" writes it with days,
    // amounts and shares as values a spreadsheet reads.
    void exports()
    {
        QFETCH(bool, allDevices);
        QFETCH(QString, device);
        QFETCH(QStringList, csv);
        Fixture f;
        QTemporaryDir out;
        // The chooser records each save request and answers with this path.
        FileChooserRecorder chooser(out.filePath(QStringLiteral("consulta.csv")));
        f.context.files = &chooser;
        f.load();
        f.readings({"A000001 CB 1 1000 40", "B000002 CB 1 500 50", "A000001 CB 3 2000 40"});
        f.chooseClient("CB");
        if (allDevices)
            f.click(f.check("Check_todos_sn"));
        f.query(1, 3);

        // The request names A000001 in both modes. In all-devices mode the window still shows
        // every device of the client at Braga.
        client_query::Request request;
        request.client = QStringLiteral("Café Central");
        request.locality = QStringLiteral("Braga");
        request.sn = QStringLiteral("A000001");
        request.allDevices = allDevices;
        request.first = kMarch1;
        request.last = kMarch1.addDays(2);
        // The same query is built into a table without the window, and the grid must match it cell
        // for cell.
        const ResultTable table =
            client_grid::table(client_query::run(f.folder.path(), request), allDevices, client_grid::title(request));
        QList<QStringList> shown;
        for (int r = 0; r < f.grid().rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < f.grid().cols(); ++c) {
                cells << f.grid().textMatrix(r, c);
                if (r > 0)
                    QCOMPARE(f.grid().cellBackColor(r, c), table.rows[r - 1].cell(c).background);
            }
            shown << cells;
        }
        // The table's texts include its header, so they are compared with every grid row, header
        // included.
        QCOMPARE(table.texts(), shown);

        auto *action = f.window->findChild<QAction *>(QStringLiteral("mnu_exportar"));
        // The export action belongs to the grid itself, with Ctrl+E as its shortcut.
        QVERIFY(action && f.grid().actions().contains(action));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        action->trigger();
        QVERIFY2(f.messages.messages.isEmpty(), qPrintable(f.messages.texts().join('\n')));
        QCOMPARE(chooser.requests.size(), 1);
        QVERIFY2(
            chooser.requests[0].suggestedName.startsWith("Consulta por Cliente Café Central, Braga, " + device + " "),
            qPrintable(chooser.requests[0].suggestedName));
        QList<QStringList> expected;
        for (const QString &line : csv)
            expected << line.split(QLatin1Char(';'));
        // Every CSV line is compared field by field after splitting on semicolons.
        QCOMPARE(csvLines(chooser.path), expected);
    }

    // The main window is built with the fake serial port. Its query menu item opens the client
    // query as a child window.
    void openedFromTheQueryMenu()
    {
        Fixture f;
        Form_inicio main(f.context, f.port);
        QAction *item = main.findChild<QAction *>(QStringLiteral("mun_cliente"));
        item->trigger();
        auto *query = main.findChild<Form_consulta *>(QStringLiteral("Form_consulta"));
        QVERIFY(query && query->isVisible());
        // The window opened from the menu loads its clients on its own, listing the same three.
        QCOMPARE(query->findChild<QComboBox *>(QStringLiteral("Combo_clientes"))->count(), 3);
        // Open already: the same window comes to the front.
        item->trigger();
        // A second trigger brings the window that is already open to the front instead of making
        // another.
        QCOMPARE(main.findChildren<Form_consulta *>().size(), 1);
        // "Voltar" unloads it.
        QTest::mouseClick(query->findChild<QPushButton *>(QStringLiteral("Command_anterior")), Qt::LeftButton);
        // "Voltar" hides the window at once.
        QVERIFY(!query->isVisible());
        // The window is deleted later rather than at once, so its removal is checked with retries.
        QTRY_VERIFY(main.findChildren<Form_consulta *>().isEmpty());
    }
};

// A widget application main, since the window and its children are real widgets.
QTEST_MAIN(TestQueryClient)
#include "tst_query_client.moc"
