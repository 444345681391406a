/*
 * Holds the equipment editor's checks as plain functions over the boxes' texts. Each returns at
 * its first failing check, so the order of the ifs decides which message the user sees.
 */
#include "register/editor_checks.h"

#include "register/percentage_text.h"

namespace brisvana::editor_checks {

namespace {

constexpr int kSerialLength = 7;
constexpr int kShortestName = 4;

// Only a plain whole number from 0 to 100 can be stored; a number outside
// the range is refused as such.
bool invalidPercentage(const QString &text)
{
    // "150" fails the range test; a text that is not a plain whole number fails
    // storablePercentage(). Both give PercentageInvalid.
    const double value = leadingNumber(text);
    return value < 0 || value > 100 || !storablePercentage(text);
}

} // namespace

std::optional<EditorMessage> add(const EditorInput &input, QChar tipo,
                                 const std::function<bool(const QString &sn)> &registered)
{
    if (input.sn.isEmpty())
        return EditorMessage::SerialEmpty;
    if (input.sn.size() != kSerialLength)
        return EditorMessage::SerialInvalid;
    // The first character must equal tipo exactly, as in 'A' with "A123456".
    if (input.sn.at(0) != tipo)
        return EditorMessage::SerialWrongType;
    // Reached only for a serial number that is present, 7 characters long and of the right type.
    if (registered(input.sn))
        return EditorMessage::SerialExists;
    if (input.percentage.isEmpty())
        return EditorMessage::AddPercentageEmpty;
    if (invalidPercentage(input.percentage))
        return EditorMessage::PercentageInvalid;
    // size() counts UTF-16 code units, spaces included, since nothing here trims the name.
    if (input.nome.size() < kShortestName)
        return EditorMessage::AddNameTooShort;
    if (input.localidade.isEmpty())
        return EditorMessage::LocalityEmpty;
    return std::nullopt;
}

std::optional<EditorMessage> change(const EditorInput &input)
{
    // Here the name and locality are checked before the percentage, and the name and
    // empty-percentage failures use their own messages.
    if (input.nome.size() < kShortestName)
        return EditorMessage::ChangeNameTooShort;
    if (input.localidade.isEmpty())
        return EditorMessage::LocalityEmpty;
    if (input.percentage.isEmpty())
        return EditorMessage::ChangePercentageEmpty;
    if (invalidPercentage(input.percentage))
        return EditorMessage::PercentageInvalid;
    return std::nullopt;
}

} // namespace brisvana::editor_checks
