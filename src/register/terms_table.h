#pragma once

#include "platform/result_table.h"
#include "store/contract_terms.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace brisvana::terms_table {

// TERMS as a result, under HEADINGS (client, locality, from, tax %, fee
// per device and month, minimum per month, percentage), a line a client's
// terms from a day, their amounts written in the language IDIOMA (an index
// of languages()); an empty percentage keeps the devices' own.
ResultTable table(const std::vector<ContractTerms> &terms, int idioma, const QStringList &headings);

// TERMS as a file of terms (terms_file.h) in the style of the language
// IDIOMA, which brisvana-db terms import reads back.
QByteArray csv(const std::vector<ContractTerms> &terms, int idioma);

} // namespace brisvana::terms_table
