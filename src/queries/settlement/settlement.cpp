#include "queries/settlement/settlement.h"

#include "platform/name_order.h"
#include "queries/revenue/daily_shares.h"
#include "queries/settlement/terms_arithmetic.h"
#include "store/collection_record.h"
#include "store/contract_terms.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <string>
#include <unordered_set>

namespace brisvana {

namespace {

// A device at a client and locality, its names as the revenue matches them:
// exactly, a missing one as an empty text.
QString deviceKey(const QString &nome, const QString &localidade, const QString &sn)
{
    return sn + QChar(0) + nome + QChar(0) + localidade;
}

QString clientKey(const QString &nome, const QString &localidade)
{
    return nome + QChar(0) + localidade;
}

// The description of every serial number, from its first device of the register.
QHash<QString, QString> descriptions(const QString &folder)
{
    Database definicoes(DatabaseFile::Definicoes, folder);
    QHash<QString, QString> found;
    QSqlQuery q = definicoes.run(QStringLiteral("SELECT sn, descricao FROM Tbdef ORDER BY rowid"));
    while (q.next()) {
        const QString sn = q.value(0).toString();
        if (!found.contains(sn))
            found.insert(sn, q.value(1).toString());
    }
    return found;
}

} // namespace

QString SettlementDevice::percentageText() const
{
    QStringList texts;
    for (int p : percentages)
        texts << QString::number(p);
    return texts.join(QStringLiteral(" / "));
}

QString SettlementDevice::readingTimesText() const
{
    return readingTimes.join(QStringLiteral(", "));
}

std::vector<SettlementClient> clientsWithTakings(const QString &folder)
{
    // Years of days hold few clients: a step along the index of clients
    // (name, locality, day) a client, rather than a pass over every day.
    // Each step seeks on both columns (a range on the pair would seek on the
    // name alone and walk through all the days of its client). A missing
    // locality sorts first and is taken as an empty one.
    Database db(DatabaseFile::Dados, folder);
    QSqlQuery nextName = db.prepare(
        QStringLiteral("SELECT Cliente_Nome FROM TbDiario WHERE Cliente_Nome > ? ORDER BY Cliente_Nome LIMIT 1"));
    QSqlQuery firstLocality = db.prepare(QStringLiteral(
        "SELECT Cliente_localidade FROM TbDiario WHERE Cliente_Nome = ? ORDER BY Cliente_localidade LIMIT 1"));
    QSqlQuery nextLocality =
        db.prepare(QStringLiteral("SELECT Cliente_localidade FROM TbDiario WHERE Cliente_Nome = ? "
                                  "AND Cliente_localidade > ? ORDER BY Cliente_localidade LIMIT 1"));
    const auto nonNull = [](const QVariant &value) {
        const QString text = value.toString();
        return text.isNull() ? QStringLiteral("") : text;
    };
    std::vector<SettlementClient> clients;
    QString name = QStringLiteral(""); // names come after it: an empty name is no client
    for (;;) {
        db.execute(nextName, {name});
        if (!nextName.next())
            break;
        name = nextName.value(0).toString();
        db.execute(firstLocality, {name});
        firstLocality.next();
        QString locality = nonNull(firstLocality.value(0));
        for (;;) {
            clients.push_back({name, locality});
            db.execute(nextLocality, {name, locality});
            if (!nextLocality.next())
                break;
            locality = nextLocality.value(0).toString();
        }
    }
    // The index orders by code point; the lists show names as people read them.
    const NameOrder order;
    std::sort(clients.begin(), clients.end(), [&order](const SettlementClient &a, const SettlementClient &b) {
        return order.clientBefore(a.nome, a.localidade, b.nome, b.localidade);
    });
    return clients;
}

std::vector<SettlementStatement> runSettlement(const QString &folder, const QDate &first, const QDate &last,
                                               const SettlementSelection &selection)
{
    const QHash<QString, QString> described = descriptions(folder);

    Database db(DatabaseFile::Dados, folder);
    db.beginTransaction();
    // The days the revenue between dates adds up for the same period, of
    // the one client when one is chosen.
    const daily_shares::Days days = daily_shares::between(first, last);
    QString where = days.condition;
    QVariantList values = days.values;
    if (!selection.allClients) {
        where += QStringLiteral(" AND Cliente_Nome = ? AND coalesce(Cliente_localidade, '') = ?");
        values << selection.nome << selection.localidade;
    }

    // The clients' contract terms, each client's by the day they take effect.
    QHash<QString, std::vector<ContractTerms>> termsOf;
    for (const ContractTerms &t : contract_terms::all(db))
        termsOf[clientKey(t.nome, t.localidade)].push_back(t);

    // One pass over the period's days: each device's income as the revenue
    // adds it, and beside it its takings, its days and its percentages (each
    // once, in the order of the day that first used it); at a client with
    // terms, its days too, for the terms' arithmetic.
    struct DeviceDays {
        qint64 takings = 0;
        std::unordered_set<std::string> days;
        QList<int> percentages;
        bool underTerms = false;
        std::vector<terms_arithmetic::Day> termsDays;
    };
    const auto textOf = [](std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); };
    std::vector<DeviceDays> perDevice;
    std::vector<RevenueRow> incomes = daily_shares::revenuePerDevice(
        db,
        QStringLiteral("SELECT Cliente_Nome, Cliente_localidade, sn, %1, Valor, percentagem, data, Cliente_Nome, "
                       "Cliente_localidade FROM TbDiario WHERE %2 ORDER BY rowid")
            .arg(daily_shares::shareExpression(), where),
        values, [&](size_t device, const daily_shares::DayRow &day) {
            if (device >= perDevice.size()) {
                perDevice.resize(device + 1);
                perDevice[device].underTerms = termsOf.contains(clientKey(textOf(day.text(3)), textOf(day.text(4))));
            }
            DeviceDays &d = perDevice[device];
            d.takings += day.integer(0);
            const int percentage = int(day.integer(1));
            if (!d.percentages.contains(percentage))
                d.percentages << percentage;
            d.days.emplace(day.text(2));
            if (d.underTerms)
                d.termsDays.push_back(
                    {QDate::fromString(textOf(day.text(2)), Qt::ISODate), day.integer(0), percentage});
        });
    // The devices' days by device, before the rows are put in the revenue's order.
    QHash<QString, DeviceDays> byDevice;
    for (size_t i = 0; i < incomes.size(); ++i)
        byDevice.insert(deviceKey(incomes[i].nome, incomes[i].localidade, incomes[i].sn), std::move(perDevice[i]));

