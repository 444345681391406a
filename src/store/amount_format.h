#pragma once

#include <QString>

namespace brisvana {

// An amount in cents as euros and two-digit cents with a comma, no thousands
// separator, no currency sign: 1234 -> "12,34", 5 -> "0,05", 0 -> "0,00".
QString formata_valor(qint64 cents);

// The operator's income of TAKINGS cents at PERCENT: percent x takings / 100
// in single precision, fractions kept (1234 at 40 gives 493.6).
float receita(qint64 takingsCents, int percent);

// CENTS / 100 rounded to 3 decimals, halves to the even digit, in single
// precision, and its text as the system writes a number (up to 7 significant
// digits, the system's decimal separator, no trailing zeros).
double eurosRounded(float cents);
QString eurosText(float cents);

} // namespace brisvana
