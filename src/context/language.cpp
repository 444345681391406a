/*
 * Holds the list of languages the program speaks and installs each one's translators on the
 * application. The list is built from the shipped entries on first use. AddedLanguage pushes one
 * more entry at the end and pops the last one on destruction. Lookups by code or by option name
 * give an index into that list, the index ProgramState::idioma holds. LanguageTranslators owns the
 * QTranslators it installed and removes them all before installing another language and on
 * destruction.
 */
#include "context/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace brisvana {

namespace {

std::vector<Language> shippedLanguages()
{
    // Qt has no complete European Portuguese translation: the Brazilian one
    // fills the gaps of the Portuguese one, which has the last word. English
    // is the language Qt is written in.
    return {
        {.code = QStringLiteral("PT"),
         .name = QStringLiteral("Português"),
         .locale = QLocale(QLocale::Portuguese, QLocale::Portugal),
         .catalogue = {},
         .qtCatalogues = {QStringLiteral("qtbase_pt_BR"), QStringLiteral("qt_pt_PT")},
         .plurals = QStringLiteral("plurals_pt"),
         .continuation = QStringLiteral(" (continuação)"),
         .csv = {QLatin1Char(';'), QLatin1Char(',')}},
        {.code = QStringLiteral("EN"),
         .name = QStringLiteral("English"),
         .locale = QLocale(QLocale::English),
         .catalogue = QStringLiteral("brisvana_en"),
         .qtCatalogues = {},
         .plurals = {},
         .continuation = QStringLiteral(" (continued)"),
         .csv = {QLatin1Char(','), QLatin1Char('.')}},
    };
}

// The shipped languages and those a test added.
std::vector<Language> &languageList()
{
    // Built on the first call only; every later call returns the same vector, so an added language
    // is seen by languages() and every lookup.
    static std::vector<Language> list = shippedLanguages();
    return list;
}

} // namespace

const std::vector<Language> &languages()
{
    return languageList();
}

AddedLanguage::AddedLanguage(Language language)
{
    languageList().push_back(std::move(language));
}

AddedLanguage::~AddedLanguage()
{
    // Removes whatever entry is last, so nested AddedLanguage objects must be destroyed in the
    // reverse order of their construction, as scopes do.
    languageList().pop_back();
}

std::optional<int> languageOfCode(const QString &code)
{
    const std::vector<Language> &list = languages();
    for (size_t i = 0; i < list.size(); ++i) {
        // Exact comparison: "pt" finds nothing, "PT" gives 0.
        if (list[i].code == code)
            return int(i);
    }
    return std::nullopt;
}

std::optional<int> languageOfOption(const QString &option)
{
    const QStringList names = languageOptionNames();
    const qsizetype index = names.indexOf(option);
    // indexOf gives -1 for a name not in the list, which becomes nullopt; "en" gives 1.
    return index < 0 ? std::nullopt : std::optional<int>(int(index));
}

QStringList languageOptionNames()
{
    QStringList names;
    for (const Language &language : languages())
        names << language.code.toLower();
    return names;
}

QStringList textInEveryLanguage(const char *context, const char *source)
{
    QStringList texts;
    for (const Language &language : languages()) {
        QString text;
        // A fresh translator for each language that is never installed on the application, so this
        // lookup leaves the run's own texts alone.
        QTranslator translator;
        if (!language.catalogue.isEmpty() && translator.load(language.catalogue, QStringLiteral(":/i18n")))
            text = translator.translate(context, source);
        // The language without a catalogue, or a catalogue that lacks this text, gives the source
        // text itself.
        if (text.isEmpty())
            text = QString::fromUtf8(source);
        // Two languages that give the same words are listed once, so the result can be shorter
        // than languages().
        if (!texts.contains(text))
            texts << text;
    }
    return texts;
}

LanguageTranslators::LanguageTranslators() = default;

LanguageTranslators::~LanguageTranslators()
{
    removeAll();
}

void LanguageTranslators::removeAll()
{
    // Each translator is taken off the application before the vector destroys it.
    for (const std::unique_ptr<QTranslator> &translator : m_installed)
        QCoreApplication::removeTranslator(translator.get());
    m_installed.clear();
}

void LanguageTranslators::install(const Language &language)
{
    // The previous language's translators stop answering before the new ones are loaded.
    removeAll();
    // The translator installed last is asked first: Qt's catalogues in their
    // order, then the program's own.
    const auto add = [this](const QString &name, const QString &folder) {
        auto translator = std::make_unique<QTranslator>();
        // A Qt catalogue that is not installed leaves Qt's dialogs in English.
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator.get()))
            m_installed.push_back(std::move(translator));
    };
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &catalogue : language.qtCatalogues)
        add(catalogue, qtFolder);
    // For Portuguese the order is qtbase_pt_BR, qt_pt_PT, then plurals_pt, so plurals_pt is asked
    // first. English installs brisvana_en only.
    if (!language.plurals.isEmpty())
        add(language.plurals, QStringLiteral(":/i18n"));
    if (!language.catalogue.isEmpty())
        add(language.catalogue, QStringLiteral(":/i18n"));
}

} // namespace brisvana
