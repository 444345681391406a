#pragma once

#include <QString>

#include <optional>

namespace brisvana {

// The number at the start of a text, as the register editor reads a typed
// percentage: leading blanks skipped, an optional sign, digits with an
// optional decimal part. A text that does not start with a number gives 0.
double leadingNumber(const QString &text);

// The percentage that can be stored: a plain whole number from 0 to 100
// (blanks around it allowed). "40%", "12.5", "abc" or "101" give nothing.
std::optional<int> storablePercentage(const QString &text);

} // namespace brisvana
