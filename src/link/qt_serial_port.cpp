#include "link/qt_serial_port.h"

#include "link/port_failure.h"

#include <QTimer>

#include <poll.h>

namespace brisvana {

namespace {

// The line of PORT hung up: its device is gone.
bool hungUp(const QSerialPort &port)
{
    pollfd line{int(port.handle()), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

} // namespace

QString serialDeviceForPort(int number)
{
    const QByteArray configured = qgetenv(QStringLiteral("BRISVANA_COM%1").arg(number).toLatin1().constData());
    if (!configured.isEmpty())
        return QString::fromLocal8Bit(configured);
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

QtSerialPort::QtSerialPort(QObject *parent)
    : SerialPort(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &QtSerialPort::takeArrived);
    connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A device that went away (an unplugged USB adapter) hangs the line
        // up: the port is closed, and whoever uses it is told once the
        // port's own handling of the failure is over. The system tells it
        // as a read of nothing on a line that hung up, which the port
        // reports as a read error, again and again while it stays open.
        if (!m_port.isOpen())
            return;
        if (error != QSerialPort::ResourceError && !(error == QSerialPort::ReadError && hungUp(m_port)))
            return;
        const QString device = deviceForPort(m_number);
        const PortError gone(openFailureKind(device, PortError::Kind::NotFound), device,
                             QStringLiteral("the device went away"));
        close();
        QMetaObject::invokeMethod(
            this, [this, gone] { emit lost(gone); }, Qt::QueuedConnection);
    });
}

QtSerialPort::~QtSerialPort()
{
    if (m_port.isOpen())
        m_port.close();
}

void QtSerialPort::setCommPort(int number)
{
    if (number < 1 || number > 255)
        throw PortError(PortError::Kind::BadPortNumber, QString::number(number),
                        QStringLiteral("port numbers go from 1 to 255"));
    m_number = number;
}

void QtSerialPort::open()
{
    if (m_port.isOpen())
        return;
    const QString device = deviceForPort(m_number);
    m_port.setPortName(device);
    m_port.setBaudRate(QSerialPort::Baud19200);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_waiting.clear();
    if (!m_port.open(QIODevice::ReadWrite)) {
        PortError::Kind kind = PortError::Kind::PortFailed;
        switch (m_port.error()) {
        case QSerialPort::DeviceNotFoundError: kind = PortError::Kind::NotFound; break;
        case QSerialPort::PermissionError: kind = PortError::Kind::NoAccess; break;
        case QSerialPort::OpenError: kind = PortError::Kind::Busy; break;
        default: break;
        }
        const QString detail = m_port.errorString();
        m_port.clearError();
        throw PortError(openFailureKind(device, kind), device, detail);
    }
    m_port.clear(); // nothing from before the opening is an answer to what comes next
}

void QtSerialPort::close()
{
    if (m_port.isOpen())
        m_port.close();
    m_waiting.clear();
}

void QtSerialPort::setRThreshold(int characters)
{
    m_threshold = characters;
    // Characters already waiting may now be enough for an event.
    QTimer::singleShot(0, this, &QtSerialPort::deliverEvents);
}

void QtSerialPort::output(const QByteArray &characters)
{
    if (!m_port.isOpen())
        throw PortError(PortError::Kind::NotOpen, deviceForPort(m_number), QStringLiteral("the port is not open"));
    if (m_port.write(characters) != characters.size())
        throw PortError(PortError::Kind::PortFailed, m_port.portName(), m_port.errorString());
    // Hand the characters to the device now, so that they are on their way
    // before anything that follows (a close above all).
    while (m_port.bytesToWrite() > 0) {
        if (!m_port.waitForBytesWritten(1000))
            throw PortError(PortError::Kind::PortFailed, m_port.portName(), m_port.errorString());
    }
}

QByteArray QtSerialPort::input()
{
    const qsizetype count = m_threshold > 1 ? qMin<qsizetype>(m_threshold, m_waiting.size()) : m_waiting.size();
    QByteArray taken = m_waiting.left(count);
    m_waiting.remove(0, count);
    return taken;
}

void QtSerialPort::discardInput()
{
    m_waiting.clear();
    if (m_port.isOpen())
        m_port.clear(QSerialPort::Input);
}

void QtSerialPort::takeArrived()
{
    const QByteArray arrived = m_port.readAll();
    if (arrived.isEmpty())
        return;
    m_waiting += arrived;
    emit charactersArrived();
    deliverEvents();
}

void QtSerialPort::deliverEvents()
{
    if (m_inHandler)
        return; // the running handler gets what follows once it returns
    while (m_port.isOpen() && m_threshold > 0 && m_waiting.size() >= m_threshold) {
        const qsizetype before = m_waiting.size();
        m_inHandler = true;
        m_event = kReceiveEvent;
        emit onComm();
        m_event = 0;
        m_inHandler = false;
        if (m_waiting.size() >= before)
            break; // the handler took nothing: wait for more characters
    }
}

} // namespace brisvana
