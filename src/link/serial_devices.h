#pragma once

#include <QList>
#include <QString>

namespace brisvana {

// A serial device the machine has, as the "Other port" window lists it.
struct SerialDevice {
    QString systemLocation; // /dev/ttyUSB0: may change from one plugging to the next
    QString description;
    QString manufacturer;
    QString serialNumber;
    QString stableName; // its /dev/serial/by-id/ name, empty when it has none

    // The name a port remembers: the stable one where there is one, so that
    // the same adapter is found again whatever order it was plugged in.
    QString nameToKeep() const { return stableName.isEmpty() ? systemLocation : stableName; }
};

// The serial devices found now, by system location.
QList<SerialDevice> serialDevicesFound(const QString &stableNamesFolder = QStringLiteral("/dev/serial/by-id"));

// The link in FOLDER that leads to DEVICE, or an empty text.
QString stableNameOf(const QString &device, const QString &folder);

} // namespace brisvana
