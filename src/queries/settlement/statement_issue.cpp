/*
 * Builds, keeps and reads back issued settlement statements. issue runs the settlement for one
 * client and turns three things into lines tagged by part, each a compact JSON text: the grid,
 * every row of TbAcertoContas, and a check page of device counters and daily takings with the cash
 * counted. It then hands the lines to issued_statements. load fetches a kept statement with its
 * balance and payments. issuedTable rebuilds the grid from the lines and adds the balance and the
 * check page, and restorePrinted refills TbAcertoContas from the kept printed lines. appendTable
 * and tableOf mirror each other over the same JSON keys, so a change to one must be made in the
 * other.
 */
#include "queries/settlement/statement_issue.h"

#include "queries/revenue/daily_shares.h"
#include "queries/settlement/settlement_table.h"
#include "store/collection_record.h"
#include "store/database.h"
#include "store/money.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace brisvana::statement_issue {

namespace {

// The parts of an issued statement, as its lines name them.
const QString kGrid = QStringLiteral("grelha");
const QString kPrinted = QStringLiteral("impressao");
const QString kCheck = QStringLiteral("pagina2");
// Suffixes on a part's name tag its title and column lines, e.g. kGrid with kTitleOf gives
// "grelha:titulo", while row lines carry the bare part.
const QString kColumnsOf = QStringLiteral(":colunas");
const QString kTitleOf = QStringLiteral(":titulo");

QString translated(const char *text)
{
    return QCoreApplication::translate("StatementIssue", text);
}

ResultCell money(qint64 cents)
{
    return ResultCell::money(cents, euroText(cents));
}

ResultCell day(const QDate &d)
{
    return ResultCell::date(d, QLocale().toString(d, QLocale::ShortFormat));
}

// Anything not an array is written as an object; a value of another kind writes as an empty
// object.
QString compact(const QJsonValue &value)
{
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// Text that is not valid JSON gives a null document, whose array and object are empty, so such a
// line reads back as no columns or an empty row.
QJsonDocument parsed(const QString &content)
{
    return QJsonDocument::fromJson(content.toUtf8());
}

// A value as JSON keeps it: numbers as numbers, days and times as ISO text.
QJsonValue jsonOf(const QVariant &value)
{
    // JSON has no date type, so days and times go as ISO text, and the cell's type tells tableOf
    // to parse them back.
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return value.toDateTime().toString(Qt::ISODate);
    default: return QJsonValue::fromVariant(value);
    }
}

// A number read back from JSON: whole numbers as integers.
QVariant numberOf(const QJsonValue &value)
{
    // Non-numbers come back as their own variant.
    if (!value.isDouble())
        return value.toVariant();
    const double d = value.toDouble();
    const qint64 whole = qint64(d);
    // JSON keeps numbers as doubles: 1500.0 returns as integer 1500, so cents stay whole, while
    // 12.5 stays a double.
    return double(whole) == d ? QVariant(whole) : QVariant(d);
}

// TABLE as lines of PART: its title, its columns, then a line a row.
void appendTable(std::vector<IssuedStatementLine> &lines, const QString &part, const ResultTable &table)
{
    // Lines go as title, columns, then one line per row in order; tableOf rebuilds the rows in the
    // order the lines come.
    lines.push_back({part + kTitleOf, table.title});
    QJsonArray columns;
    for (const ResultColumn &c : table.columns)
        columns.append(QJsonArray{c.title, c.widthTwips, int(c.alignment)});
    lines.push_back({part + kColumnsOf, compact(columns)});
    for (const ResultRow &row : table.rows) {
        QJsonArray cells;
        for (const ResultCell &c : row.cells) {
            // Keys are kept short; the optional ones appear only when set, and tableOf reads their
            // absence back as 0 decimals, not bold, and kNoBackground.
            QJsonObject cell{{"t", c.text}, {"y", int(c.type)}};
            if (c.value.isValid())
                cell.insert(QStringLiteral("v"), jsonOf(c.value));
            if (c.decimals)
                cell.insert(QStringLiteral("d"), c.decimals);
            if (c.bold)
                cell.insert(QStringLiteral("b"), true);
            if (c.background != kNoBackground)
                cell.insert(QStringLiteral("g"), qint64(c.background));
            cells.append(cell);
        }
        // Row kind and cell type are stored as integers, so reordering those enums would misread
        // statements already kept.
        lines.push_back({part, compact(QJsonObject{{"k", int(row.kind)}, {"c", cells}})});
    }
}

// The table PART of LINES holds, as it was kept.
ResultTable tableOf(const std::vector<IssuedStatementLine> &lines, const QString &part)
{
    ResultTable table;
    for (const IssuedStatementLine &line : lines) {
        // Lines of other parts are skipped, so the grid and the check page can share one list.
        if (line.part == part + kTitleOf) {
            table.title = line.content;
        } else if (line.part == part + kColumnsOf) {
            for (const QJsonValue &c : parsed(line.content).array()) {
                const QJsonArray column = c.toArray();
                table.columns << ResultColumn{column.at(0).toString(), column.at(1).toInt(),
                                              Qt::Alignment(column.at(2).toInt())};
            }
        } else if (line.part == part) {
            const QJsonObject row = parsed(line.content).object();
            ResultRow r;
            r.kind = ResultRow::Kind(row.value(QStringLiteral("k")).toInt());
            for (const QJsonValue &v : row.value(QStringLiteral("c")).toArray()) {
                const QJsonObject cell = v.toObject();
                ResultCell c = ResultCell::plain(cell.value(QStringLiteral("t")).toString());
                c.type = CellType(cell.value(QStringLiteral("y")).toInt());
                const QJsonValue value = cell.value(QStringLiteral("v"));
                if (!value.isUndefined()) {
                    // Number cells always come back as doubles; other types go through numberOf,
                    // so money stays whole cents.
                    switch (c.type) {
                    case CellType::Date: c.value = QDate::fromString(value.toString(), Qt::ISODate); break;
                    case CellType::DateTime: c.value = QDateTime::fromString(value.toString(), Qt::ISODate); break;
                    case CellType::Number: c.value = value.toDouble(); break;
                    default: c.value = numberOf(value);
                    }
                }
                c.decimals = cell.value(QStringLiteral("d")).toInt();
                c.bold = cell.value(QStringLiteral("b")).toBool();
                // A cell without "g" gets kNoBackground.
                c.background = quint32(cell.value(QStringLiteral("g")).toInteger(kNoBackground));
                r.cells << c;
            }
            table.rows << r;
        }
    }
    return table;
}

// The rows of TbAcertoContas, every column, as lines of the printed part.
void appendPrinted(std::vector<IssuedStatementLine> &lines, Database &dados)
{
    // Every column the table has is kept, whatever they are; ordering by rowid keeps the rows in
    // insertion order.
    const QStringList columns = dados.columnsOf(QStringLiteral("TbAcertoContas"));
    QSqlQuery q = dados.run(QStringLiteral("SELECT %1 FROM TbAcertoContas ORDER BY rowid").arg(columns.join(", ")));
    while (q.next()) {
        QJsonObject row;
        for (int i = 0; i < columns.size(); ++i)
            row.insert(columns[i], jsonOf(q.value(i)));
        lines.push_back({kPrinted, compact(row)});
    }
}

} // namespace

