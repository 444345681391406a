#pragma once

#include "store/contract_terms.h"
#include "store/csv_reading.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace brisvana {

// A file of the clients' contract terms, in the CSV the program writes and
// reads (csv_reading): its header in Portuguese with ";" and a decimal comma
//     Cliente;Localidade;Desde;Imposto %;Taxa por aparelho/mês;Mínimo garantido/mês;Percentagem
// or in English with "," and a decimal point
//     Client,Locality,From,Tax %,Fee per device/month,Minimum per month,Percentage
// then a line a client's terms from a day (YYYY-MM-DD): the tax in percent
// and the two amounts with at most two decimals (empty is none), and the
// operator's percentage, a whole number (empty keeps each device's own).
namespace terms_file {

// The file's styles: Portuguese first, then English.
const std::vector<csv_reading::Style> &styles();

struct Row {
    int line = 0; // where the row starts in the file, from 1
    ContractTerms terms;
};

// The rows of BYTES. Throws TermsError naming the first line that breaks
// the format ("line 3: ...").
std::vector<Row> read(const QByteArray &bytes);

// Reads the file PATH and stores its terms in the working folder FOLDER,
// every one or, when any line cannot be stored, none. Returns how many
// terms were stored. Throws TermsError (naming the file and the line) or
// DatabaseError.
int import(const QString &folder, const QString &path);

} // namespace terms_file
} // namespace brisvana
