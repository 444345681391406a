#pragma once

#include "register/editor_messages.h"

#include <QChar>
#include <QString>

#include <functional>
#include <optional>

namespace brisvana {

// What the equipment editor's boxes hold that its checks look at.
struct EditorInput {
    QString sn;
    QString percentage;
    QString nome;
    QString localidade;
};

// The editor's checks, in the order it asks them. Each gives the message of
// the first check that fails, or nothing when the device may be written.
namespace editor_checks {

// An add of a device of type TIPO: the serial number (present, 7
// characters, of the type), whether REGISTERED already holds it (asked only
// of a well-formed serial number; SerialExists ends the add at once), the
// percentage (present, a plain whole number from 0 to 100), a client name
// of 4 characters at least, a locality.
std::optional<EditorMessage> add(const EditorInput &input, QChar tipo,
                                 const std::function<bool(const QString &sn)> &registered);

// A change of a registered device: a client name of 4 characters at least,
// a locality, the percentage (present, a plain whole number from 0 to 100).
std::optional<EditorMessage> change(const EditorInput &input);

} // namespace editor_checks
} // namespace brisvana
