// The language of a run: the translators one switch installs and takes away,
// Qt's own dialogs in Portuguese, the date pickers' month and day names, and
// the translation files against the texts of the sources.

#include "context/app_context.h"
#include "context/language.h"
#include "queries/client/form_consulta.h"
#include "queries/revenue/form_consulta2.h"
#include "support/message_recorder.h"
#include "support/working_folder.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDirIterator>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QXmlStreamReader>
#include <QtTest>

using namespace brisvana;
using namespace brisvana::test;

namespace {

// A run of the program without windows.
struct Run {
    MessageRecorder messages;
    AppContext context{messages, QString()};
};

// An empty DISAMBIGUATION is passed as a null pointer, so the lookup asks for the text that has no
// disambiguation; a non-empty one picks between translations that share one source text.
QString translated(const QByteArray &context, const QByteArray &source, const QByteArray &disambiguation = {})
{
    return QCoreApplication::translate(context.constData(), source.constData(),
                                       disambiguation.isEmpty() ? nullptr : disambiguation.constData());
}

// QDir::Name sorts the list, so it can be compared as it stands with the sorted list of catalogues
// built from languages().
QStringList translationFiles()
{
    return QDir(QStringLiteral(BRISVANA_TRANSLATIONS_FOLDER))
        .entryList({QStringLiteral("brisvana_*.ts")}, QDir::Files, QDir::Name);
}

// What is missing from the translation file PATH: every text whose
// translation is unfinished, empty, or left over from a text the sources
// no longer have.
QStringList untranslated(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read %1").arg(path)};
    // Each fault is one line, "context \"source\": kind", where kind is the translation's type
    // attribute or "empty".
    QStringList faults;
    QXmlStreamReader xml(&file);
    // The context and source last read stand for every translation that follows them, because a
    // .ts file gives a message's name and source before its translation.
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // Any type attribute at all counts as a fault, whatever its value; a finished
            // translation carries none.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // A text with a number has one translation for each plural form.
            QStringList texts;
            QString text;
            // Reads up to the translation's own end element; readElementText consumes each
            // numerusform's end element, so only the translation's end stops the loop.
            while (!xml.atEnd()
                   && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("translation"))) {
                if (xml.isCharacters())
                    text += xml.text();
                else if (xml.isStartElement() && xml.name() == QLatin1String("numerusform"))
                    texts << xml.readElementText();
            }
            // Without numerusform children the collected character text is the one translation, so
            // a plain message and a plural one are judged alike.
            if (texts.isEmpty())
                texts << text;
            // One empty plural form is enough to report the whole message as empty.
            if (!type.isEmpty() || texts.contains(QString()))
                faults << QStringLiteral("%1 \"%2\": %3")
                              .arg(context, source, type.isEmpty() ? QStringLiteral("empty") : type);
        }
    }
    // A malformed file is reported after any faults found before the error.
    if (xml.hasError())
        faults << QStringLiteral("%1: %2").arg(path, xml.errorString());
    return faults;
}

} // namespace

// Checks that one language switch installs and removes the program's and Qt's translators, that
// plural forms and date pickers follow the language, and that the translation files match the
// languages and the sources.
class TestLanguage : public QObject {
    Q_OBJECT

