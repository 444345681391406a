#pragma once

#include "base/failure.h"

namespace brisvana {

// A result that could not be exported to the file the user chose, its
// subject. The file is left as it was: a new one is not created, an old one
// not changed.
class ExportError : public Failure {
public:
    using Failure::Failure;
};

} // namespace brisvana
