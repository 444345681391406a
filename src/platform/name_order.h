#pragma once

#include <QCollator>
#include <QString>

class QLocale;

namespace brisvana {

// The one order of names for people (clients, towns, the lists of the
// editor) on screen and on paper. Names are compared as the user reads them,
// by the locale's collation (accents and letter case count less than the
// letters themselves); two names that the collation finds equal although
// they differ are ordered by their characters' code points, so that only
// exactly equal names compare equal. Names are matched exactly everywhere in
// the program, so this keeps every client's rows adjacent: one group, one
// subtotal.
class NameOrder {
public:
    // The collation of LOCALE; the default is the system's.
    explicit NameOrder(const QLocale &locale);
    NameOrder();

    // Below zero when A comes before B, zero only when A equals B exactly.
    int compare(const QString &a, const QString &b) const;
    bool operator()(const QString &a, const QString &b) const { return compare(a, b) < 0; }
    // Clients, each a name in one locality: by name, then by locality.
    int compareClients(const QString &nameA, const QString &localityA, const QString &nameB,
                       const QString &localityB) const;
    bool clientBefore(const QString &nameA, const QString &localityA, const QString &nameB,
                      const QString &localityB) const
    {
        return compareClients(nameA, localityA, nameB, localityB) < 0;
    }

private:
    QCollator m_collator;
};

} // namespace brisvana