    daily_shares::sortByClient(incomes);

    // Years of readings of a device: only those of the period's years are
    // looked up, their year read off the index on (sn, DataHora) (a reading
    // time is "DD-MM-YYYY às HH:MM"); the day itself is read as the store
    // reads it.
    QSqlQuery readings = db.prepare(QStringLiteral("SELECT DataHora FROM TbActualizacoes WHERE sn = ? "
                                                   "AND substr(DataHora, 7, 4) BETWEEN ? AND ? "
                                                   "AND coalesce(Nome, '') = coalesce(?, '') "
                                                   "AND coalesce(Cliente_localidade, '') = coalesce(?, '') "
                                                   "ORDER BY rowid"));
    const QString firstYear = QStringLiteral("%1").arg(first.year(), 4, 10, QLatin1Char('0'));
    const QString lastYear = QStringLiteral("%1").arg(last.year(), 4, 10, QLatin1Char('0'));
    std::vector<SettlementStatement> statements;
    qint32 subtotal = 0; // the open client's income, added as the revenue's subtotal is
    for (const RevenueRow &r : incomes) {
        if (statements.empty() || statements.back().nome != r.nome || statements.back().localidade != r.localidade) {
            subtotal = 0;
            SettlementStatement next;
            next.nome = r.nome;
            next.localidade = r.localidade;
            statements.push_back(next);
        }
        SettlementStatement &client = statements.back();
        const DeviceDays &d = byDevice[deviceKey(r.nome, r.localidade, r.sn)];
        SettlementDevice device;
        device.sn = r.sn;
        device.descricao = described.value(r.sn);
        device.takings = d.takings;
        device.percentages = d.percentages;
        device.income = r.total;
        device.clientPart = d.takings - r.total;
        device.days = int(d.days.size());
        // A reading time whose day cannot be read is no reading of the period.
        db.execute(readings, {r.sn, firstYear, lastYear, r.nome, r.localidade});
        while (readings.next()) {
            const QString time = readings.value(0).toString();
            const QDate day = readingDayOf(time);
            if (day.isValid() && day >= first && day <= last)
                device.readingTimes << time;
        }
        client.devices.push_back(device);
        client.takings += device.takings;
        subtotal = daily_shares::addToSubtotal(subtotal, r);
        client.income = subtotal;
        client.clientPart = client.takings - client.income;
    }