CheckPage checkPage(Database &dados, const QDate &first, const QDate &last, const QString &nome,
                    const QString &localidade, const QStringList &sns)
{
    CheckPage page;
    // Each device's counter where it stood at the two ends of the period,
    // from its readings in time order.
    QStringList devices = sns;
    // Sorting lists the devices by serial number, and duplicates of one device are dropped.
    std::sort(devices.begin(), devices.end());
    devices.removeDuplicates();
    for (const QString &sn : devices) {
        DeviceCounters counters{sn, std::nullopt, std::nullopt};
        QDateTime startTime;
        QDateTime endTime;
        QSqlQuery q = dados.run(
            QStringLiteral("SELECT DataHora, Total_acumulado FROM TbActualizacoes WHERE sn = ? ORDER BY rowid"), {sn});
        while (q.next()) {
            // Readings whose time does not parse are skipped.
            const QDateTime time = readingTimeOf(q.value(0).toString());
            if (!time.isValid())
                continue;
            const qint64 counter = q.value(1).toLongLong();
            // Start is the latest reading before the first day, and end the latest on or before
            // the last day; with >= a later row at the same time wins. Readings on the day before
            // at 10:00 and 18:00 make start the 18:00 counter. With no such reading the value
            // stays empty, and checkTable shows "-".
            if (time.date() < first && (!startTime.isValid() || time >= startTime)) {
                startTime = time;
                counters.start = counter;
            }
            if (time.date() <= last && (!endTime.isValid() || time >= endTime)) {
                endTime = time;
                counters.end = counter;
            }
        }
        page.devices.push_back(counters);
    }

    // The client's takings of each day, as the statement adds them.
    std::map<QDate, DayTakings> days;
    // The period's condition and values come from daily_shares, and the client's name and locality
    // are appended in the order of the placeholders; a null locality compares as empty.
    const daily_shares::Days period = daily_shares::between(first, last);
    QSqlQuery q = dados.run(QStringLiteral("SELECT data, sum(Valor) FROM TbDiario WHERE %1 AND Cliente_Nome = ? "
                                           "AND coalesce(Cliente_localidade, '') = ? GROUP BY data")
                                .arg(period.condition),
                            period.values + QVariantList{nome, localidade});
    while (q.next()) {
        const QDate d = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        // The map keeps the days in date order for the page.
        days[d] = DayTakings{d, q.value(1).toLongLong(), std::nullopt};
    }
    // The cash counted at the café, on the day of the update's first reading there.
    QSqlQuery counts =
        dados.run(QStringLiteral("SELECT NActualizacao, Contado FROM TbContagens WHERE Nome = ? AND Localidade = ?"),
                  {nome, localidade});
    std::vector<std::pair<qint32, qint64>> counted;
    while (counts.next())
        counted.emplace_back(counts.value(0).toInt(), counts.value(1).toLongLong());
    // Each count is put on the earliest day of its update's readings at this client; an update
    // with no valid day, or one outside the period, is left out.
    for (const auto &[numero, cents] : counted) {
        QDate firstDay;
        QSqlQuery readings = dados.run(QStringLiteral("SELECT DataHora FROM TbActualizacoes WHERE NActualizacao = ? "
                                                      "AND Nome = ? AND coalesce(Cliente_localidade, '') = ?"),
                                       {numero, nome, localidade});
        while (readings.next()) {
            const QDate d = readingDayOf(readings.value(0).toString());
            if (d.isValid() && (!firstDay.isValid() || d < firstDay))
                firstDay = d;
        }
        if (!firstDay.isValid() || firstDay < first || firstDay > last)
            continue;
        // A counted day with no takings is added with 0, and counts on one day add up, e.g. 2000
        // and 3000 cents give 5000.
        DayTakings &d = days.try_emplace(firstDay, DayTakings{firstDay, 0, std::nullopt}).first->second;
        d.counted = d.counted.value_or(0) + cents;
    }
    for (const auto &[d, takings] : days)
        page.days.push_back(takings);
    return page;
}

