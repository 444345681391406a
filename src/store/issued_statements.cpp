/*
 * Keeps issued statements per client name and locality: a numbered header row in
 * TbAcertosEmitidos, ordered text lines in TbAcertosEmitidosLinhas, and payments against a number
 * in TbAcertosPagamentos. Writers check their input first and then do all their work in one
 * transaction, rolled back and rethrown on any exception. Readers return headers in period order,
 * and balance walks that order to carry what each earlier statement left unpaid into the next.
 */
#include "store/issued_statements.h"

#include "store/database.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSqlQuery>

#include <limits>

namespace brisvana::issued_statements {

namespace {

// Days are stored as ISO text, so the overlap query's text comparisons order them the same way as
// the dates themselves.
QString dayText(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// headerOf reads these columns by position and the INSERT in issue binds its values in this same
// order, so all three must change together.
constexpr const char *kColumns =
    "numero, Nome, Localidade, data_inicial, data_final, apuro, receita, parte_cliente, Utilizador, Emitido";

// Fills only the header; lines stay empty. Text that is not an ISO day becomes an invalid QDate.
IssuedStatement headerOf(const QSqlQuery &q)
{
    IssuedStatement s;
    s.numero = q.value(0).toInt();
    s.nome = q.value(1).toString();
    s.localidade = q.value(2).toString();
    s.first = QDate::fromString(q.value(3).toString(), Qt::ISODate);
    s.last = QDate::fromString(q.value(4).toString(), Qt::ISODate);
    s.takings = q.value(5).toLongLong();
    s.income = q.value(6).toLongLong();
    s.clientPart = q.value(7).toLongLong();
    s.user = q.value(8).toString();
    s.issued = q.value(9).toString();
    return s;
}

// CONDITION is a WHERE fragment whose ? marks are bound from VALUES. Rows come earliest period
// first, with numero breaking ties, and balance depends on that order.
std::vector<IssuedStatement> headers(Database &dados, const QString &condition, const QVariantList &values)
{
    std::vector<IssuedStatement> list;
    QSqlQuery q = dados.run(QStringLiteral("SELECT %1 FROM TbAcertosEmitidos WHERE %2 ORDER BY data_inicial, numero")
                                .arg(QLatin1String(kColumns), condition),
                            values);
    while (q.next())
        list.push_back(headerOf(q));
    return list;
}

// Amounts are qint64 cents but must fit a 32-bit column: 3000000000 cents is refused.
bool fitsColumn(qint64 cents)
{
    return cents >= std::numeric_limits<qint32>::min() && cents <= std::numeric_limits<qint32>::max();
}

} // namespace

QString whenText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

qint32 issue(Database &dados, const IssuedStatement &statement)
{
    // A one-day period has first equal to last and passes; a reversed period is refused.
    if (!statement.first.isValid() || !statement.last.isValid() || statement.first > statement.last)
        throw StatementRefused(
            QCoreApplication::translate("IssuedStatements", "O período do acerto não tem nenhum dia."));
    if (!fitsColumn(statement.takings) || !fitsColumn(statement.income) || !fitsColumn(statement.clientPart))
        throw StatementRefused(QCoreApplication::translate(
            "IssuedStatements", "Os valores do acerto são grandes demais para serem guardados."));
    dados.beginTransaction();
    try {
        // Two workstations issuing at once: one after the other, so that
        // each sees the other's statement and takes the next number.
        dados.holdUntilCommit(QStringLiteral("acertos emitidos"));
        // Two periods overlap when each starts no later than the other ends. An existing period of
        // days 10 to 20 against a new one of 15 to 25: 10 <= 25 and 20 >= 15, so the new one is
        // refused.
        const std::vector<IssuedStatement> overlapping =
            headers(dados, QStringLiteral("Nome = ? AND Localidade = ? AND data_inicial <= ? AND data_final >= ?"),
                    {statement.nome, statement.localidade, dayText(statement.last), dayText(statement.first)});
        if (!overlapping.empty()) {
            // Only the earliest overlapping statement is named in the message and carried by the
            // exception.
            const IssuedStatement &other = overlapping.front();
            const QLocale locale;
            throw StatementRefused(
                QCoreApplication::translate(
                    "IssuedStatements",
                    "O período sobrepõe-se ao do acerto n.º %1 deste cliente, de %2 a %3, já emitido.")
                    .arg(other.numero)
                    .arg(locale.toString(other.first, QLocale::ShortFormat),
                         locale.toString(other.last, QLocale::ShortFormat)),
                other);
        }
        // One past the highest number stored, so 1 on an empty table.
        const qint32 numero =
            dados.value(QStringLiteral("SELECT coalesce(max(numero), 0) + 1 FROM TbAcertosEmitidos")).toInt();
        dados.run(QStringLiteral("INSERT INTO TbAcertosEmitidos (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(QLatin1String(kColumns)),
                  {numero, statement.nome, statement.localidade, dayText(statement.first), dayText(statement.last),
                   statement.takings, statement.income, statement.clientPart, statement.user, statement.issued});
        QList<QVariantList> rows;
        // ordem counts from 1 in the order of statement.lines, and statement() reads lines back in
        // that order.
        qint32 ordem = 0;
        for (const IssuedStatementLine &line : statement.lines)
            rows.append({numero, line.part, ++ordem, line.content});
        dados.insertRows(
            QStringLiteral("TbAcertosEmitidosLinhas"),
            {QStringLiteral("numero"), QStringLiteral("parte"), QStringLiteral("ordem"), QStringLiteral("conteudo")},
            rows);
        dados.commit();
        return numero;
    } catch (...) {
        dados.rollback();
        throw;
    }
}

// Returns nullopt for an unknown number.
std::optional<IssuedStatement> statement(Database &dados, qint32 numero)
{
    std::vector<IssuedStatement> found = headers(dados, QStringLiteral("numero = ?"), {numero});
    if (found.empty())
        return std::nullopt;
    IssuedStatement s = std::move(found.front());
    QSqlQuery q =
        dados.run(QStringLiteral("SELECT parte, conteudo FROM TbAcertosEmitidosLinhas WHERE numero = ? ORDER BY ordem"),
                  {numero});
    while (q.next())
        s.lines.push_back({q.value(0).toString(), q.value(1).toString()});
    return s;
}

std::vector<IssuedStatement> statementsOf(Database &dados, const QString &nome, const QString &localidade)
{
    return headers(dados, QStringLiteral("Nome = ? AND Localidade = ?"), {nome, localidade});
}

void recordPayment(Database &dados, const StatementPayment &payment)
{
    if (!payment.day.isValid())
        throw StatementRefused(QCoreApplication::translate("IssuedStatements", "O dia do pagamento não é um dia."));
    // A zero payment is refused. A negative amount within range, such as -500 cents, is accepted.
    if (payment.cents == 0 || !fitsColumn(payment.cents))
        throw StatementRefused(QCoreApplication::translate(
            "IssuedStatements", "O valor do pagamento tem de ser diferente de 0 e caber num valor guardado."));
    dados.beginTransaction();
    try {
        // Checked inside the transaction, so this refusal also goes through the rollback below.
        if (!dados.value(QStringLiteral("SELECT 1 FROM TbAcertosEmitidos WHERE numero = ?"), {payment.numero})
                 .isValid())
            throw StatementRefused(
                QCoreApplication::translate("IssuedStatements", "Não há nenhum acerto emitido com o número %1.")
                    .arg(payment.numero));
        dados.run(QStringLiteral("INSERT INTO TbAcertosPagamentos (numero, data, valor, Utilizador, Registado) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {payment.numero, dayText(payment.day), payment.cents, payment.user, payment.entered});
        dados.commit();
    } catch (...) {
        dados.rollback();
        throw;
    }
}

std::vector<StatementPayment> payments(Database &dados, qint32 numero)
{
    std::vector<StatementPayment> list;
    // Payments of one day keep the order in which they were inserted.
    QSqlQuery q = dados.run(QStringLiteral("SELECT data, valor, Utilizador, Registado FROM TbAcertosPagamentos "
                                           "WHERE numero = ? ORDER BY data, rowid"),
                            {numero});
    while (q.next())
        list.push_back({numero, QDate::fromString(q.value(0).toString(), Qt::ISODate), q.value(1).toLongLong(),
                        q.value(2).toString(), q.value(3).toString()});
    return list;
}

StatementBalance balance(Database &dados, qint32 numero)
{
    const std::optional<IssuedStatement> wanted = statement(dados, numero);
    if (!wanted)
        throw StatementRefused(
            QCoreApplication::translate("IssuedStatements", "Não há nenhum acerto emitido com o número %1.")
                .arg(numero));
    // The client's statements do not overlap: by period, each carries what
    // the one before it leaves.
    StatementBalance b;
    // For statements A (client part 1000, paid 600) and then B (part 500, paid 0), B gets carried
    // 400, left 900 and previous set to A's number.
    qint64 left = 0;
    for (const IssuedStatement &s : statementsOf(dados, wanted->nome, wanted->localidade)) {
        qint64 paid = 0;
        for (const StatementPayment &p : payments(dados, s.numero))
            paid += p.cents;
        if (s.numero == numero) {
            b.carried = left;
            b.clientPart = s.clientPart;
            b.paid = paid;
            b.left = left + s.clientPart - paid;
            return b;
        }
        // When the wanted statement is the client's first, previous keeps its default.
        b.previous = s.numero;
        left += s.clientPart - paid;
    }
    return b;
}

} // namespace brisvana::issued_statements
