#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QTranslator;

namespace brisvana {

// A language the program speaks. The program's texts are written in the first
// one; every other one has its Linguist file, translations/<catalogue>.ts,
// built into the program as :/i18n/<catalogue>.qm.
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
};

// Every language, in the order of ProgramState::idioma (0 Portuguese, 1 English).
const std::vector<Language> &languages();

// The language whose code is CODE, compared exactly, capitals included.
std::optional<int> languageOfCode(const QString &code);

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
