/*
 * Parses the CSV of the clients' contract terms and stores it. read lets csv_reading pick the
 * Portuguese or English style, then checks each record field by field in the order of Field,
 * reading the tax and amounts as hundredths with that style's decimal mark, and throws TermsError
 * at the first bad line. import reads the file, puts its path in front of any error, and hands
 * every term with a "path: line N" name to contract_terms::store on Dados.mdb.
 */
#include "store/terms_file.h"

#include "store/database.h"

#include <QFile>
#include <QStringList>

namespace brisvana::terms_file {

namespace {

// The order matches the header's columns; Fields, last, is their count, 7.
enum Field { Client, Locality, From, Tax, Fee, Minimum, Percentage, Fields };

TermsError lineError(int line, const QString &text)
{
    return TermsError(QStringLiteral("line %1: %2").arg(line).arg(text));
}

// An amount of FIELD with at most two decimals, none when empty.
std::optional<qint64> hundredthsOf(const QString &field, QChar decimalMark)
{
    // An empty field counts as 0, so nullopt is kept for text that is not a valid amount.
    if (field.trimmed().isEmpty())
        return 0;
    const std::optional<Money> amount = Money::fromTyped(field.trimmed(), decimalMark);
    // A negative amount is refused just like text fromTyped cannot read.
    if (!amount || amount->cents() < 0)
        return std::nullopt;
    return amount->cents();
}

} // namespace

const std::vector<csv_reading::Style> &styles()
{
    static const std::vector<csv_reading::Style> list = {
        {QLatin1Char(';'),
         QLatin1Char(','),
         {QStringLiteral("Cliente"), QStringLiteral("Localidade"), QStringLiteral("Desde"), QStringLiteral("Imposto %"),
          QStringLiteral("Taxa por aparelho/mês"), QStringLiteral("Mínimo garantido/mês"),
          QStringLiteral("Percentagem")}},
        {QLatin1Char(','),
         QLatin1Char('.'),
         {QStringLiteral("Client"), QStringLiteral("Locality"), QStringLiteral("From"), QStringLiteral("Tax %"),
          QStringLiteral("Fee per device/month"), QStringLiteral("Minimum per month"), QStringLiteral("Percentage")}},
    };
    return list;
}

std::vector<Row> read(const QByteArray &bytes)
{
    const csv_reading::Style *style = nullptr;
    std::vector<csv_reading::Record> list;
    try {
        // csv_reading::read sets style to the style it matched, whose decimal mark the fields
        // below are read with.
        list = csv_reading::read(bytes, styles(), &style);
    } catch (const csv_reading::FormatError &e) {
        // A line of 0 means the format error has no line to name, so the text is passed on bare.
        throw e.line > 0 ? lineError(e.line, e.text) : TermsError(e.text);
    }
    const QChar mark = style->decimalMark;
    // An amount of 1234 hundredths written with the file's own decimal mark, shown in messages as
    // a model of how to write a number.
    const QString example = Money(1234).decimalText(mark);
    std::vector<Row> rows;
    for (const csv_reading::Record &record : list) {
        // Each record needs exactly seven fields: a missing column gives "6 fields where 7 are
        // wanted".
        if (record.fields.size() != Fields)
            throw lineError(record.line,
                            QStringLiteral("%1 fields where %2 are wanted").arg(record.fields.size()).arg(int(Fields)));
        Row row;
        row.line = record.line;
        ContractTerms &t = row.terms;
        t.nome = csv_reading::textOf(record.fields[Client]);
        t.localidade = csv_reading::textOf(record.fields[Locality]);
        // The client is required; the locality may be empty.
        if (t.nome.trimmed().isEmpty())
            throw lineError(record.line, QStringLiteral("the client must be given"));
        const QString from = record.fields[From].trimmed();
        // The format is strict, so a day without leading zeros in its month or day fails.
        t.from = QDate::fromString(from, QStringLiteral("yyyy-MM-dd"));
        if (!t.from.isValid())
            throw lineError(record.line, QStringLiteral("\"%1\" is not a day written YYYY-MM-DD").arg(from));
        const std::optional<qint64> tax = hundredthsOf(record.fields[Tax], mark);
        // The tax is kept in hundredths of a percent: "23,5" gives 2350, and anything above 10000
        // (100 %) is refused.
        if (!tax || *tax > 10000)
            throw lineError(record.line, QStringLiteral("\"%1\" is not a tax in percent from 0 to 100 written %2")
                                             .arg(record.fields[Tax], example));
        t.taxHundredths = *tax;
        // Fee and minimum share one check, each field paired with the Money it fills; an empty
        // field gives an amount of 0.
        const Field amounts[] = {Fee, Minimum};
        Money *targets[] = {&t.fee, &t.minimum};
        for (int k = 0; k < 2; ++k) {
            const std::optional<qint64> cents = hundredthsOf(record.fields[amounts[k]], mark);
            if (!cents)
                throw lineError(record.line, QStringLiteral("\"%1\" is not an amount of money written %2")
                                                 .arg(record.fields[amounts[k]], example));
            *targets[k] = Money(*cents);
        }
        const QString percentage = record.fields[Percentage].trimmed();
        // An empty percentage leaves t.percentage as it was.
        if (!percentage.isEmpty()) {
            bool ok = false;
            const int p = percentage.toInt(&ok);
            // toInt accepts a leading '+', so it is refused by hand: "50" passes, "+50", "50.5"
            // and "101" fail.
            if (!ok || p < 0 || p > 100 || percentage.startsWith(QLatin1Char('+')))
                throw lineError(
                    record.line,
                    QStringLiteral("\"%1\" is not a percentage from 0 to 100").arg(record.fields[Percentage]));
            t.percentage = p;
        }
        rows.push_back(row);
    }
    return rows;
}

int import(const QString &folder, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TermsError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    std::vector<Row> rows;
    try {
        rows = read(file.readAll());
    } catch (const TermsError &e) {
        throw TermsError(path + QStringLiteral(": ") + e.detail());
    }
    std::vector<ContractTerms> terms;
    QStringList names;
    for (const Row &row : rows) {
        terms.push_back(row.terms);
        names << QStringLiteral("%1: line %2").arg(path).arg(row.line);
    }
    // Dados.mdb is opened only once the whole file has been read, so a bad line throws before
    // anything is stored.
    Database dados(DatabaseFile::Dados, folder);
    contract_terms::store(dados, terms, names);
    return int(terms.size());
}

} // namespace brisvana::terms_file
