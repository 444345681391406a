#pragma once

#include <QString>

namespace brisvana {

// An amount in cents as euros and two-digit cents with a comma, no thousands
// separator, no currency sign: 1234 -> "12,34", 5 -> "0,05", 0 -> "0,00".
QString formata_valor(qint64 cents);

} // namespace brisvana
