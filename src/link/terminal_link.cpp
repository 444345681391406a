/*
 * Builds the receiver on the same port, the context's link state and messages.
 */
#include "link/terminal_link.h"

#include "context/app_context.h"

namespace brisvana {

TerminalLink::TerminalLink(SerialPort &port_, AppContext &context)
    : port(port_)
    , receiver(port_, context.state.link, context.messages)
{
}

} // namespace brisvana