ResultTable checkTable(const CheckPage &page, const QString &title)
{
    // Column indexes local to the check page, with Columns giving their count.
    enum Column { What, Start, End, Takings, Counted, Columns };
    ResultTable t;
    t.title = title;
    const std::pair<const char *, int> headings[Columns] = {
        {QT_TRANSLATE_NOOP("StatementIssue", "Aparelho / Dia"), 1600},
        {QT_TRANSLATE_NOOP("StatementIssue", "Contador no Início"), 1800},
        {QT_TRANSLATE_NOOP("StatementIssue", "Contador no Fim"), 1800},
        {QT_TRANSLATE_NOOP("StatementIssue", "Apuro do Dia"), 1500},
        {QT_TRANSLATE_NOOP("StatementIssue", "Dinheiro Contado"), 1700}};
    for (const auto &[heading, width] : headings)
        t.columns << ResultColumn{translated(heading), width, Qt::AlignHCenter};
    for (const DeviceCounters &d : page.devices) {
        ResultRow row;
        row.cells = QList<ResultCell>(Columns);
        row.cells[What] = ResultCell::plain(d.sn);
        // Counters are shown with the money formatter; a missing end shows "-".
        row.cells[Start] = d.start ? money(*d.start) : ResultCell::plain(QStringLiteral("-"));
        row.cells[End] = d.end ? money(*d.end) : ResultCell::plain(QStringLiteral("-"));
        t.rows << row;
    }
    qint64 takings = 0;
    qint64 counted = 0;
    // With no count on any day, the total's counted cell stays blank rather than showing zero.
    bool anyCount = false;
    for (const DayTakings &d : page.days) {
        ResultRow row;
        row.cells = QList<ResultCell>(Columns);
        row.cells[What] = day(d.day);
        row.cells[Takings] = money(d.takings);
        if (d.counted) {
            row.cells[Counted] = money(*d.counted);
            counted += *d.counted;
            anyCount = true;
        }
        takings += d.takings;
        t.rows << row;
    }
    ResultRow total;
    total.kind = ResultRow::Kind::Subtotal;
    total.cells = QList<ResultCell>(Columns);
    total.cells[What] = ResultCell::plain(QStringLiteral("Total"));
    total.cells[Takings] = money(takings);
    if (anyCount)
        total.cells[Counted] = money(counted);
    for (ResultCell &c : total.cells)
        c.withBold();
    t.rows << total;
    return t;
}

