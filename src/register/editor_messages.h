#pragma once

#include "platform/message_service.h"

namespace brisvana {

// The messages of the equipment and client editor, by number, in the run's
// language.
enum class EditorMessage {
    SerialEmpty = 1,
    SerialInvalid = 2,
    SerialWrongType = 3,
    SerialExists = 4,
    AddPercentageEmpty = 5,
    PercentageInvalid = 6,
    AddNameTooShort = 7,
    LocalityEmpty = 8,
    ContinueTransfer = 9,
    ConfirmChange = 10,
    ChangeNameTooShort = 11,
    ChangePercentageEmpty = 12,
    ChangeDone = 13,
};

Message editorMessage(EditorMessage which);

} // namespace brisvana
