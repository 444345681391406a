/*
 * Two readers of typed percentage text: one takes the number at the start of any text, and the
 * other accepts only a plain whole number up to 100. Each pattern is compiled once, on first use.
 */
#include "register/percentage_text.h"

#include <QRegularExpression>

namespace brisvana {

double leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+(\\.\\d*)?|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

std::optional<int> storablePercentage(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch m = plain.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = m.captured(1).toInt(&ok);
    // toInt also fails on digit runs too long for an int, and those give nothing as well.
    if (!ok || value > 100)
        return std::nullopt;
    return value;
}

} // namespace brisvana
