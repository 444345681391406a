/*
 * Builds the context a run shares and sends database work through one place that turns a
 * DatabaseError into a message to the user. A context made without a print service gets one
 * process-wide print service whose print and preview both throw PrintError of kind NoPrinter. Both
 * constructors end by installing the first language. withDatabase wraps tellingDatabaseFailures.
 */
#include "context/app_context.h"

#include "platform/message_service.h"
#include "store/database.h"

#include "platform/print_service.h"

namespace brisvana {

namespace {

class NoPrintService final : public PrintService {
public:
    void print(std::shared_ptr<const PagedDocument>) override
    {
        throw PrintError(PrintError::Kind::NoPrinter, QStringLiteral("no print service"));
    }
    void preview(std::shared_ptr<const PagedDocument>, const QString &) override
    {
        throw PrintError(PrintError::Kind::NoPrinter, QStringLiteral("no print service"));
    }
};

// One object for the whole process, holding no state and shared by every context built without a
// print service.
PrintService &noPrintService()
{
    static NoPrintService none;
    return none;
}

} // namespace

AppContext::AppContext(MessageService &messages_, QString workingFolder_)
    : AppContext(messages_, std::move(workingFolder_), noPrintService())
{
}

AppContext::AppContext(MessageService &messages_, QString workingFolder_, PrintService &printing_)
    : messages(messages_)
    , workingFolder(std::move(workingFolder_))
    , printing(printing_)
{
    // A fresh context has its translators installed and state.idioma set before any window is
    // shown.
    setLanguage(0);
}

void AppContext::setLanguage(int idioma)
{
    // languages().at throws std::out_of_range for an index outside the list before install runs,
    // so the old translators and state.idioma stay as they were.
    m_translators.install(languages().at(size_t(idioma)));
    state.idioma = idioma;
}

QLocale AppContext::languageLocale() const
{
    return languages().at(size_t(state.idioma)).locale;
}

bool AppContext::withDatabase(DatabaseFile file, const std::function<void(Database &)> &work)
{
    return tellingDatabaseFailures([&] {
        // The Database lives only inside this lambda, so it is destroyed when WORK returns or
        // throws, before the failure is told.
        Database db(file, workingFolder);
        work(db);
    });
}

bool AppContext::tellingDatabaseFailures(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const DatabaseError &error) {
        tellDatabaseFailure(error);
        return false;
    }
}

void AppContext::tellDatabaseFailure(const std::exception &error)
{
    // Accepts any exception: a DatabaseError gives its translated user text, any other its what()
    // text.
    const auto *databaseError = dynamic_cast<const DatabaseError *>(&error);
    messages.inform(errorTitle(), databaseError ? databaseError->userText() : QString::fromUtf8(error.what()),
                    MessageIcon::Error);
}

} // namespace brisvana
