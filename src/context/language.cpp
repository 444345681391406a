#include "context/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace brisvana {

const std::vector<Language> &languages()
{
    // Qt has no complete European Portuguese translation: the Brazilian one
    // fills the gaps of the Portuguese one, which has the last word. English
    // is the language Qt is written in.
    static const std::vector<Language> list{
        {.code = QStringLiteral("PT"),
         .name = QStringLiteral("Português"),
         .locale = QLocale(QLocale::Portuguese, QLocale::Portugal),
         .catalogue = {},
         .qtCatalogues = {QStringLiteral("qtbase_pt_BR"), QStringLiteral("qt_pt_PT")}},
        {.code = QStringLiteral("EN"),
         .name = QStringLiteral("English"),
         .locale = QLocale(QLocale::English),
         .catalogue = QStringLiteral("brisvana_en"),
         .qtCatalogues = {}},
    };
    return list;
}

std::optional<int> languageOfCode(const QString &code)
{
    const std::vector<Language> &list = languages();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].code == code)
            return int(i);
    }
    return std::nullopt;
}

LanguageTranslators::LanguageTranslators() = default;

LanguageTranslators::~LanguageTranslators()
{
    removeAll();
}

void LanguageTranslators::removeAll()
{
    for (const std::unique_ptr<QTranslator> &translator : m_installed)
        QCoreApplication::removeTranslator(translator.get());
    m_installed.clear();
}

void LanguageTranslators::install(const Language &language)
{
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
    if (!language.catalogue.isEmpty())
        add(language.catalogue, QStringLiteral(":/i18n"));
}

} // namespace brisvana
