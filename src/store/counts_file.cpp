#include "store/counts_file.h"

#include "store/database.h"

#include <QFile>
#include <QStringList>

namespace brisvana::counts_file {

namespace {

struct Style {
    QChar separator;
    QChar decimalMark;
    QStringList header;
};

const Style kStyles[] = {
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

enum Field { Update, Client, Locality, Counted, Coins50, Coins100, Coins200, Fields };

struct Record {
    int line = 0;
    QStringList fields;
};

CountError lineError(int line, const QString &text)
{
    return CountError(QStringLiteral("line %1: %2").arg(line).arg(text));
}

// The records of TEXT parted by SEPARATOR, each with the line it starts on.
std::vector<Record> records(const QString &text, QChar separator)
{
    std::vector<Record> list;
    int line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        Record record;
        record.line = line;
        QString field;
        bool endOfRecord = false;
        while (!endOfRecord) {
            if (i < n && text[i] == QLatin1Char('"')) {
                ++i;
                for (;;) {
                    if (i >= n)
                        throw lineError(record.line, QStringLiteral("a quoted field is not closed"));
                    if (text[i] == QLatin1Char('"')) {
                        if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                            field += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == QLatin1Char('\n'))
                        ++line;
                    field += text[i++];
                }
                if (i < n && text[i] != separator && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                    throw lineError(line, QStringLiteral("text follows a quoted field"));
            } else {
                while (i < n && text[i] != separator && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
                    field += text[i++];
            }
            record.fields << field;
            field.clear();
            if (i < n && text[i] == separator) {
                ++i;
                continue;
            }
            if (i < n && text[i] == QLatin1Char('\r'))
                ++i;
            if (i < n && text[i] == QLatin1Char('\n'))
                ++i;
            ++line;
            endOfRecord = true;
        }
        if (!(record.fields.size() == 1 && record.fields[0].isEmpty()))
            list.push_back(record);
    }
    return list;
}

// A text field as the program wrote it: the apostrophe that keeps a
// spreadsheet from running it as a formula goes.
QString textOf(const QString &field)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (field.size() > 1 && field[0] == QLatin1Char('\'') && formulaStarts.contains(field[1]))
        return field.mid(1);
    return field;
}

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
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    const QString text = QString::fromUtf8(data);
    if (text.toUtf8() != data)
        throw CountError(QStringLiteral("the file is not UTF-8 text"));

    const Style *style = nullptr;
    std::vector<Record> list;
    for (const Style &candidate : kStyles) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        const std::vector<Record> first = records(text.left(end < 0 ? text.size() : end), candidate.separator);
        if (!first.empty() && first.front().fields == candidate.header) {
            style = &candidate;
            list = records(text, candidate.separator);
            break;
        }
    }
    if (!style)
        throw lineError(
            1, QStringLiteral("the header must be \"%1\" or \"%2\"")
                   .arg(kStyles[0].header.join(kStyles[0].separator), kStyles[1].header.join(kStyles[1].separator)));

    std::vector<Row> rows;
    for (size_t r = 1; r < list.size(); ++r) {
        const Record &record = list[r];
        if (record.fields.size() != Fields)
            throw lineError(record.line,
                            QStringLiteral("%1 fields where %2 are wanted").arg(record.fields.size()).arg(int(Fields)));
        Row row;
        row.line = record.line;
        bool ok = false;
        const QString update = record.fields[Update].trimmed();
        row.count.numero = update.toInt(&ok);
        if (!ok || row.count.numero <= 0 || update.startsWith(QLatin1Char('+')))
            throw lineError(record.line, QStringLiteral("\"%1\" is not an update number").arg(record.fields[Update]));
        row.count.nome = textOf(record.fields[Client]);
        row.count.localidade = textOf(record.fields[Locality]);
        if (row.count.nome.isEmpty() || row.count.localidade.isEmpty())
            throw lineError(record.line, QStringLiteral("the client and the locality must be given"));
        const std::optional<Money> counted = Money::fromTyped(record.fields[Counted], style->decimalMark);
        if (!counted || counted->cents() < 0)
            throw lineError(record.line, QStringLiteral("\"%1\" is not an amount of money written %2")
                                             .arg(record.fields[Counted], Money(1234).decimalText(style->decimalMark)));
        row.count.counted = *counted;
        CoinCount coins;
        bool anyGiven = false;
        qint64 *values[] = {&coins.coins50, &coins.coins100, &coins.coins200};
        for (int f = Coins50; f <= Coins200; ++f) {
            bool given = false;
            const std::optional<qint64> n = coinsOf(record.fields[f], &given);
            if (!n)
                throw lineError(record.line, QStringLiteral("\"%1\" is not a number of coins").arg(record.fields[f]));
            *values[f - Coins50] = *n;
            anyGiven = anyGiven || given;
        }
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
        throw CountError(path + QStringLiteral(": ") + e.detail());
    }
    std::vector<CashCount> counts;
    QStringList names;
    for (const Row &row : rows) {
        counts.push_back(row.count);
        names << QStringLiteral("%1: line %2").arg(path).arg(row.line);
    }
    Database dados(DatabaseFile::Dados, folder);
    cash_counts::record(dados, counts, user, QDateTime::currentDateTime(), names);
    return int(counts.size());
}

} // namespace brisvana::counts_file
