/*
 * Stores and reads the cash counted at each café of an update, the collectors, the collector of
 * each update and the over/short limits, all through Database queries. record first checks every
 * count on its own, then writes them all in one transaction through recordOne. recordOne checks
 * that the update read a device of the café, moves any earlier count and its coins into the
 * history, and inserts the new rows. Reads go through storedCounts, which fetches the count rows
 * first and their coins after. Every write of several statements runs between beginTransaction and
 * commit, rolling back and rethrowing on any exception.
 */
#include "store/cash_counts.h"

#include "store/database.h"

#include <QSet>
#include <QSqlQuery>

namespace brisvana::cash_counts {

namespace {

// The key of a café of an update, bound in the order cafeKey gives: update number, name, locality.
const QString kCafe = QStringLiteral("NActualizacao = ? AND Nome = ? AND Localidade = ?");

QVariantList cafeKey(const CashCount &c)
{
    return {c.numero, c.nome, c.localidade};
}

// The same text goes into Registado of the new count and into Substituido of the history row it
// causes.
QString whenText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Whether update NUMERO read a device of café NOME, LOCALIDADE.
bool visited(Database &dados, qint32 numero, const QString &nome, const QString &localidade)
{
    // coalesce turns a NULL name or locality of a reading into an empty text before comparing; an
    // invalid result is read as no matching row.
    return dados
        .value(QStringLiteral("SELECT 1 FROM TbActualizacoes WHERE NActualizacao = ? AND coalesce(Nome, '') = ? "
                              "AND coalesce(Cliente_localidade, '') = ? LIMIT 1"),
               {numero, nome, localidade})
        .isValid();
}

// What is wrong with COUNT on its own; empty when nothing.
QString fault(const CashCount &count)
{
    // Checks run in this order and only the first fault found is returned.
    if (count.nome.isEmpty() || count.localidade.isEmpty())
        return QStringLiteral("a count needs the client's name and locality");
    if (count.counted.cents() < 0)
        return QStringLiteral("the counted cash cannot be negative");
    // 2147483647 is the largest signed 32-bit value; any amount above it is refused.
    if (count.counted.cents() > 2147483647)
        return QStringLiteral("the counted cash is too large");
    // SNs already seen in this count; the empty SN of the café's own coins is tracked like any
    // other, so two café-wide entries are refused too.
    QSet<QString> machines;
    for (const CoinCount &coins : count.coins) {
        if (coins.coins50 < 0 || coins.coins100 < 0 || coins.coins200 < 0)
            return QStringLiteral("a number of coins cannot be negative");
        if (coins.coins50 > 1000000 || coins.coins100 > 1000000 || coins.coins200 > 1000000)
            return QStringLiteral("a number of coins is too large");
        if (machines.contains(coins.sn))
            return coins.sn.isEmpty() ? QStringLiteral("the café's coins are given twice")
                                      : QStringLiteral("the coins of %1 are given twice").arg(coins.sn);
        machines.insert(coins.sn);
    }
    return {};
}

void recordOne(Database &dados, const CashCount &count, const QString &user, const QString &when)
{
    // Thrown before anything is written for this café; record then adds the count's name and rolls
    // back the counts of the call already written.
    if (!visited(dados, count.numero, count.nome, count.localidade))
        throw CountError(
            QStringLiteral("update %1 read no device of %2 (%3)").arg(count.numero).arg(count.nome, count.localidade));
    // Two workstations counting the same café: one after the other.
    dados.holdUntilCommit(QStringLiteral("contagem %1 %2 %3").arg(count.numero).arg(count.nome, count.localidade));
    // Each record deletes the earlier count before inserting, so at most one row is read here.
    QSqlQuery before = dados.run(
        QStringLiteral("SELECT Contado, Utilizador, Registado FROM TbContagens WHERE ") + kCafe, cafeKey(count));
    if (before.next()) {
        const qint64 counted = before.value(0).toLongLong();
        const QString enteredBy = before.value(1).toString();
        const QString entered = before.value(2).toString();
        // Assigning an empty query releases the result before these tables are written below;
        // coins is released the same way.
        before = QSqlQuery();
        QSqlQuery coins = dados.run(
            QStringLiteral("SELECT count(*), sum(m50), sum(m100), sum(m200) FROM TbContagemMoedas WHERE ") + kCafe,
            cafeKey(count));
        coins.next();
        // The history keeps the coins summed over every SN of the café; with no coin rows the
        // three columns are NULL, which history reads back as no coins.
        const bool hadCoins = coins.value(0).toLongLong() > 0;
        const QVariantList coinValues =
            hadCoins
                ? QVariantList{coins.value(1).toLongLong(), coins.value(2).toLongLong(), coins.value(3).toLongLong()}
                : QVariantList{QVariant(), QVariant(), QVariant()};
        coins = QSqlQuery();
        // Bound in column order: the key, the old cash, the three coin sums, the old user and
        // time, then the user and time of this replacement.
        dados.run(QStringLiteral("INSERT INTO TbContagensHistorico (NActualizacao, Nome, Localidade, Contado, m50, "
                                 "m100, m200, Utilizador, Registado, SubstituidoPor, Substituido) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  cafeKey(count) + QVariantList{counted} + coinValues + QVariantList{enteredBy, entered, user, when});
        dados.run(QStringLiteral("DELETE FROM TbContagens WHERE ") + kCafe, cafeKey(count));
        dados.run(QStringLiteral("DELETE FROM TbContagemMoedas WHERE ") + kCafe, cafeKey(count));
    }
    // The cash is stored as whole cents.
    dados.run(QStringLiteral("INSERT INTO TbContagens (NActualizacao, Nome, Localidade, Contado, Utilizador, "
                             "Registado) VALUES (?, ?, ?, ?, ?, ?)"),
              cafeKey(count) + QVariantList{count.counted.cents(), user, when});
    for (const CoinCount &coins : count.coins) {
        dados.run(QStringLiteral("INSERT INTO TbContagemMoedas (NActualizacao, Nome, Localidade, sn, m50, m100, m200) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  // A null text would be bound as NULL: the café's own coins have an empty one.
                  cafeKey(count)
                      + QVariantList{coins.sn.isEmpty() ? QStringLiteral("") : coins.sn, coins.coins50, coins.coins100,
                                     coins.coins200});
    }
}

std::vector<CoinCount> coinsOf(Database &dados, const CashCount &count)
{
    std::vector<CoinCount> list;
    QSqlQuery q = dados.run(QStringLiteral("SELECT sn, m50, m100, m200 FROM TbContagemMoedas WHERE ") + kCafe
                                + QStringLiteral(" ORDER BY sn"),
                            cafeKey(count));
    while (q.next())
        list.push_back(CoinCount{q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                                 q.value(3).toLongLong()});
    return list;
}

// WHERE is pasted in as given and VALUES bound to its placeholders; callers pass kCafe or a clause
// on NActualizacao. Rows come in insertion order.
std::vector<StoredCount> storedCounts(Database &dados, const QString &where, const QVariantList &values)
{
    std::vector<StoredCount> list;
    {
        QSqlQuery q = dados.run(QStringLiteral("SELECT NActualizacao, Nome, Localidade, Contado, Utilizador, Registado "
                                               "FROM TbContagens WHERE ")
                                    + where + QStringLiteral(" ORDER BY rowid"),
                                values);
        while (q.next()) {
            StoredCount s;
            s.count.numero = q.value(0).toInt();
            s.count.nome = q.value(1).toString();
            s.count.localidade = q.value(2).toString();
            s.count.counted = Money(q.value(3).toLongLong());
            s.user = q.value(4).toString();
            s.entered = q.value(5).toString();
            list.push_back(s);
        }
    }
    for (StoredCount &s : list)
        s.count.coins = coinsOf(dados, s.count);
    return list;
}

} // namespace

// The first non-empty of the three variables, checked in that order; "?" when none is set.
QString currentUser()
{
    for (const char *name : {"USER", "LOGNAME", "USERNAME"}) {
        const QString user = qEnvironmentVariable(name);
        if (!user.isEmpty())
            return user;
    }
    return QStringLiteral("?");
}

void record(Database &dados, const std::vector<CashCount> &counts, const QString &user, const QDateTime &when,
            const QStringList &names)
{
    const auto named = [&](size_t i, const QString &text) {
        if (qsizetype(i) < names.size())
            return names[qsizetype(i)] + QStringLiteral(": ") + text;
        return counts.size() > 1 ? QStringLiteral("count %1: %2").arg(i + 1).arg(text) : text;
    };
    QSet<QString> cafes;
    // Every count is checked, and a café of an update given twice refused, before the transaction
    // opens, so a bad entry leaves nothing to roll back.
    for (size_t i = 0; i < counts.size(); ++i) {
        if (const QString wrong = fault(counts[i]); !wrong.isEmpty())
            throw CountError(named(i, wrong));
        // Update 12 of name N in locality L gives "12\nN\nL"; the newlines keep the three parts
        // apart.
        const QString key =
            QStringLiteral("%1\n%2\n%3").arg(counts[i].numero).arg(counts[i].nome, counts[i].localidade);
        if (cafes.contains(key))
            throw CountError(named(i, QStringLiteral("update %1 of %2 (%3) is counted twice")
                                          .arg(counts[i].numero)
                                          .arg(counts[i].nome, counts[i].localidade)));
        cafes.insert(key);
    }
    // Formatted once, so every count of the call and every history row it writes carries the same
    // time.
    const QString whenText = cash_counts::whenText(when);
    dados.beginTransaction();
    try {
        for (size_t i = 0; i < counts.size(); ++i) {
            // Only a CountError is renamed with its entry; a DatabaseError or any other exception
            // reaches the outer catch unchanged.
            try {
                recordOne(dados, counts[i], user, whenText);
            } catch (const CountError &e) {
                throw CountError(named(i, e.detail()));
            }
        }
        dados.commit();
    } catch (...) {
        dados.rollback();
        throw;
    }
}

std::optional<StoredCount> count(Database &dados, qint32 numero, const QString &nome, const QString &localidade)
{
    // Since each café of an update keeps one count, the first row is that count.
    std::vector<StoredCount> list = storedCounts(dados, kCafe, {numero, nome, localidade});
    if (list.empty())
        return std::nullopt;
    return list.front();
}

std::vector<StoredCount> countsOfUpdate(Database &dados, qint32 numero)
{
    return storedCounts(dados, QStringLiteral("NActualizacao = ?"), {numero});
}

std::vector<ReplacedCount> history(Database &dados, qint32 numero, const QString &nome, const QString &localidade)
{
    std::vector<ReplacedCount> list;
    // Rows in insertion order, so the oldest replaced count comes first.
    QSqlQuery q = dados.run(QStringLiteral("SELECT Contado, m50, m100, m200, Utilizador, Registado, SubstituidoPor, "
                                           "Substituido FROM TbContagensHistorico WHERE ")
                                + kCafe + QStringLiteral(" ORDER BY rowid"),
                            {numero, nome, localidade});
    while (q.next()) {
        ReplacedCount r;
        r.counted = Money(q.value(0).toLongLong());
        // A NULL m50 marks a count replaced without coins; the summed coins carry an empty SN.
        if (!q.value(1).isNull())
            r.coins = CoinCount{QString(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong()};
        r.user = q.value(4).toString();
        r.entered = q.value(5).toString();
        r.replacedBy = q.value(6).toString();
        r.replaced = q.value(7).toString();
        list.push_back(r);
    }
    return list;
}

std::vector<CafeOfUpdate> cafesOfUpdate(Database &dados, qint32 numero)
{
    std::vector<CafeOfUpdate> cafes;
    QSqlQuery q =
        dados.run(QStringLiteral("SELECT coalesce(Nome, ''), coalesce(Cliente_localidade, ''), sn, apuro, "
                                 "n50, n100, n200 FROM TbActualizacoes WHERE NActualizacao = ? ORDER BY rowid"),
                  {numero});
    while (q.next()) {
        const QString nome = q.value(0).toString();
        const QString localidade = q.value(1).toString();
        // Rows are grouped by café in the order each café's first row is read, by a linear search
        // over the cafés found so far.
        auto cafe = std::find_if(cafes.begin(), cafes.end(),
                                 [&](const CafeOfUpdate &c) { return c.nome == nome && c.localidade == localidade; });
        if (cafe == cafes.end()) {
            cafes.push_back(CafeOfUpdate{nome, localidade, Money(), {}, {}});
            cafe = cafes.end() - 1;
        }
        const QString sn = q.value(2).toString();
        // expected sums apuro over every reading of the café: readings of 1500 and 2250 cents give
        // 3750.
        cafe->expected += Money(q.value(3).toLongLong());
        cafe->devices << sn;
        // The SN begins with the device's type letter; only 'B' devices add coin counters, while
        // every device adds to expected and devices.
        if (sn.startsWith(QLatin1Char('B')))
            cafe->machineCoins.push_back(
                CoinCount{sn, q.value(4).toLongLong(), q.value(5).toLongLong(), q.value(6).toLongLong()});
    }
    return cafes;
}

std::vector<Collector> collectors(Database &dados, bool activeOnly)
{
    std::vector<Collector> list;
    QSqlQuery q =
        dados.run(QStringLiteral("SELECT Nome, Activo FROM TbColectores ")
                  + (activeOnly ? QStringLiteral("WHERE Activo = 1 ") : QString()) + QStringLiteral("ORDER BY rowid"));
    while (q.next())
        list.push_back(Collector{q.value(0).toString(), q.value(1).toInt() != 0});
    return list;
}

void storeCollector(Database &dados, const Collector &collector)
{
    const QString nome = collector.nome.trimmed();
    if (nome.isEmpty())
        throw CountError(QStringLiteral("a collector needs a name"));
    // Upsert on Nome: an existing collector of exactly this name keeps its row and only Activo
    // changes; names differing only in letter case are not looked up here.
    dados.run(QStringLiteral("INSERT INTO TbColectores (Nome, Activo) VALUES (?, ?) "
                             "ON CONFLICT (Nome) DO UPDATE SET Activo = excluded.Activo"),
              {nome, collector.active ? 1 : 0});
}

namespace {

// Whether a collector other than EXCEPT is named NOME, in whatever letter case.
bool collectorNamed(Database &dados, const QString &nome, const QString &except = {})
{
    // Every collector is read and compared in Qt, where the case-insensitive match is made; EXCEPT
    // is compared exactly.
    for (const Collector &c : collectors(dados)) {
        if (c.nome != except && c.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

void addCollector(Database &dados, const QString &nome)
{
    const QString name = nome.trimmed();
    if (name.isEmpty())
        throw CountError(QStringLiteral("a collector needs a name"));
    if (collectorNamed(dados, name))
        throw CountError(QStringLiteral("a collector named %1 is already registered").arg(name));
    dados.run(QStringLiteral("INSERT INTO TbColectores (Nome, Activo) VALUES (?, 1)"), {name});
}

void renameCollector(Database &dados, const QString &nome, const QString &newName)
{
    const QString name = newName.trimmed();
    if (name.isEmpty())
        throw CountError(QStringLiteral("a collector needs a name"));
    // NOME is looked up exactly as given, untrimmed.
    if (!dados.value(QStringLiteral("SELECT 1 FROM TbColectores WHERE Nome = ?"), {nome}).isValid())
        throw CountError(QStringLiteral("%1 is not a registered collector").arg(nome));
    // NOME itself is excluded, so a change of letter case alone, such as "ana" to "Ana", is
    // allowed.
    if (collectorNamed(dados, name, nome))
        throw CountError(QStringLiteral("a collector named %1 is already registered").arg(name));
    // The same name after trimming leaves nothing to write.
    if (name == nome)
        return;
    dados.beginTransaction();
    try {
        // Both tables change together, so every update's collector stays a registered name.
        dados.run(QStringLiteral("UPDATE TbColectores SET Nome = ? WHERE Nome = ?"), {name, nome});
        dados.run(QStringLiteral("UPDATE TbColectorActualizacao SET Colector = ? WHERE Colector = ?"), {name, nome});
        dados.commit();
    } catch (...) {
        dados.rollback();
        throw;
    }
}

std::optional<QString> updateCollector(Database &dados, qint32 numero)
{
    const QVariant nome =
        dados.value(QStringLiteral("SELECT Colector FROM TbColectorActualizacao WHERE NActualizacao = ?"), {numero});
    if (!nome.isValid())
        return std::nullopt;
    return nome.toString();
}

void setUpdateCollector(Database &dados, qint32 numero, const QString &nome)
{
    // An empty name deletes the update's row; no registration check is needed.
    if (nome.isEmpty()) {
        dados.run(QStringLiteral("DELETE FROM TbColectorActualizacao WHERE NActualizacao = ?"), {numero});
        return;
    }
    if (!dados.value(QStringLiteral("SELECT 1 FROM TbColectores WHERE Nome = ?"), {nome}).isValid())
        throw CountError(QStringLiteral("%1 is not a registered collector").arg(nome));
    // Upsert on NActualizacao keeps one collector per update, the last one set.
    dados.run(QStringLiteral("INSERT INTO TbColectorActualizacao (NActualizacao, Colector) VALUES (?, ?) "
                             "ON CONFLICT (NActualizacao) DO UPDATE SET Colector = excluded.Colector"),
              {numero, nome});
}

OverShortLimits limits(Database &dados)
{
    // Only the first row is read; storeLimits keeps just one.
    QSqlQuery q = dados.run(QStringLiteral("SELECT euros, percentagem FROM TbLimitesSobras ORDER BY rowid LIMIT 1"));
    OverShortLimits l;
    if (q.next()) {
        // A NULL column leaves that limit unset; with no row both stay unset.
        if (!q.value(0).isNull())
            l.cents = q.value(0).toLongLong();
        if (!q.value(1).isNull())
            l.hundredthsOfPercent = q.value(1).toLongLong();
    }
    return l;
}

void storeLimits(Database &dados, const OverShortLimits &l)
{
    // Zero is accepted; only a set, negative limit is refused.
    if ((l.cents && *l.cents < 0) || (l.hundredthsOfPercent && *l.hundredthsOfPercent < 0))
        throw CountError(QStringLiteral("a limit cannot be negative"));
    dados.beginTransaction();
    try {
        // Deleting then inserting inside the transaction replaces the single row; an unset limit
        // is stored as NULL.
        dados.run(QStringLiteral("DELETE FROM TbLimitesSobras"));
        dados.run(QStringLiteral("INSERT INTO TbLimitesSobras (euros, percentagem) VALUES (?, ?)"),
                  {l.cents ? QVariant(*l.cents) : QVariant(),
                   l.hundredthsOfPercent ? QVariant(*l.hundredthsOfPercent) : QVariant()});
        dados.commit();
    } catch (...) {
        dados.rollback();
        throw;
    }
}

} // namespace brisvana::cash_counts
