#pragma once

#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QTranslator;

namespace brisvana {

// How a CSV file is written so that a spreadsheet set to a language opens
// it in the right columns with numbers it can sum.
struct CsvStyle {
    QChar separator;
    QChar decimalMark;
};

// A language the program speaks. The program's texts are written in the first
// one; every other one has its Linguist file, translations/<catalogue>.ts,
// built into the program as :/i18n/<catalogue>.qm. Everything that differs
// from one language to the next is here, so that another language is one
// more entry, its Linguist file and its texts in the report templates.
struct Language {
    // As TbComunicações.idioma stores it.
    QString code;
    // Its item in the Idioma menu, in its own words.
    QString name;
    // Month and day names of the date pickers' calendars.
    QLocale locale;
    // The program's translation; empty for the language the texts are written in.
    QString catalogue;
    // Qt's own translations, for its dialogs; a text is looked up in the last
    // one first.
    QStringList qtCatalogues;
    // The plural forms of the texts, for the language they are written in
    // (Qt takes a text without a translation as it is, one form for every
    // number): a Linguist file of numerus forms only, translations/<plurals>.ts,
    // built in as :/i18n/<plurals>.qm. Empty for a language with a catalogue.
    QString plurals;
    // What a report's group heading says after it when the group goes on
    // over a page break.
    QString continuation;
    // How its CSV files are written.
    CsvStyle csv;
};

// Every language, in the order of ProgramState::idioma (0 Portuguese, 1 English).
const std::vector<Language> &languages();

// The language whose code is CODE, compared exactly, capitals included.
std::optional<int> languageOfCode(const QString &code);

// The language a command line names: its code in small letters.
std::optional<int> languageOfOption(const QString &option);

// The command-line names of every language, in the list's order: "pt", "en".
QStringList languageOptionNames();

// SOURCE, a text of the translation context CONTEXT, in every language, each
// once: a text the user can leave as it was shown is told apart from one
// typed in whatever language the program spoke when it was shown.
QStringList textInEveryLanguage(const char *context, const char *source);

// A language taken into the list, after the others, for as long as this
// lives: a language that is not shipped, for a test that shows what one more
// language takes.
class AddedLanguage {
public:
    explicit AddedLanguage(Language language);
    ~AddedLanguage();
    AddedLanguage(const AddedLanguage &) = delete;
    AddedLanguage &operator=(const AddedLanguage &) = delete;
};

// The translators of one language on the application. Whatever it installed
// goes when another language comes or when it goes itself.
class LanguageTranslators {
public:
    LanguageTranslators();
    ~LanguageTranslators();
    LanguageTranslators(const LanguageTranslators &) = delete;
    LanguageTranslators &operator=(const LanguageTranslators &) = delete;

    void install(const Language &language);

private:
    void removeAll();

    std::vector<std::unique_ptr<QTranslator>> m_installed;
};

} // namespace brisvana
