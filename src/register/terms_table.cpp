/*
 * Turns contract terms into a ResultTable, one row for each terms record, and into CSV bytes for
 * the terms file. Amounts are written with the decimal mark of the chosen language. The CSV path
 * reuses the table and takes its headings from the terms-file style whose separator matches the
 * language's.
 */
#include "register/terms_table.h"

#include "context/language.h"
#include "reports/csv_export.h"
#include "store/terms_file.h"

namespace brisvana::terms_table {

ResultTable table(const std::vector<ContractTerms> &terms, int idioma, const QStringList &headings)
{
    const QChar mark = languages().at(size_t(idioma)).csv.decimalMark;
    ResultTable t;
    // Column widths in heading order; any heading after the seventh reuses the seventh width.
    const int widths[] = {2400, 1600, 1300, 1100, 1800, 1800, 1200};
    for (qsizetype i = 0; i < headings.size(); ++i)
        t.columns << ResultColumn{headings[i], widths[std::min<qsizetype>(i, 6)], Qt::AlignHCenter};
    for (const ContractTerms &c : terms) {
        ResultRow row;
        // Tax is held in hundredths, so a stored 1250 gives the numeric value 12.5, and its text
        // comes from Money's two-decimal writing.
        row.cells << ResultCell::plain(c.nome) << ResultCell::plain(c.localidade)
                  << ResultCell::date(c.from, c.from.toString(Qt::ISODate))
                  << ResultCell::number(double(c.taxHundredths) / 100.0, 2, Money(c.taxHundredths).decimalText(mark))
                  << ResultCell::money(c.fee.cents(), c.fee.decimalText(mark))
                  << ResultCell::money(c.minimum.cents(), c.minimum.decimalText(mark))
                  << (c.percentage ? ResultCell::integer(*c.percentage, QString::number(*c.percentage))
                                   : ResultCell::plain(QString()));
        t.rows << row;
    }
    return t;
}

QByteArray csv(const std::vector<ContractTerms> &terms, int idioma)
{
    const CsvStyle style = csvStyle(idioma);
    const auto &styles = terms_file::styles();
    // Any separator other than the first style's selects the second style.
    const csv_reading::Style &fileStyle = style.separator == styles[0].separator ? styles[0] : styles[1];
    return csvBytes(table(terms, idioma, fileStyle.header), idioma);
}

} // namespace brisvana::terms_table