// Builds one check page for all the selection's clients, each row led by the client's name and
// locality.
ResultTable checkTables(const QString &folder, const QDate &first, const QDate &last,
                        const SettlementSelection &selection)
{
    const std::vector<SettlementStatement> statements = runSettlement(folder, first, last, selection);
    ResultTable all;
    all.title = settlement_table::title(first, last, selection);
    Database dados(DatabaseFile::Dados, folder);
    for (const SettlementStatement &s : statements) {
        QStringList sns;
        for (const SettlementDevice &d : s.devices)
            sns << d.sn;
        const ResultTable page = checkTable(checkPage(dados, first, last, s.nome, s.localidade, sns), QString());
        // The headings are taken from the first client's page; with no clients they are built from
        // an empty page below, so the grid always has columns.
        if (all.columns.isEmpty())
            all.columns =
                QList<ResultColumn>{
                    ResultColumn{QCoreApplication::translate("StatementIssue", "Cliente"), 2400, Qt::AlignHCenter},
                    ResultColumn{QCoreApplication::translate("StatementIssue", "Localidade"), 1600, Qt::AlignHCenter}}
                + page.columns;
        // The row is copied, so prepending the two cells leaves the page as it was.
        for (ResultRow row : page.rows) {
            row.cells.prepend(ResultCell::plain(s.localidade));
            row.cells.prepend(ResultCell::plain(s.nome));
            all.rows << row;
        }
    }
    if (all.columns.isEmpty())
        all.columns =
            QList<ResultColumn>{
                ResultColumn{QCoreApplication::translate("StatementIssue", "Cliente"), 2400, Qt::AlignHCenter},
                ResultColumn{QCoreApplication::translate("StatementIssue", "Localidade"), 1600, Qt::AlignHCenter}}
            + checkTable(CheckPage{}, QString()).columns;
    return all;
}

