#pragma once

#include "platform/message_service.h"

#include <QList>

#include <deque>

namespace brisvana::test {

// Stands in for the message boxes: notes every message and beep, and answers
// each box with the next answer the test queued (OK or Yes... when none).
class MessageRecorder final : public MessageService {
public:
    MessageAnswer show(const Message &message) override
    {
        messages.append(message);
        if (!answers.empty()) {
            const MessageAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return message.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
    void beep() override { ++beeps; }

    QStringList texts() const
    {
        QStringList t;
        for (const Message &m : messages)
            t << m.text;
        return t;
    }

    QList<Message> messages;
    std::deque<MessageAnswer> answers;
    int beeps = 0;
};

} // namespace brisvana::test
