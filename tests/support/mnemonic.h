#pragma once

#include <QString>

namespace brisvana::test {

// TEXT as the menu or button shows it: the "&" before a mnemonic goes, a
// doubled "&&" shows as one.
inline QString withoutMnemonic(const QString &text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

// The mnemonics of TEXT, in capitals, one letter each: a single "&" marks
// the letter after it, a doubled "&&" marks none.
inline QString mnemonicLetters(const QString &text)
{
    QString letters;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        ++i;
        if (text[i] != u'&')
            letters += text[i].toUpper();
    }
    return letters;
}

} // namespace brisvana::test
