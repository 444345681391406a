/*
 * Validates, lists, stores and deletes clients' contract terms in TbCondicoes, where each row is
 * keyed by client name, locality and the ISO text of the day it takes effect. fault checks one set
 * of terms and returns its first problem. store runs fault on every entry and rejects repeated
 * keys before it touches the database. It then replaces each key's row by a delete and an insert
 * inside one transaction, rolled back on any failure. all reads the rows back, turning stored
 * integers into Money and a NULL percentage into no percentage.
 */
#include "store/contract_terms.h"

#include "store/database.h"

#include <QSet>
#include <QSqlQuery>

namespace brisvana::contract_terms {

namespace {

// A key's text never bound as NULL: an empty locality is an empty text.
QString nonNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

// The checks run in a fixed order and only the first failure is reported: terms with an empty name
// and an invalid day get only the name message. The name is trimmed first, so "  " counts as
// empty.
QString fault(const ContractTerms &terms)
{
    if (terms.nome.trimmed().isEmpty())
        return QStringLiteral("the client must be given");
    if (!terms.from.isValid())
        return QStringLiteral("the day the terms take effect must be given");
    // Hundredths of a percent, so 0 to 10000 is 0 to 100 %; 2350 is 23.5 %.
    if (terms.taxHundredths < 0 || terms.taxHundredths > 10000)
        return QStringLiteral("the tax must be from 0 to 100 %");
    if (terms.fee.cents() < 0)
        return QStringLiteral("the fee must not be negative");
    if (terms.minimum.cents() < 0)
        return QStringLiteral("the minimum must not be negative");
    // An absent percentage always passes; only a given one is range-checked.
    if (terms.percentage && (*terms.percentage < 0 || *terms.percentage > 100))
        return QStringLiteral("the percentage must be from 0 to 100");
    return {};
}

std::vector<ContractTerms> all(Database &dados)
{
    std::vector<ContractTerms> list;
    QSqlQuery q = dados.run(QStringLiteral(
        "SELECT Nome, Localidade, Desde, Imposto, Taxa, Minimo, Percentagem FROM TbCondicoes ORDER BY Nome, Localidade, Desde"));
    while (q.next()) {
        ContractTerms t;
        t.nome = q.value(0).toString();
        t.localidade = q.value(1).toString();
        // Desde is kept as ISO text; a text that does not parse gives an invalid QDate here rather
        // than an error.
        t.from = QDate::fromString(q.value(2).toString(), Qt::ISODate);
        t.taxHundredths = q.value(3).toLongLong();
        t.fee = Money(q.value(4).toLongLong());
        t.minimum = Money(q.value(5).toLongLong());
        // A NULL column becomes no percentage, the case in which each device keeps its own.
        if (!q.value(6).isNull())
            t.percentage = q.value(6).toInt();
        list.push_back(t);
    }
    return list;
}

void store(Database &dados, const std::vector<ContractTerms> &terms, const QStringList &names)
{
    // Labels a message with NAMES[i] when given. Otherwise it uses a 1-based position, and only
    // when there is more than one entry: the second of three unnamed entries reads "terms 2: the
    // fee must not be negative".
    const auto named = [&](size_t i, const QString &text) {
        if (qsizetype(i) < names.size())
            return names[qsizetype(i)] + QStringLiteral(": ") + text;
        return terms.size() > 1 ? QStringLiteral("terms %1: %2").arg(i + 1).arg(text) : text;
    };
    // The key joins name, locality and ISO day with newlines. Two entries with the same key must
    // be refused, because the later one's delete would remove the row the earlier one just
    // inserted.
    QSet<QString> keys;
    for (size_t i = 0; i < terms.size(); ++i) {
        if (const QString wrong = fault(terms[i]); !wrong.isEmpty())
            throw TermsError(named(i, wrong));
        const QString key = terms[i].nome + QLatin1Char('\n') + terms[i].localidade + QLatin1Char('\n')
                            + terms[i].from.toString(Qt::ISODate);
        if (keys.contains(key))
            throw TermsError(
                named(i, QStringLiteral("the terms of %1 (%2) from %3 are given twice")
                             .arg(terms[i].nome, terms[i].localidade, terms[i].from.toString(Qt::ISODate))));
        keys.insert(key);
    }
    // Every entry is validated before the transaction starts, so one bad entry leaves the table
    // untouched.
    dados.beginTransaction();
    try {
        for (const ContractTerms &t : terms) {
            const QVariantList key{t.nome, nonNull(t.localidade), t.from.toString(Qt::ISODate)};
            // Deleting first makes each entry replace any stored row with the same key instead of
            // adding a second one.
            dados.run(QStringLiteral("DELETE FROM TbCondicoes WHERE Nome = ? AND Localidade = ? AND Desde = ?"), key);
            // An absent percentage is bound as a typed null Int so that the column stores NULL.
            dados.run(QStringLiteral("INSERT INTO TbCondicoes (Nome, Localidade, Desde, Imposto, Taxa, Minimo, "
                                     "Percentagem) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      key
                          + QVariantList{t.taxHundredths, t.fee.cents(), t.minimum.cents(),
                                         t.percentage ? QVariant(*t.percentage) : QVariant(QMetaType(QMetaType::Int))});
        }
        dados.commit();
    } catch (...) {
        dados.rollback();
        throw;
    }
}

// Deletes outside any transaction; a key with no row deletes nothing and raises no error.
void remove(Database &dados, const QString &nome, const QString &localidade, const QDate &from)
{
    dados.run(QStringLiteral("DELETE FROM TbCondicoes WHERE Nome = ? AND Localidade = ? AND Desde = ?"),
              {nome, nonNull(localidade), from.toString(Qt::ISODate)});
}

} // namespace brisvana::contract_terms
