#pragma once

#include "platform/message_service.h"

class QWidget;

namespace brisvana {

// Modal QMessageBox boxes and the system beep.
class WidgetMessageService final : public MessageService {
public:
    MessageAnswer show(const Message &message) override;
    void beep() override;
};

} // namespace brisvana
