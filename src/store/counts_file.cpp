/*
 * Turns a cash-count CSV into CashCount rows and imports them. read hands the bytes to csv_reading
 * with the two accepted header styles, then checks every record field by field, throwing on the
 * first bad line. import reads the file, puts its path in front of any error, and labels each
 * count "path: line N". It opens the Dados database only after the whole file has parsed, and
 * passes all the counts to cash_counts::record in a single call.
 */
#include "store/counts_file.h"

#include "store/csv_reading.h"
#include "store/database.h"

#include <QFile>
#include <QStringList>

namespace brisvana::counts_file {

namespace {

using csv_reading::Style;

// Each style pairs its separator with the decimal mark used later to read the Counted amount. The
// header must equal the listed names field for field.
const std::vector<Style> kStyles = {
    {QLatin1Char(';'),
     QLatin1Char(','),
     {QStringLiteral("Actualização"), QStringLiteral("Cliente"), QStringLiteral("Localidade"),
      QStringLiteral("Contado"), QStringLiteral("Moedas 0,50"), QStringLiteral("Moedas 1,00"),
      QStringLiteral("Moedas 2,00")}},
    {QLatin1Char(','),
     QLatin1Char('.'),
     {QStringLiteral("Update"), QStringLiteral("Client"), QStringLiteral("Locality"), QStringLiteral("Counted"),
      QStringLiteral("Coins 0.50"), QStringLiteral("Coins 1.00"), QStringLiteral("Coins 2.00")}},
};

// Indexes follow the header's column order; Fields is the column count, 7.
enum Field { Update, Client, Locality, Counted, Coins50, Coins100, Coins200, Fields };

CountError lineError(int line, const QString &text)
{
    return CountError(QStringLiteral("line %1: %2").arg(line).arg(text));
}

using csv_reading::textOf;

// Sets GIVEN only for a non-empty field. "" gives 0 with GIVEN false, " 12 " gives 12, and "-3",
// "+3" or "x" give nullopt. The leading "+" is refused explicitly because toLongLong accepts it.
std::optional<qint64> coinsOf(const QString &field, bool *given)
{
    const QString text = field.trimmed();
    *given = !text.isEmpty();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < 0 || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return n;
}

} // namespace

std::vector<Row> read(const QByteArray &bytes)
{
    const Style *style = nullptr;
    std::vector<csv_reading::Record> list;
    try {
        list = csv_reading::read(bytes, kStyles, &style);
    } catch (const csv_reading::FormatError &e) {
        // A FormatError without a line (the encoding check) becomes a CountError with no "line N:"
        // prefix.
        throw e.line > 0 ? lineError(e.line, e.text) : CountError(e.text);
    }

    std::vector<Row> rows;
    for (const csv_reading::Record &record : list) {
        // Every record must have exactly the seven header fields; a missing trailing separator
        // fails here.
        if (record.fields.size() != Fields)
            throw lineError(record.line,
                            QStringLiteral("%1 fields where %2 are wanted").arg(record.fields.size()).arg(int(Fields)));
        Row row;
        row.line = record.line;
        bool ok = false;
        const QString update = record.fields[Update].trimmed();
        row.count.numero = update.toInt(&ok);
        // The update number must be a positive integer written without a sign: "0", "+5" and "x"
        // are all refused.
        if (!ok || row.count.numero <= 0 || update.startsWith(QLatin1Char('+')))
            throw lineError(record.line, QStringLiteral("\"%1\" is not an update number").arg(record.fields[Update]));
        row.count.nome = textOf(record.fields[Client]);
        row.count.localidade = textOf(record.fields[Locality]);
        if (row.count.nome.isEmpty() || row.count.localidade.isEmpty())
            throw lineError(record.line, QStringLiteral("the client and the locality must be given"));
        // Counted is read with the decimal mark of the matched style, and a negative amount is
        // refused. The message shows a sample amount written with that mark.
        const std::optional<Money> counted = Money::fromTyped(record.fields[Counted], style->decimalMark);
        if (!counted || counted->cents() < 0)
            throw lineError(record.line, QStringLiteral("\"%1\" is not an amount of money written %2")
                                             .arg(record.fields[Counted], Money(1234).decimalText(style->decimalMark)));
        row.count.counted = *counted;
        CoinCount coins;
        bool anyGiven = false;
        // Maps coin field f to its counter through f - Coins50, so this array must follow the
        // order of Coins50..Coins200.
        qint64 *values[] = {&coins.coins50, &coins.coins100, &coins.coins200};
        for (int f = Coins50; f <= Coins200; ++f) {
            bool given = false;
            const std::optional<qint64> n = coinsOf(record.fields[f], &given);
            if (!n)
                throw lineError(record.line, QStringLiteral("\"%1\" is not a number of coins").arg(record.fields[f]));
            *values[f - Coins50] = *n;
            anyGiven = anyGiven || given;
        }
        // Coins are attached only when at least one coin field was non-empty. "", "4", "" gives 0,
        // 4, 0, while three empty fields give no coin entry at all.
        if (anyGiven)
            row.count.coins.push_back(coins);
        rows.push_back(row);
    }
    return rows;
}

int import(const QString &folder, const QString &path, const QString &user)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CountError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    std::vector<Row> rows;
    try {
        rows = read(file.readAll());
    } catch (const CountError &e) {
        // The detail keeps its "line N: ..." text, giving "path: line N: ...".
        throw CountError(path + QStringLiteral(": ") + e.detail());
    }
    std::vector<CashCount> counts;
    QStringList names;
    for (const Row &row : rows) {
        counts.push_back(row.count);
        names << QStringLiteral("%1: line %2").arg(path).arg(row.line);
    }
    // Opened only after the whole file has parsed, so a format error never opens the database.
    Database dados(DatabaseFile::Dados, folder);
    cash_counts::record(dados, counts, user, QDateTime::currentDateTime(), names);
    // Reached only when record returned, so this is the number of counts handed to it.
    return int(counts.size());
}

} // namespace brisvana::counts_file