    // lupdate brings copies of the files NAMES of FOLDER up to date with
    // the sources (with OPTIONS): every text of each copy must come out
    // finished and none vanished.
    static void checkUpToDate(const QDir &folder, const QStringList &names, const QStringList &options)
    {
        // lupdate works on copies in a temporary folder, so the real translation files are never
        // rewritten; the folder is removed when the check returns.
        QTemporaryDir dir;
        QStringList copies;
        for (const QString &name : names) {
            copies << dir.filePath(name);
            // A copy that fails leaves the check at once; lupdate is never run on a partial set.
            QVERIFY(QFile::copy(folder.filePath(name), copies.last()));
        }
        QProcess lupdate;
        // Merged channels put lupdate's errors and messages into one output, which the failure
        // message at 115 shows.
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // For the plural files this runs, for example, "lupdate -locations none -pluralonly
        // <sources> -ts <tmp>/plurals_x.ts"; dropping locations keeps line moves in the sources
        // from marking texts changed.
        lupdate.start(QStringLiteral(BRISVANA_LUPDATE),
                      QStringList{QStringLiteral("-locations"), QStringLiteral("none")} + options
                          + QStringList{QStringLiteral(BRISVANA_SOURCE_FOLDER), QStringLiteral("-ts")} + copies);
        // Gives lupdate up to 120000 ms, two minutes, to scan the whole source tree.
        QVERIFY(lupdate.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(lupdate.readAll());
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, qPrintable(output));
        for (const QString &copy : std::as_const(copies)) {
            // Each copy is judged on its own, so the failure message names the file whose texts
            // are unfinished or vanished.
            const QStringList faults = untranslated(copy);
            QVERIFY2(faults.isEmpty(),
                     qPrintable(QFileInfo(copy).fileName() + QStringLiteral(":\n") + faults.join(QLatin1Char('\n'))));
        }
    }

private slots:
    // The last two rows share one Portuguese source and differ only in disambiguation, which alone
    // picks "Sub Total" or "Income".
    void theSwitchTranslatesTheProgramsTexts_data()
    {
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("disambiguation");
        QTest::addColumn<QString>("english");
        QTest::newRow("a window's caption")
            << QByteArray("brisvana::Form_inicio") << QByteArray("Transferir Dados") << QByteArray() << "Data Transfer";
        QTest::newRow("a windowless message")
            << QByteArray("TerminalPresence")
            << QByteArray("A porta %1 não existe ou está a ser utilizada! Selecione outra porta.") << QByteArray()
            << "COM %1 doesn't exist or its been used! Select another COM.";
        QTest::newRow("one Portuguese text, two English ones (one device)")
            << QByteArray("ClientGrid") << QByteArray("Receita") << QByteArray("one device") << "Sub Total";
        QTest::newRow("one Portuguese text, two English ones (all devices)")
            << QByteArray("ClientGrid") << QByteArray("Receita") << QByteArray("all devices") << "Income";
    }

    void theSwitchTranslatesTheProgramsTexts()
    {
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, disambiguation);
        QFETCH(QString, english);
        // The sources are written in Portuguese, so with no English translator the lookup gives
        // back the source text unchanged.
        const QString portuguese = QString::fromUtf8(source);
        Run run;
        // A fresh run starts at language 0, Portuguese.
        QCOMPARE(run.context.state.idioma, 0);
        QCOMPARE(translated(context, source, disambiguation), portuguese);

        run.context.setLanguage(1);
        QCOMPARE(run.context.state.idioma, 1);
        QCOMPARE(translated(context, source, disambiguation), english);

