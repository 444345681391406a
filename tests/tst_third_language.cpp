// What one more language takes: its Linguist file (a few texts here, in
// third_language/brisvana_fr.ts, built for this test into :/i18n), its entry
// in the list of languages and its texts in a report template. The program
// ships no such language; everything else speaks it as it is.

#include "context/app_context.h"
#include "context/language.h"
#include "platform/message_service.h"
#include "platform/result_table.h"
#include "queries/revenue/form_consulta2.h"
#include "reports/csv_export.h"
#include "reports/report_document.h"
#include "reports/report_template.h"
#include "support/message_recorder.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// The list entry of the language.
Language french()
{
    return Language{.code = QStringLiteral("FR"),
                    .name = QStringLiteral("Français"),
                    .locale = QLocale(QLocale::French, QLocale::France),
                    .catalogue = QStringLiteral("brisvana_fr"),
                    .qtCatalogues = {QStringLiteral("qtbase_fr")},
                    .plurals = {},
                    .continuation = QStringLiteral(" (suite)"),
                    // A style no shipped language has, so that the file shows
                    // whose style it was written in.
                    .csv = {QLatin1Char('\t'), QLatin1Char(',')}};
}

// A report with its texts in the first language, English and French. One
// group of many rows goes on over several pages.
const char *const kTemplate = R"(brisvana-report 1
database Dados.mdb
table T
title "Receitas"
footer right "Página {page} de {pages}"
column Nome "Cliente" width=50
column total "Receita" width=50 format=cents sum
group Nome
subtotal "Total"

language EN
title "Income"

language FR
title "Recettes"
footer right "Page {page} sur {pages}"
column Nome "Client"
column total "Recette"
)";

} // namespace

class TestThirdLanguage : public QObject {
    Q_OBJECT
private slots:
    void theRunSpeaksIt()
    {
        const AddedLanguage added(french());
        const int idioma = int(languages().size()) - 1;
        MessageRecorder messages;
        AppContext context(messages, QString());
        context.setLanguage(idioma);
        QCOMPARE(errorTitle(), QStringLiteral("Erreur"));
        // A text the file leaves out stays as the program writes it.
        QCOMPARE(QCoreApplication::translate("brisvana::Form_inicio", "Transferir Dados"),
                 QStringLiteral("Transferir Dados"));
        // Numbers take the language's plural forms: none is singular in French.
        const auto alerts = [](int n) {
            return QCoreApplication::translate("brisvana::Form_rel_act", "%n alerta(s)", nullptr, n);
        };
        QCOMPARE(alerts(0), QStringLiteral("0 alerte"));
        QCOMPARE(alerts(1), QStringLiteral("1 alerte"));
        QCOMPARE(alerts(2), QStringLiteral("2 alertes"));

        // A window loaded now: its captions and its calendars.
        Form_consulta2 window(context, nullptr);
        QCOMPARE(window.windowTitle(), QStringLiteral("Recettes entre deux dates"));
        QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("Combo_nome"))->currentText(), QStringLiteral("Nom"));
        for (QDateEdit *picker : window.findChildren<QDateEdit *>())
            QCOMPARE(picker->calendarWidget()->locale().monthName(1), QStringLiteral("janvier"));

        context.setLanguage(0);
        QCOMPARE(errorTitle(), QStringLiteral("Erro"));
    }

    // A combo left showing its placeholder in any language chooses nothing.
    void placeholdersAreKnownInEveryLanguage()
    {
        const AddedLanguage added(french());
        QCOMPARE(textInEveryLanguage("brisvana::Form_consulta2", "Nome"), (QStringList{"Nome", "Name", "Nom"}));
    }

    void reportsSpeakIt()
    {
        const AddedLanguage added(french());
        const int idioma = int(languages().size()) - 1;
        const ReportTemplate t = parseReportTemplate(QString::fromUtf8(kTemplate), QStringLiteral("t.rpt"));
        QList<QVariantList> rows;
        for (int i = 0; i < 40; ++i)
            rows << QVariantList{QStringLiteral("Café Central"), 100 + i};
        const ReportDocument report(t, rows, idioma, QDateTime(QDate(2026, 12, 6), QTime(9, 30)));
        QPageLayout layout = report.pageLayout();
        layout.setPageSize(QPageSize(QPageSize::A6));
        const QList<ReportPage> pages = report.pages(layout);
        QVERIFY(pages.size() >= 2);
        const QStringList first = pages[0].lines;
        QVERIFY2(first.contains(QStringLiteral("Recettes")), qPrintable(first.join(QLatin1Char('\n'))));
        QVERIFY2(first.contains(QStringLiteral("Client\tRecette")), qPrintable(first.join(QLatin1Char('\n'))));
        QVERIFY2(first.contains(QStringLiteral("Page 1 sur %1").arg(pages.size())),
                 qPrintable(first.join(QLatin1Char('\n'))));
        // The group goes on under its heading with the language's mark.
        const QStringList second = pages[1].lines;
        QVERIFY2(second.contains(QStringLiteral("Café Central (suite)")), qPrintable(second.join(QLatin1Char('\n'))));
        // The subtotal the language leaves out is the first language's.
        QVERIFY(pages.last().lines.join(QLatin1Char('\n')).contains(QStringLiteral("Total\t")));
    }

    void csvIsWrittenInItsStyle()
    {
        const AddedLanguage added(french());
        const int idioma = int(languages().size()) - 1;
        ResultTable table;
        table.columns = {ResultColumn{QStringLiteral("Cliente"), 1440, Qt::AlignLeft},
                         ResultColumn{QStringLiteral("Receita"), 1440, Qt::AlignRight}};
        table.rows = {ResultRow{
            ResultRow::Kind::Plain,
            {ResultCell::plain(QStringLiteral("Café Central")), ResultCell::money(123456, QStringLiteral("1234,56"))}}};
        QCOMPARE(csvBytes(table, idioma, ByteOrderMark::Left),
                 QStringLiteral("Cliente\tReceita\r\nCafé Central\t1234,56\r\n").toUtf8());
    }

    void theCommandLineNamesIt()
    {
        QCOMPARE(languageOptionNames(), (QStringList{"pt", "en"}));
        const AddedLanguage added(french());
        QCOMPARE(languageOptionNames(), (QStringList{"pt", "en", "fr"}));
        QCOMPARE(languageOfOption(QStringLiteral("fr")), std::optional<int>(2));
        QVERIFY(!languageOfOption(QStringLiteral("FR")));
    }
};

QTEST_MAIN(TestThirdLanguage)
#include "tst_third_language.moc"
