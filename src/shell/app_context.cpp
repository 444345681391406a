#include "shell/app_context.h"

namespace brisvana {

AppContext::AppContext(MessageService &messages_, SerialPort &port_, QString workingFolder_)
    : messages(messages_)
    , port(port_)
    , workingFolder(std::move(workingFolder_))
    , receiver(port_, state.link, messages_, workingFolder)
{
}

} // namespace brisvana
