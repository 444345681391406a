#include "platform/name_order.h"

#include <QLocale>

namespace brisvana {

namespace {

// Under the C (POSIX) locale the toolkit's collation is by code point, which
// puts "Évora" after "Zambujal" and "bar" after "Zeca". The program's users
// are Portuguese operators, so a system without a language of its own sorts
// names as Portuguese (Portugal) does.
QLocale collationLocale(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::Portuguese, QLocale::Portugal);
    return locale;
}

} // namespace

NameOrder::NameOrder(const QLocale &locale)
    : m_collator(collationLocale(locale))
{
}

NameOrder::NameOrder()
    : NameOrder(QLocale::system())
{
}

int NameOrder::compare(const QString &a, const QString &b) const
{
    const int collated = m_collator.compare(a, b);
    if (collated != 0)
        return collated;
    return QString::compare(a, b, Qt::CaseSensitive);
}

int NameOrder::compareClients(const QString &nameA, const QString &localityA, const QString &nameB,
                              const QString &localityB) const
{
    if (const int byName = compare(nameA, nameB))
        return byName;
    return compare(localityA, localityB);
}

} // namespace brisvana
