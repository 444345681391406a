#pragma once

#include "link/serial_port.h"
#include "platform/message_service.h"

#include <QString>

namespace brisvana {

// Why DEVICE could not be opened, as the system tells it: the device is not
// there; it is there but this user may neither read nor write it; or it is
// there and open to this user, so another program holds it (opened
// exclusively or locked). REPORTED is what the port layer itself made of the
// failure, used where the device's own state says nothing more.
PortError::Kind openFailureKind(const QString &device, PortError::Kind reported);

// The error box that says TEXT (the port message as the program has always
// said it) with the details of ERROR under it: which device and why it could
// not be opened, with what to do about it.
Message portUnavailableMessage(const QString &text, const PortError &error);

} // namespace brisvana
