#include "store/amount_format.h"

namespace brisvana {

QString formata_valor(qint64 cents)
{
    if (cents < 0)
        return QStringLiteral("-") + formata_valor(-cents);
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace brisvana
