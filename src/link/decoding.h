#pragma once

#include "link/frame.h"
#include "store/collection_record.h"

#include <QByteArray>

#include <array>

namespace brisvana {

using Pages = RecordPages;

// Turns the six pages of a device record (64 hexadecimal digits each, every
// byte low digit first) into the decoded record. The layout after the common
// part follows the type letter: 'A' pool timer, 'B' machine (money in units
// of 0,50, turned into cents). A record of another type gets the common part
// only; its other fields keep the values of PREVIOUS.
RegistoRecolha descodifica_leitura(const Pages &pages, const RegistoRecolha &previous = {});

// Little-endian values at byte K of a page.
quint32 u8at(const QByteArray &page, int k);
quint32 u16le(const QByteArray &page, int k);
quint32 u24le(const QByteArray &page, int k);

} // namespace brisvana
