#pragma once

#include "base/failure.h"
#include "store/money.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace brisvana {

class Database;

// The contract terms of a client (a name in one locality), kept in a table
// of our own in Dados.mdb (TbCondicoes), each from the day it takes effect.
// The terms in force on a day are those with the latest such day not after
// it; a client without terms is settled as the revenue reckons its income.
struct ContractTerms {
    QString nome;
    QString localidade;
    QDate from;                    // the day it takes effect
    qint64 taxHundredths = 0;      // the tax taken off the takings, in hundredths of a percent
    Money fee;                     // a month, for each device with takings in that month
    Money minimum;                 // of the operator's side, a month
    std::optional<int> percentage; // the operator's percentage; none keeps each device's own
    bool operator==(const ContractTerms &) const = default;
};

// Terms that cannot be stored, or a file of them with a bad row: told by
// its text, in English, as a count that cannot be stored is (of that kind),
// a type of its own so that a caller catches what it can answer.
class TermsError : public Failure {
public:
    explicit TermsError(QString text)
        : Failure(FailureKind::CountRefused, QString(), std::move(text))
    {
    }
};

namespace contract_terms {

// What is wrong with TERMS (an empty name, a tax or percentage outside 0
// to 100, a negative amount...), in English; empty when nothing is.
QString fault(const ContractTerms &terms);

// Every client's terms, by client name and locality as the store orders
// them (code points), then by the day they take effect. Throws DatabaseError.
std::vector<ContractTerms> all(Database &dados);

// Stores TERMS in one transaction, each replacing the terms of its client
// from the same day. Nothing is stored when any cannot be: throws
// TermsError (naming it by its entry of NAMES, "line 3" of a file, when
// given) or DatabaseError.
void store(Database &dados, const std::vector<ContractTerms> &terms, const QStringList &names = {});

// Forgets the terms of client NOME, LOCALIDADE from day FROM.
void remove(Database &dados, const QString &nome, const QString &localidade, const QDate &from);

} // namespace contract_terms
} // namespace brisvana