    // The clients with contract terms, settled as the terms say.
    for (SettlementStatement &client : statements) {
        const auto terms = termsOf.constFind(clientKey(client.nome, client.localidade));
        if (terms == termsOf.cend())
            continue;
        std::vector<std::vector<terms_arithmetic::Day>> days;
        for (const SettlementDevice &device : client.devices)
            days.push_back(byDevice[deviceKey(client.nome, client.localidade, device.sn)].termsDays);
        const terms_arithmetic::ClientFigures figures = terms_arithmetic::settle(days, *terms, first, last);
        for (size_t i = 0; i < client.devices.size(); ++i) {
            SettlementDevice &device = client.devices[i];
            device.income = figures.devices[i].income;
            device.percentages = figures.devices[i].percentages;
            device.clientPart = device.takings - device.income;
        }
        client.income = figures.income;
        client.tax = figures.tax;
        client.fee = figures.fee;
        client.minimumAdjustment = figures.minimumAdjustment;
        client.clientPart = figures.clientPart();
    }

    // The table of the printed statement.
    db.run(QStringLiteral("DELETE FROM TbAcertoContas"));
    QList<QVariantList> rows;
    for (const SettlementStatement &client : statements) {
        for (const SettlementDevice &device : client.devices)
            rows.append({client.nome, client.localidade, device.sn, device.descricao, device.days,
                         device.readingTimesText(), device.takings, device.percentageText(), device.income,
                         device.clientPart, first.toString(Qt::ISODate), last.toString(Qt::ISODate)});
        // The contract terms' lines where they are not zero, without a
        // serial number, after the client's devices: the tax off
        // the client's part, the fees and the raise to the minimum moved from
        // it to the operator's income, so that the page's sums are the
        // client's takings, the operator's side and the client's part.
        const std::pair<const char *, std::pair<qint64, qint64>> termsLines[] = {
            {QT_TRANSLATE_NOOP("SettlementTable", "Imposto"), {0, -client.tax}},
            {QT_TRANSLATE_NOOP("SettlementTable", "Taxa por aparelho"), {client.fee, -client.fee}},
            {QT_TRANSLATE_NOOP("SettlementTable", "Ajuste ao mínimo garantido"),
             {client.minimumAdjustment, -client.minimumAdjustment}}};
        for (const auto &[label, amounts] : termsLines) {
            if (amounts.second != 0)
                rows.append({client.nome, client.localidade, QVariant(QMetaType(QMetaType::QString)),
                             QCoreApplication::translate("SettlementTable", label), 0, QString(), 0, QString(),
                             amounts.first, amounts.second, first.toString(Qt::ISODate), last.toString(Qt::ISODate)});
        }
    }
    db.insertRows(QStringLiteral("TbAcertoContas"),
                  QStringLiteral("Nome Localidade sn descricao Ndias Leituras apuro percentagem receita "
                                 "parte_cliente data_inicial data_final")
                      .split(QLatin1Char(' ')),
                  rows);
    db.commit();
    return statements;
}

} // namespace brisvana