qint32 issue(const QString &folder, const QDate &first, const QDate &last, const QString &nome,
             const QString &localidade, const QString &user, const QDateTime &when)
{
    // An issued statement is always for one client.
    SettlementSelection selection;
    selection.allClients = false;
    selection.nome = nome;
    selection.localidade = localidade;
    const std::vector<SettlementStatement> statements = runSettlement(folder, first, last, selection);

    IssuedStatement statement;
    statement.nome = nome;
    statement.localidade = localidade;
    statement.first = first;
    statement.last = last;
    statement.user = user;
    statement.issued = issued_statements::whenText(when);
    QStringList sns;
    // The kept totals add up every statement that runSettlement returned.
    for (const SettlementStatement &s : statements) {
        statement.takings += s.takings;
        statement.income += s.income;
        statement.clientPart += s.clientPart;
        for (const SettlementDevice &d : s.devices)
            sns << d.sn;
    }
    // The grid is kept without a grand total line.
    appendTable(statement.lines, kGrid,
                settlement_table::table(statements, false, settlement_table::title(first, last, selection)));
    Database dados(DatabaseFile::Dados, folder);
    // Reads TbAcertoContas as runSettlement above left it, so these printed rows match the grid.
    appendPrinted(statement.lines, dados);
    appendTable(statement.lines, kCheck, checkTable(checkPage(dados, first, last, nome, localidade, sns), QString()));
    // The statement and all its lines are handed over in one call, and its result is returned.
    return issued_statements::issue(dados, statement);
}

Issued load(Database &dados, qint32 numero)
{
    std::optional<IssuedStatement> statement = issued_statements::statement(dados, numero);
    // An unknown number is refused with a message that names it.
    if (!statement)
        throw StatementRefused(
            QCoreApplication::translate("StatementIssue", "Não há nenhum acerto emitido com o número %1.").arg(numero));
    return Issued{std::move(*statement), issued_statements::balance(dados, numero),
                  issued_statements::payments(dados, numero)};
}

ResultTable issuedTable(const Issued &kept)
{
    // The kept title is prefixed with the statement's number.
    ResultTable t = tableOf(kept.statement.lines, kGrid);
    t.title = QCoreApplication::translate("StatementIssue", "Acerto n.º %1").arg(kept.statement.numero)
              + QStringLiteral(" - ") + t.title;
    // The column count comes from the kept grid.
    const int columns = int(t.columns.size());
    // The balance, its label beside the amounts and its amount under the client's part.
    const auto line = [&](const QString &label, qint64 cents, ResultRow::Kind kind = ResultRow::Kind::Plain) {
        ResultRow row;
        row.kind = kind;
        // At least two cells, so the label and the amount never share a cell.
        row.cells = QList<ResultCell>(std::max(columns, 2));
        row.cells[0] = ResultCell::plain(label);
        // The amount goes in the last column, which in the grid is the client's part.
        row.cells.back() = money(cents);
        if (kind != ResultRow::Kind::Plain) {
            for (ResultCell &c : row.cells)
                c.withBold();
        }
        t.rows << row;
    };
    // One empty line separates the grid from the balance, without doubling one already there.
    if (!t.rows.isEmpty() && t.rows.back().kind != ResultRow::Kind::Empty)
        t.rows << ResultRow{ResultRow::Kind::Empty, {}};
    const StatementBalance &b = kept.balance;
    // Names the previous issued statement when there is one, or shows a plain previous balance.
    line(b.previous ? QCoreApplication::translate("StatementIssue", "Saldo do acerto n.º %1").arg(*b.previous)
                    : QCoreApplication::translate("StatementIssue", "Saldo anterior"),
         b.carried);
    line(QCoreApplication::translate("StatementIssue", "Parte do Cliente"), b.clientPart);
    const QLocale locale;
    // Payments are shown negative, as they reduce the balance.
    for (const StatementPayment &p : kept.payments)
        line(QCoreApplication::translate("StatementIssue", "Pagamento de %1")
                 .arg(locale.toString(p.day, QLocale::ShortFormat)),
             -p.cents);
    line(QCoreApplication::translate("StatementIssue", "Saldo"), b.left, ResultRow::Kind::Total);
    t.rows << ResultRow{ResultRow::Kind::Empty, {}};

    // The second page, under its own headings.
    const ResultTable check = tableOf(kept.statement.lines, kCheck);
    // The check page has other columns, so its headings come in as a bold heading row inside this
    // grid.
    ResultRow headings;
    headings.kind = ResultRow::Kind::Heading;
    for (const ResultColumn &c : check.columns)
        headings.cells << ResultCell::plain(c.title).withBold();
    t.rows << headings;
    t.rows << check.rows;
    t.rows << ResultRow{ResultRow::Kind::Empty, {}};
    return t;
}

