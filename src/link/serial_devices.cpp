/*
 * Lists the serial ports Qt finds, each with the link in a folder of stable names that resolves to
 * the same file, sorted by system location.
 */
#include "link/serial_devices.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

namespace brisvana {

QString stableNameOf(const QString &device, const QString &folder)
{
    // A device whose path does not resolve gets no stable name, since canonicalFilePath() is empty
    // for a missing file.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const QDir dir(folder);
    // System takes in device files, which Files alone leaves out; in name order, the first link
    // that matches wins when several lead to the device.
    const QStringList links = dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &link : links) {
        const QString path = dir.filePath(link);
        if (QFileInfo(path).canonicalFilePath() == target)
            return path;
    }
    return {};
}

QList<SerialDevice> serialDevicesFound(const QString &stableNamesFolder)
{
    QList<SerialDevice> devices;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &port : ports) {
        SerialDevice device;
        device.systemLocation = port.systemLocation();
        device.description = port.description();
        device.manufacturer = port.manufacturer();
        device.serialNumber = port.serialNumber();
        device.stableName = stableNameOf(device.systemLocation, stableNamesFolder);
        devices.append(device);
    }
    std::sort(devices.begin(), devices.end(),
              [](const SerialDevice &a, const SerialDevice &b) { return a.systemLocation < b.systemLocation; });
    return devices;
}

} // namespace brisvana
