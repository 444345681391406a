/*
 * Adds the cash counted at each client to a settlement, both to the printed rows and to the
 * on-screen grid. countedCash asks the over_short query for the period and selection, and sums
 * each row's counted cents into a hash keyed by name and locality. addCountedCash uses that hash
 * twice. It appends one row per counted client to TbAcertoContas, then walks the grid and puts a
 * bold line under each counted client's subtotal. The hash, the statements and the grid walk must
 * all build the key with clientKey so that they match.
 */
#include "queries/settlement/settlement_counts.h"

#include "queries/overshort/over_short.h"
#include "store/database.h"
#include "store/money.h"

#include <QCoreApplication>

namespace brisvana::settlement_counts {

namespace {

// Joins name and locality with a newline, so "Café" at "Porto" keys as "Café\nPorto" and the same
// name at two localities stays apart.
QString clientKey(const QString &nome, const QString &localidade)
{
    return nome + QLatin1Char('\n') + localidade;
}

QString countedLabel()
{
    return QCoreApplication::translate("SettlementCounts", "Dinheiro contado");
}

// The column of TABLE headed as the statement heads its column HEADING.
qsizetype columnOf(const ResultTable &table, const char *heading)
{
    // Looks the heading up in the same translation context the grid's builder uses, so the match
    // holds in any language; a heading not found gives -1.
    const QString text = QCoreApplication::translate("SettlementTable", heading);
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        if (table.columns[i].title == text)
            return i;
    }
    return -1;
}

} // namespace

QHash<QString, qint64> countedCash(Database &dados, const QDate &first, const QDate &last,
                                   const SettlementSelection &selection)
{
    OverShortSelection counts;
    counts.first = first;
    counts.last = last;
    // With allClients the over-short selection keeps its default name and locality; otherwise it
    // is narrowed to the one client.
    if (!selection.allClients) {
        counts.nome = selection.nome;
        counts.localidade = selection.localidade;
    }
    QHash<QString, qint64> counted;
    // A client's several rows add up, e.g. counts of 1500 and 2500 cents give 4000.
    for (const OverShortRow &row : over_short::rows(dados, counts))
        counted[clientKey(row.nome, row.localidade)] += row.counted.cents();
    return counted;
}

void addCountedCash(const QString &folder, const QDate &first, const QDate &last, const SettlementSelection &selection,
                    const std::vector<SettlementStatement> &statements, ResultTable &table)
{
    Database dados(DatabaseFile::Dados, folder);
    // An empty TbContagens yields no valid value, and then neither the printed rows nor the grid
    // are touched.
    if (!dados.value(QStringLiteral("SELECT 1 FROM TbContagens LIMIT 1")).isValid())
        return;
    const QHash<QString, qint64> counted = countedCash(dados, first, last, selection);
    if (counted.isEmpty())
        return;

    // The printed statement: a row of the client's without a device, a
    // note whose readings' column tells the cash counted (its numbers,
    // which the table wants, are neither shown nor summed).
    QList<QVariantList> rows;
    for (const SettlementStatement &client : statements) {
        const auto found = counted.constFind(clientKey(client.nome, client.localidade));
        if (found == counted.constEnd())
            continue;
        // Values follow the column names at the insert below: the counted text sits where the
        // readings go, with zeros and nulls elsewhere.
        rows.append({client.nome, client.localidade, QVariant(), QVariant(), 0,
                     countedLabel() + QStringLiteral(": ") + euroText(*found), 0, QVariant(), 0, 0,
                     first.toString(Qt::ISODate), last.toString(Qt::ISODate)});
    }
    dados.insertRows(QStringLiteral("TbAcertoContas"),
                     QStringLiteral("Nome Localidade sn descricao Ndias Leituras apuro percentagem receita "
                                    "parte_cliente data_inicial data_final")
                         .split(QLatin1Char(' ')),
                     rows);

    // The grid: under the client's totals, the cash counted beside its takings.
    const qsizetype nome = columnOf(table, "Cliente");
    const qsizetype localidade = columnOf(table, "Localidade");
    const qsizetype label = columnOf(table, "Leituras");
    const qsizetype takings = columnOf(table, "Apuro");
    // If any heading is missing, the grid is left as it is, though the printed rows were already
    // added.
    if (nome < 0 || localidade < 0 || label < 0 || takings < 0)
        return;
    QString client;
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        const ResultRow &row = table.rows[i];
        if (row.kind == ResultRow::Kind::Heading) {
            // Each heading row names the client whose subtotal comes next.
            client = clientKey(row.cell(int(nome)).text, row.cell(int(localidade)).text);
        } else if (row.kind == ResultRow::Kind::Subtotal && counted.contains(client)) {
            ResultRow line;
            line.cells = QList<ResultCell>(table.columns.size());
            line.cells[label] = ResultCell::plain(countedLabel());
            line.cells[takings] = ResultCell::money(counted[client], euroText(counted[client]));
            for (ResultCell &c : line.cells)
                c.withBold();
            // The line goes right after the subtotal; the loop then steps onto it, and clearing
            // the client stops a second subtotal from getting another line.
            table.rows.insert(i + 1, line);
            client.clear();
        }
    }
}

} // namespace brisvana::settlement_counts
