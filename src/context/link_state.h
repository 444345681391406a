#pragma once

#include "store/collection_record.h"

#include <QByteArray>

#include <array>

namespace brisvana {

// The program-wide variables of the terminal link.
struct LinkState {
    // The terminal answered "S" to the start-up presence check.
    bool terminal_presente = false;
    // 0: waiting for the identification answer; 1: reading data frames.
    quint8 estado_leitura = 0;
    // The frame being handled.
    QByteArray trama;
    // The pages of the device record being received, 64 characters each.
    RecordPages paginas{};
    // Number of the last valid frame.
    quint8 numero_trama = 0;
    // Number of the update being received, refreshed at every frame.
    qint32 numero_actualizacao = 0;
    // Bit n set: page n arrived since the last device record was handed on.
    // A record is only ever built from six pages of the same device.
    quint8 receivedPages = 0;
    // A bad frame stopped this transfer: what the terminal still had on the
    // line is dropped until the next transfer is prepared.
    bool readingFailed = false;
};

} // namespace brisvana