void restorePrinted(Database &dados, const IssuedStatement &statement)
{
    // The table's columns, matched to the kept ones whatever their case.
    QMap<QString, QString> columns;
    // Keys are the column names in lower case, so kept names match whatever their case.
    for (const QString &column : dados.columnsOf(QStringLiteral("TbAcertoContas")))
        columns.insert(column.toLower(), column);
    QList<QVariantList> rows;
    QStringList names;
    for (const IssuedStatementLine &line : statement.lines) {
        if (line.part != kPrinted)
            continue;
        const QJsonObject row = parsed(line.content).object();
        // The names come from the first printed line only; keys with no column in the table are
        // dropped.
        if (names.isEmpty()) {
            for (const QString &key : row.keys()) {
                if (columns.contains(key.toLower()))
                    names << key;
            }
        }
        QVariantList values;
        for (const QString &name : names)
            values << numberOf(row.value(name));
        rows << values;
    }
    QStringList tableNames;
    for (const QString &name : names)
        tableNames << columns.value(name.toLower());
    // The delete and the insert go in one transaction; on any exception it is rolled back and the
    // error passed on.
    dados.beginTransaction();
    try {
        // The table is emptied even when no printed rows were kept.
        dados.run(QStringLiteral("DELETE FROM TbAcertoContas"));
        if (!rows.isEmpty())
            dados.insertRows(QStringLiteral("TbAcertoContas"), tableNames, rows);
        dados.commit();
    } catch (...) {
        dados.rollback();
        throw;
    }
}

ResultTable listTable(Database &dados, const QString &nome, const QString &localidade)
{
    ResultTable t;
    t.title = QCoreApplication::translate("StatementIssue", "Acertos emitidos") + QStringLiteral(": ") + nome
              + QStringLiteral(" (") + localidade + QLatin1Char(')');
    const std::pair<const char *, int> headings[] = {{QT_TRANSLATE_NOOP("StatementIssue", "N.º"), 700},
                                                     {QT_TRANSLATE_NOOP("StatementIssue", "De"), 1300},
                                                     {QT_TRANSLATE_NOOP("StatementIssue", "A"), 1300},
                                                     {QT_TRANSLATE_NOOP("StatementIssue", "Emitido"), 2000},
                                                     {QT_TRANSLATE_NOOP("StatementIssue", "Saldo Anterior"), 1500},
                                                     {QT_TRANSLATE_NOOP("StatementIssue", "Parte do Cliente"), 1700},
                                                     {QT_TRANSLATE_NOOP("StatementIssue", "Pago"), 1300},
                                                     {QT_TRANSLATE_NOOP("StatementIssue", "Saldo"), 1300}};
    for (const auto &[heading, width] : headings)
        t.columns << ResultColumn{translated(heading), width, Qt::AlignHCenter};
    for (const IssuedStatement &s : issued_statements::statementsOf(dados, nome, localidade)) {
        // Each statement's balance is asked for separately, one query set per row.
        const StatementBalance b = issued_statements::balance(dados, s.numero);
        ResultRow row;
        row.cells = {ResultCell::integer(s.numero, QString::number(s.numero)),
                     day(s.first),
                     day(s.last),
                     ResultCell::plain(s.issued),
                     money(b.carried),
                     money(b.clientPart),
                     money(b.paid),
                     money(b.left)};
        t.rows << row;
    }
    // With no statements the grid holds one empty line.
    if (t.rows.isEmpty())
        t.rows << ResultRow{ResultRow::Kind::Empty, {}};
    return t;
}

} // namespace brisvana::statement_issue