        // Switching back must take the English translator away again; otherwise the last
        // comparison would still see English.
        run.context.setLanguage(0);
        QCOMPARE(run.context.state.idioma, 0);
        QCOMPARE(translated(context, source, disambiguation), portuguese);
    }

    // Zero takes the plural in both languages: "0 alertas" and "0 alerts".
    void numbersTakeTheirLanguagesPluralForm_data()
    {
        QTest::addColumn<int>("idioma");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("Portuguese, none") << 0 << 0 << "0 alertas";
        QTest::newRow("Portuguese, one") << 0 << 1 << "1 alerta";
        QTest::newRow("Portuguese, two") << 0 << 2 << "2 alertas";
        QTest::newRow("English, none") << 1 << 0 << "0 alerts";
        QTest::newRow("English, one") << 1 << 1 << "1 alert";
        QTest::newRow("English, two") << 1 << 2 << "2 alerts";
    }

    void numbersTakeTheirLanguagesPluralForm()
    {
        QFETCH(int, idioma);
        QFETCH(int, count);
        QFETCH(QString, text);
        Run run;
        run.context.setLanguage(idioma);
        // COUNT fills %n and picks the plural form; the Portuguese rows expect texts other than
        // the source "%n alerta(s)", so language 0 needs a plural catalogue of its own.
        QCOMPARE(QCoreApplication::translate("brisvana::Form_rel_act", "%n alerta(s)", nullptr, count), text);
    }

    void aRunTakesItsTranslatorsAlong()
    {
        {
            // Leaving this block destroys the English run; the Portuguese title afterwards shows
            // its translators went with it.
            Run english;
            english.context.setLanguage(1);
            QCOMPARE(errorTitle(), QStringLiteral("Error"));
        }
        QCOMPARE(errorTitle(), QStringLiteral("Erro"));
        // The next run starts in Portuguese, whatever the last one spoke.
        Run next;
        QCOMPARE(next.context.state.idioma, 0);
        QCOMPARE(errorTitle(), QStringLiteral("Erro"));
    }

    // Each row pairs a text of Qt's own dialogs with the Portuguese the run must show.
    void qtSpeaksTheRunsLanguage_data()
    {
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("portuguese");
        // Only in the Brazilian catalogue.
        QTest::newRow("print preview tool bar")
            << QByteArray("QPrintPreviewDialog") << QByteArray("Print") << QStringLiteral("Imprimir");
        QTest::newRow("print dialog") << QByteArray("QPrintDialog") << QByteArray("Print to File (PDF)")
                                      << QStringLiteral("Imprimir para arquivo (PDF)");
        QTest::newRow("message box button")
            << QByteArray("QPlatformTheme") << QByteArray("Cancel") << QStringLiteral("Cancelar");
        // In both catalogues: the European Portuguese one has the last word.
        QTest::newRow("page set-up") << QByteArray("QPageSetupWidget") << QByteArray("Paper source:")
                                     << QStringLiteral("Fonte papel:");
    }

    void qtSpeaksTheRunsLanguage()
    {
        QFETCH(QByteArray, context);
        QFETCH(QByteArray, source);
        QFETCH(QString, portuguese);
        // Qt's catalogues come from Qt's installed translations folder, not from the program;
        // without qt_pt_PT.qm the test fails and names the folder.
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        QVERIFY2(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("qt_pt_PT.qm"))),
                 qPrintable(QStringLiteral("Qt's translations are not installed in %1").arg(folder)));
        Run run;
        QCOMPARE(translated(context, source), portuguese);
        run.context.setLanguage(1);
        // In English, Qt's own texts fall back to their English source.
        QCOMPARE(translated(context, source), QString::fromUtf8(source));
        run.context.setLanguage(0);
        QCOMPARE(translated(context, source), portuguese);
    }

    void qtDialogsSpeakTheLanguageOfTheirMoment()
    {
        Run run;
        // Both lambdas build a fresh dialog on each call, so each call reads the translators in
        // force at that moment.
        const auto cancelText = [] {
            QMessageBox box(QMessageBox::NoIcon, QStringLiteral("t"), QStringLiteral("m"),
                            QMessageBox::Ok | QMessageBox::Cancel);
            // Removes the '&' mnemonic marker so the button text compares as plain words.
            return box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&'));
        };
        const auto previewActions = [] {
            QPrinter printer;
            QPrintPreviewDialog preview(&printer);
            QStringList texts;
            // Every action of the preview dialog is gathered, tool bar and menus alike, and the
            // checks below look for two of them.
            for (const QAction *action : preview.findChildren<QAction *>())
                texts << action->text();
            return texts;
        };
        QCOMPARE(cancelText(), QStringLiteral("Cancelar"));
        const QStringList portuguese = previewActions();
        QVERIFY2(portuguese.contains(QStringLiteral("Imprimir")) && portuguese.contains(QStringLiteral("Retrato")),
                 qPrintable(portuguese.join(QLatin1String(", "))));
        run.context.setLanguage(1);
        QCOMPARE(cancelText(), QStringLiteral("Cancel"));
        const QStringList english = previewActions();
        QVERIFY2(english.contains(QStringLiteral("Print")) && english.contains(QStringLiteral("Portrait")),
                 qPrintable(english.join(QLatin1String(", "))));
    }

    void datePickersNameMonthsInTheRunsLanguage_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("idioma");
        QTest::addColumn<QString>("january");
        // Two windows times two languages make four rows, named such as "Form_consulta, English".
        for (const char *window : {"Form_consulta", "Form_consulta2"}) {
            QTest::addRow("%s, Portuguese", window) << QString::fromLatin1(window) << 0 << QStringLiteral("janeiro");
            QTest::addRow("%s, English", window) << QString::fromLatin1(window) << 1 << QStringLiteral("January");
        }
    }

    void datePickersNameMonthsInTheRunsLanguage()
    {
        QFETCH(QString, window);
        QFETCH(int, idioma);
        QFETCH(QString, january);
        WorkingFolder folder;
        MessageRecorder messages;
        // This context gets a real working folder, unlike Run's empty one, since the windows below
        // are built on it.
        AppContext context(messages, folder.path());
        context.setLanguage(idioma);
        // One pointer holds either window, so the checks below run unchanged for both.
        std::unique_ptr<QWidget> w;
        if (window == QLatin1String("Form_consulta")) {
            auto query = std::make_unique<Form_consulta>(context);
            // Form_consulta's pickers are counted and checked only after load() has run.
            query->load();
            w = std::move(query);
        } else {
            w = std::make_unique<Form_consulta2>(context, nullptr);
        }
        const QList<QDateEdit *> pickers = w->findChildren<QDateEdit *>();
        // Each window has exactly two date pickers.
        QCOMPARE(pickers.size(), 2);
        // A window already loaded keeps its calendars' language.
        context.setLanguage(1 - idioma);
        for (QDateEdit *picker : pickers) {
            // The calendar keeps the locale of the language set when the window was built, IDIOMA,
            // not the one switched to just before; the size_t cast indexes languages() with the
            // int column.
            QCOMPARE(picker->calendarWidget()->locale(), languages()[size_t(idioma)].locale);
            QCOMPARE(picker->calendarWidget()->locale().monthName(1), january);
            // The box shows the date as the system writes it.
            QCOMPARE(picker->displayFormat(), QLocale::system().dateFormat(QLocale::ShortFormat));
        }
    }

    void everyTranslationFileIsALanguageOfTheProgram()
    {
        // Languages with an empty catalogue add no file to the list, and for them the resource
        // check below holds at once.
        QStringList catalogues;
        for (const Language &language : languages()) {
            if (!language.catalogue.isEmpty())
                catalogues << language.catalogue + QStringLiteral(".ts");
            // Built into the program.
            QVERIFY2(language.catalogue.isEmpty()
                         || QFileInfo::exists(QStringLiteral(":/i18n/%1.qm").arg(language.catalogue)),
                     qPrintable(language.catalogue));
        }
        catalogues.sort();
        // Equal sorted lists mean every file is some language's catalogue and every catalogue has
        // a file.
        QCOMPARE(translationFiles(), catalogues);
        // Language 0 has the code "PT", which matches the runs that start in Portuguese at idioma
        // 0.
        QCOMPARE(languages().front().code, QStringLiteral("PT"));
        // languageOfCode returns an optional index: "EN" is 1, and the lowercase "en" finds
        // nothing, so codes must match case exactly.
        QCOMPARE(languageOfCode(QStringLiteral("EN")).value_or(-1), 1);
        QVERIFY(!languageOfCode(QStringLiteral("en")));
    }

    void pluralFilesHaveEveryNumberOfTheSources()
    {
        // The plural forms of the language the texts are written in: a file
        // of the texts with a number only, built into the program.
        const QDir folder(QStringLiteral(BRISVANA_TRANSLATIONS_FOLDER));
        // Only languages with a plural file are listed; each must also be built into the resources
        // as a .qm.
        QStringList names;
        for (const Language &language : languages()) {
            if (language.plurals.isEmpty())
                continue;
            names << language.plurals + QStringLiteral(".ts");
            QVERIFY2(QFileInfo::exists(QStringLiteral(":/i18n/%1.qm").arg(language.plurals)),
                     qPrintable(language.plurals));
        }
        names.sort();
        // The plurals_*.ts files on disk must be exactly the listed ones, no more, no fewer.
        QCOMPARE(folder.entryList({QStringLiteral("plurals_*.ts")}, QDir::Files, QDir::Name), names);
        // -pluralonly keeps only the texts with a number, so these files are held to those texts
        // alone.
        checkUpToDate(folder, names, {QStringLiteral("-pluralonly")});
    }

    void translationFilesHaveEveryTextOfTheSources()
    {
        // lupdate brings copies of the files up to date with the sources:
        // a text of the sources missing from a file comes out unfinished, a
        // text the sources no longer have comes out vanished.
        QVERIFY(!translationFiles().isEmpty());
        // Every brisvana_*.ts file is updated in one lupdate run on copies.
        checkUpToDate(QDir(QStringLiteral(BRISVANA_TRANSLATIONS_FOLDER)), translationFiles(), {});
    }
};

// QTEST_MAIN makes a full application object, which the message boxes, print preview and query
// windows built above require.
QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
