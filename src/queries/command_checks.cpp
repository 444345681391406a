/*
 * Checks the choices of the command-line reports, throwing ChoiceError for a day badly written or
 * out of order and UnknownChoice for a name the working folder lacks. known is the lookup the name
 * checks share: it asks Tbdef in Definicoes first and then TbDiario in Dados. printed makes the
 * paged report of a template.
 */
#include "queries/command_checks.h"

#include "reports/report_document.h"
#include "store/database.h"
#include "store/stored_day.h"

#include <QRegularExpression>

namespace brisvana::command_checks {

QDate dayOf(const QString &name, const QString &text)
{
    // The year takes any count of digits, so that a five-digit year gets the range message at the
    // year check and not the format message.
    static const QRegularExpression written(QStringLiteral("^([0-9]+)-([0-9]{2})-([0-9]{2})$"));
    const QRegularExpressionMatch match = written.match(text);
    if (!match.hasMatch())
        throw ChoiceError(QStringLiteral("--%1 must be a day written YYYY-MM-DD").arg(name));
    const QString year = match.captured(1);
    // A year of 0000 is refused here, since QDate has no year 0.
    if (year.size() != 4 || year == QLatin1String("0000"))
        throw ChoiceError(
            QStringLiteral("--%1 must be a day from %2 to %3")
                .arg(name, firstStoredDay().toString(Qt::ISODate), lastStoredDay().toString(Qt::ISODate)));
    // QDate checks the month and day, so a 30th of February gives an invalid date.
    const QDate day(year.toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!day.isValid())
        throw ChoiceError(QStringLiteral("--%1 must be a day written YYYY-MM-DD").arg(name));
    return day;
}

void requirePeriod(const ReportChoices &c)
{
    // A default QDate is invalid, which stands for an option not given.
    if (!c.from.isValid() || !c.to.isValid())
        throw ChoiceError(QStringLiteral("%1 needs --from and --to (YYYY-MM-DD)").arg(c.command));
    if (c.from > c.to)
        throw ChoiceError(QStringLiteral("--from must not be after --to"));
}

bool known(const ReportChoices &c, const QString &condition, const QVariantList &values)
{
    {
        // The inner scope closes Definicoes before Dados is opened, so one database is open at a
        // time.
        Database definicoes(DatabaseFile::Definicoes, c.folder);
        // The values are bound to the ? marks; LIMIT 1 and next() turn the query into a yes-or-no
        // test.
        if (definicoes.run(QStringLiteral("SELECT 1 FROM Tbdef WHERE %1 LIMIT 1").arg(condition), values).next())
            return true;
    }
    Database dados(DatabaseFile::Dados, c.folder);
    return dados.run(QStringLiteral("SELECT 1 FROM TbDiario WHERE %1 LIMIT 1").arg(condition), values).next();
}

void requireClientName(const ReportChoices &c, const QString &nome)
{
    if (!known(c, QStringLiteral("Cliente_Nome = ?"), {nome}))
        throw UnknownChoice(QStringLiteral("there is no client \"%1\"").arg(nome));
}

void requireClient(const ReportChoices &c, const QString &nome, const QString &localidade)
{
    // Checked alone first, so an unknown name gets its own message rather than the not-in-town
    // one.
    requireClientName(c, nome);
    if (!known(c, QStringLiteral("Cliente_Nome = ? AND Cliente_localidade = ?"), {nome, localidade}))
        throw UnknownChoice(QStringLiteral("the client \"%1\" is not in \"%2\"").arg(nome, localidade));
}

void requireLocality(const ReportChoices &c, const QString &localidade)
{
    if (!known(c, QStringLiteral("Cliente_localidade = ?"), {localidade}))
        throw UnknownChoice(QStringLiteral("there is no town \"%1\"").arg(localidade));
}

void requireDevice(const ReportChoices &c, const QString &sn)
{
    if (!known(c, QStringLiteral("sn = ?"), {sn}))
        throw UnknownChoice(QStringLiteral("there is no device %1").arg(sn));
}

std::shared_ptr<const PagedDocument> printed(const ReportChoices &c, const QString &templateName)
{
    return makeReport(c.folder, templateName, c.idioma);
}

} // namespace brisvana::command_checks
