// The alerts window, from the query menu: its grid shows what the
// windowless list gives for the same choices.

#include "context/app_context.h"
#include "platform/flex_grid.h"
#include "queries/alerts/alert_list.h"
#include "queries/alerts/alert_table.h"
#include "queries/alerts/form_alertas.h"
#include "shell/form_inicio.h"
#include "store/database.h"
#include "support/fake_serial_port.h"
#include "support/message_recorder.h"
#include "support/print_recorder.h"
#include "support/recorded_route.h"
#include "support/working_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

QList<QStringList> gridTexts(FlexGrid &g)
{
    QList<QStringList> rows;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c)
            cells << g.textMatrix(r, c);
        rows << cells;
    }
    return rows;
}

} // namespace

class TestAlertsWindow : public QObject {
    Q_OBJECT

    WorkingFolder m_folder;
    FakeSerialPort m_port;
    MessageRecorder m_messages;
    PrintRecorder m_printing;
    AppContext m_context{m_messages, m_folder.path(), m_printing};

private slots:
    void initTestCase()
    {
        registerRoute(m_folder.path());
        recordRouteUpdate(m_folder.path(), 1);
        recordRouteUpdate(m_folder.path(), 2);
    }

    void gridEqualsTheList_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("sn");
        QTest::newRow("every device") << QString() << QString();
        QTest::newRow("one client") << "Bar Beta" << QString();
        QTest::newRow("one device") << QString() << "B010101";
    }

    void gridEqualsTheList()
    {
        QFETCH(QString, nome);
        QFETCH(QString, sn);
        Form_inicio main(m_context, m_port);
        main.show();
        const QList<QAction *> items = main.findChild<QMenu *>(QStringLiteral("mnu_opcoes_consulta"))->actions();
        QCOMPARE(items.back()->objectName(), QStringLiteral("mnu_alertas"));
        items.back()->trigger();
        auto *w = main.findChild<Form_alertas *>(QStringLiteral("Form_alertas"));
        QVERIFY(w && w->isVisible());
        const QDate first(2026, 3, 1);
        const QDate last(2026, 3, 31);
        w->findChild<QDateEdit *>(QStringLiteral("DTPicker_inicio"))->setDate(first);
        w->findChild<QDateEdit *>(QStringLiteral("DTPicker_fim"))->setDate(last);
        AlertSelection selection;
        if (!nome.isEmpty() || !sn.isEmpty()) {
            w->findChild<QCheckBox *>(QStringLiteral("Check_todos"))->setChecked(false);
            auto *names = w->findChild<QComboBox *>(QStringLiteral("Combo_nome"));
            auto *devices = w->findChild<QComboBox *>(QStringLiteral("Combo_sn"));
            if (!sn.isEmpty()) {
                devices->setCurrentText(sn);
                selection = AlertSelection{AlertSelection::Kind::Device, {}, {}, sn, 0};
            } else {
                names->setCurrentIndex(names->findText(nome));
                auto *localities = w->findChild<QComboBox *>(QStringLiteral("Combo_localidade"));
                QCOMPARE(localities->currentText(), QStringLiteral("Porto"));
                selection = AlertSelection{AlertSelection::Kind::Client, nome, QStringLiteral("Porto"), {}, 0};
            }
        }
        w->findChild<QPushButton *>(QStringLiteral("Command_ver"))->click();
        QVERIFY(m_messages.messages.isEmpty());

        Database dados(DatabaseFile::Dados, m_folder.path());
        const ResultTable expected = alert_table::table(alert_list::alerts(dados, first, last, selection), QString());
        QVERIFY(expected.rows.size() > 1);
        QCOMPARE(gridTexts(w->grid()), expected.texts());
        QCOMPARE(w->result().texts(), expected.texts());
        w->close();
    }

    // The clients that raised alerts are listed in the program's order of
    // names: letter case and accents count less than the letters.
    void clientsInTheOrderOfNames()
    {
        WorkingFolder folder;
        MessageRecorder messages;
        PrintRecorder printing;
        AppContext context{messages, folder.path(), printing};
        {
            Database dados(DatabaseFile::Dados, folder.path());
            int n = 0;
            for (const char *nome : {"Zé Bar", "Bar Central", "adega Nova", "Évora Café"}) {
                const QString sn = QStringLiteral("A00000%1").arg(++n);
                const QString time = QStringLiteral("0%1-03-2026 às 10:00").arg(n);
                dados.run(QStringLiteral("INSERT INTO TbActualizacoes (NActualizacao, Nome, Cliente_localidade, sn, "
                                         "DataHora) VALUES (1, ?, 'Braga', ?, ?)"),
                          {QString::fromUtf8(nome), sn, time});
                const QVariant reading = dados.value(QStringLiteral("SELECT max(rowid) FROM TbActualizacoes"));
                dados.run(QStringLiteral("INSERT INTO TbAlertas (sn, NActualizacao, DataHora, dia, leitura, tipo, "
                                         "esperado, lido) VALUES (?, 1, ?, ?, ?, 'contador', 100, 200)"),
                          {sn, time, QDate(2026, 3, n).toString(Qt::ISODate), reading});
            }
        }
        Form_alertas w(context, nullptr);
        w.findChild<QCheckBox *>(QStringLiteral("Check_todos"))->setChecked(false);
        auto *names = w.findChild<QComboBox *>(QStringLiteral("Combo_nome"));
        QStringList texts;
        for (int i = 0; i < names->count(); ++i)
            texts << names->itemText(i);
        QCOMPARE(texts, (QStringList{"adega Nova", "Bar Central", "Évora Café", "Zé Bar"}));
    }
};

QTEST_MAIN(TestAlertsWindow)
#include "tst_alerts_window.moc"
