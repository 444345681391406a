#pragma once

#include "base/failure.h"

namespace brisvana {

// A report that cannot be made, its template the subject: the template or its
// table cannot be used, or the document cannot be drawn.
class ReportError : public Failure {
public:
    using Failure::Failure;
};

} // namespace brisvana
