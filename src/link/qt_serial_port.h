/*
 * Adapts QSerialPort to SerialPort: what arrives is read into a buffer of its own, and receive
 * events are raised from that buffer whenever the threshold is met, one at a time.
 */
#pragma once

#include "link/serial_port.h"

#include <QSerialPort>

namespace brisvana {

// The real port: QSerialPort at 19200 baud, 8 data bits, no parity, one stop bit.
class QtSerialPort final : public SerialPort {
    Q_OBJECT
public:
    explicit QtSerialPort(QObject *parent = nullptr);
    ~QtSerialPort() override;

    void setCommPort(int number) override;
    int commPort() const override { return m_number; }
    bool isOpen() const override { return m_port.isOpen(); }
    void open() override;
    void close() override;
    void setRThreshold(int characters) override;
    int rThreshold() const override { return m_threshold; }
    void output(const QByteArray &characters) override;
    QByteArray input() override;
    int commEvent() const override { return m_event; }
    void discardInput() override;

private:
    void takeArrived();
    void deliverEvents();

    QSerialPort m_port;
    int m_number = 1;
    // Zero raises no receive events at all.
    int m_threshold = 0;
    int m_event = 0;
    // Set while onComm() runs, so arrivals meanwhile are only buffered.
    bool m_inHandler = false;
    QByteArray m_waiting;
};

} // namespace brisvana
