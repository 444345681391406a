/*
 * Builds the shared context of a run and supplies a print service that refuses every job when none
 * is given.
 */
#include "shell/app_context.h"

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

PrintService &noPrintService()
{
    // A function-local static, so the reference an AppContext keeps stays valid for the whole
    // program.
    static NoPrintService none;
    return none;
}

} // namespace

AppContext::AppContext(MessageService &messages_, SerialPort &port_, QString workingFolder_)
    : AppContext(messages_, port_, std::move(workingFolder_), noPrintService())
{
}

AppContext::AppContext(MessageService &messages_, SerialPort &port_, QString workingFolder_,
                       PrintService &printing_)
    : messages(messages_)
    , port(port_)
    , workingFolder(std::move(workingFolder_))
    , receiver(port_, state.link, messages_, workingFolder)
    , printing(printing_)
{
}

} // namespace brisvana
