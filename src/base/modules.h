#pragma once

#include <QString>
#include <QtGlobal>

namespace brisvana {

// The parts of the program that need a large library (the charts, the
// printer, the spreadsheet writer, the reader of Access files) live in
// modules of their own, shared libraries loaded the first time one of them
// is needed: the program starts without those libraries.
//
// A module is looked for in the program's module folder as installed
// beside the program (lib/brisvana/modules next to bin), then in the build's
// module folder, and once loaded it stays loaded for the rest of the run.

// The function SYMBOL of module NAME (the file libNAME.so), loaded at its
// first use. Returns nullptr, with *ERROR saying which module could not be
// found or loaded and why, when it cannot be had.
QFunctionPointer moduleFunction(const QString &name, const char *symbol, QString *error);

// The same, typed: FUNCTION is a function type.
template <class Function>
Function *moduleFunction(const QString &name, const char *symbol, QString *error)
{
    return reinterpret_cast<Function *>(moduleFunction(name, symbol, error));
}

} // namespace brisvana
