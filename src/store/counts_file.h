#pragma once

#include "store/cash_counts.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace brisvana {

// A file of cash counts, as a coin-counting machine or a spreadsheet writes
// it, in the CSV the program writes: UTF-8 (a byte order mark allowed),
// lines ending in CR LF or LF, fields quoted as RFC 4180 says. Its first
// line is the header, in Portuguese with ";" and a decimal comma
//     Actualização;Cliente;Localidade;Contado;Moedas 0,50;Moedas 1,00;Moedas 2,00
// or in English with "," and a decimal point
//     Update,Client,Locality,Counted,Coins 0.50,Coins 1.00,Coins 2.00
// then a line a café of an update: its number, the client's name and
// locality, the cash counted and the coins of each value counted for the
// café as a whole (all three empty when they were not counted; one left
// empty among given ones is none of that value). A text the program wrote
// with an apostrophe in front of "=", "+", "-", "@", a tab or a carriage
// return is read without it. Empty lines are skipped.
namespace counts_file {

struct Row {
    int line = 0; // where the row starts in the file, from 1
    CashCount count;
};

// The rows of BYTES. Throws CountError naming the first line that breaks
// the format ("line 3: ...").
std::vector<Row> read(const QByteArray &bytes);

// Reads the file PATH and stores its counts in the working folder FOLDER,
// every one or, when any line cannot be stored, none, as entered by USER
// now. Returns how many counts were stored. Throws CountError (naming the
// file and the line) or DatabaseError.
int import(const QString &folder, const QString &path, const QString &user);

} // namespace counts_file
} // namespace brisvana
