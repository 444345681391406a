#pragma once

#include "base/failure.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace brisvana {

class Database;

// The settlement statements issued to the clients, kept in tables of our
// own in Dados.mdb: each under its number, with its client (a name in one
// locality), its period and its lines as they were shown and printed,
// written once and never changed; and the payments made against each.
//
// The balance of a client is the café's part that the operator still owes
// the café: a statement's balance is the balance its client's previous
// issued statement (the one of the period before it) leaves, plus the
// client's part of this statement, less the payments made against it. A
// negative balance is what the café owes the operator.

// A line of an issued statement: the part of the statement it belongs to
// and its content, both as the query that issued it wrote them.
struct IssuedStatementLine {
    QString part;
    QString content;
    bool operator==(const IssuedStatementLine &) const = default;
};

struct IssuedStatement {
    qint32 numero = 0;
    QString nome;
    QString localidade;
    QDate first;
    QDate last;
    qint64 takings = 0;    // cents
    qint64 income = 0;     // the operator's part
    qint64 clientPart = 0; // the café's part, which the balance adds
    QString user;
    QString issued; // yyyy-MM-dd HH:mm:ss
    std::vector<IssuedStatementLine> lines;
};

// A payment against statement NUMERO: the operator paid the café AMOUNT
// cents on DAY (a payment the café makes to the operator is negative).
struct StatementPayment {
    qint32 numero = 0;
    QDate day;
    qint64 cents = 0;
    QString user;
    QString entered; // yyyy-MM-dd HH:mm:ss
};

// What a statement carries from its client's previous one, what was paid
// against it and what it leaves, in cents.
struct StatementBalance {
    std::optional<qint32> previous; // the previous statement's number
    qint64 carried = 0;
    qint64 clientPart = 0;
    qint64 paid = 0;
    qint64 left = 0;
};

// A statement or a payment that cannot be stored: told by its text, in the
// run's language, as a refused count is. For a period that overlaps an
// issued statement of the same client, OVERLAPPING is that statement
// (without its lines).
class StatementRefused : public Failure {
public:
    explicit StatementRefused(QString text, std::optional<IssuedStatement> overlapping = std::nullopt)
        : Failure(FailureKind::CountRefused, QString(), std::move(text))
        , m_overlapping(std::move(overlapping))
    {
    }
    const std::optional<IssuedStatement> &overlapping() const { return m_overlapping; }

private:
    std::optional<IssuedStatement> m_overlapping;
};

namespace issued_statements {

// Stores STATEMENT under the next number (its own numero is ignored), with
// its lines in order, as issued by its user at its time, in one
// transaction, and returns the number. Throws StatementRefused, storing
// nothing, when its period is empty or overlaps the period of a statement
// issued to the same client (naming that statement), or DatabaseError.
qint32 issue(Database &dados, const IssuedStatement &statement);

// Statement NUMERO with its lines; none when no statement has that number.
std::optional<IssuedStatement> statement(Database &dados, qint32 numero);

// The statements issued to the client NOME in LOCALIDADE, without their
// lines, by period.
std::vector<IssuedStatement> statementsOf(Database &dados, const QString &nome, const QString &localidade);

// Records PAYMENT, as entered by its user at its time. Throws
// StatementRefused for a statement that was never issued, a day that is no
// day, or an amount of 0 or beyond what a column holds.
void recordPayment(Database &dados, const StatementPayment &payment);

// The payments against statement NUMERO, by day, then in the order entered.
std::vector<StatementPayment> payments(Database &dados, qint32 numero);

// The balance of statement NUMERO as its payments stand now. Throws
// StatementRefused when no statement has that number.
StatementBalance balance(Database &dados, qint32 numero);

// The stamp of WHEN as the tables keep it.
QString whenText(const QDateTime &when);

} // namespace issued_statements
} // namespace brisvana
