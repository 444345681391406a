#include "link/receiver.h"

#include "link/frame.h"
#include "link/serial_port.h"
#include "platform/message_service.h"

namespace brisvana {

const QString Receiver::kGeneralFailureText = QStringLiteral("A aplicação executou uma operação ilegal!");
const QString Receiver::kBadFrameText = QStringLiteral("Erro na recepção da trama p.f. volte a ler o iButton!");
const QString Receiver::kBadFrameTitle = QStringLiteral("Erro de erro");
const QString Receiver::kProgramTitle = QStringLiteral("Brisvana Remote");

namespace {

constexpr int kIdentificationLength = 8;
// The threshold of the presence check: one character, the "S".
constexpr int kPresenceThreshold = 1;
constexpr quint8 kAllPages = (1u << frame::kPagesPerRecord) - 1;

// An answer shorter than the one the state expects.
struct ShortAnswer : std::exception {
    const char *what() const noexcept override { return "short answer from the terminal"; }
};

} // namespace

Receiver::Receiver(SerialPort &port, LinkState &state, MessageService &messages, QObject *parent)
    : QObject(parent)
    , m_port(port)
    , m_state(state)
    , m_messages(messages)
{
    connect(&m_port, &SerialPort::onComm, this, &Receiver::onComm);
    connect(&m_port, &SerialPort::charactersArrived, this, [this] {
        if (m_framesDue)
            m_silence.start(m_silenceLimitMs);
    });
    connect(&m_port, &SerialPort::lost, this, &Receiver::portLost);
    m_silence.setSingleShot(true);
    connect(&m_silence, &QTimer::timeout, this, &Receiver::lineSilent);
}

void Receiver::expectFrames()
{
    m_framesDue = true;
    m_silence.start(m_silenceLimitMs);
}

void Receiver::stopExpectingFrames()
{
    m_framesDue = false;
    m_silence.stop();
}

void Receiver::lineSilent()
{
    if (!m_framesDue)
        return;
    // Nothing came for far longer than the terminal ever takes: the line was
    // cut or the frame will never come. The transfer ends as at a bad frame.
    rejectFrame();
}

void Receiver::portLost(const PortError &error)
{
    stopExpectingFrames();
    if (m_handOffs)
        m_handOffs->portLost(error);
}

void Receiver::onComm()
{
    if (!m_port.isOpen() || m_port.commEvent() != SerialPort::kReceiveEvent)
        return;
    const QByteArray received = m_port.input();
    try {
        if (!m_state.terminal_presente || m_port.rThreshold() == kPresenceThreshold) {
            // Only the first character counts: an "S" later in the same event
            // does not. Answers to further "&" that come after the first "S"
            // change nothing.
            if (received.startsWith('S'))
                m_state.terminal_presente = true;
            return;
        }
        if (m_state.estado_leitura == 0) {
            // The key's identification; its content is not used.
            if (received.size() < kIdentificationLength)
                throw ShortAnswer();
            m_state.estado_leitura = 1;
            if (m_port.isOpen())
                m_port.close();
            m_port.setRThreshold(frame::kLength);
            emit identificationReceived();
            return;
        }
        takeFrame(received);
    } catch (const std::exception &error) {
        fail(error);
    }
}

void Receiver::fail(const std::exception &error)
{
    // Whatever failed (a short answer, a database, the recording), the
    // handling of this event ends here: the terminal is told to stop instead
    // of going on, and what it still sends is dropped.
    m_state.receivedPages = 0;
    m_state.readingFailed = true;
    stopExpectingFrames();
    try {
        if (m_port.isOpen())
            m_port.output("/2%");
    } catch (const PortError &) {
        // A line that is gone cannot be told anything; the transfer ends all the same.
    }
    if (m_handOffs)
        m_handOffs->transferFailed(error);
    else
        m_messages.inform(kProgramTitle, kGeneralFailureText);
}

void Receiver::takeFrame(const QByteArray &received)
{
    if (m_state.readingFailed)
        return; // the rest of a failed transfer: already answered with "/2%"
    // Frames are recorded only into a transfer; with none attached, what
    // comes is answered but stored nowhere.
    if (m_handOffs) {
        m_state.numero_actualizacao = m_handOffs->updateNumber();
        m_handOffs->startTransferAnimation();
    }
    if (received.size() < frame::kLength)
        throw ShortAnswer();
    m_state.trama = received.left(frame::kLength); // anything beyond one frame is not part of it

    if (frame::check(m_state.trama) != frame::Check::Valid) {
        rejectFrame();
        return;
    }

    m_state.numero_trama = static_cast<quint8>(frame::number(m_state.trama));
    if (m_state.numero_trama < frame::kPagesPerRecord) {
        m_state.paginas[m_state.numero_trama] = m_state.trama.mid(frame::kPageOffset, frame::kPageLength);
        m_state.receivedPages |= static_cast<quint8>(1u << m_state.numero_trama);
    }
    if (m_state.numero_trama == frame::kPagesPerRecord - 1) {
        // A record is built only from six pages of this one device; a missing
        // page makes the sequence a bad frame.
        const bool complete = m_state.receivedPages == kAllPages;
        m_state.receivedPages = 0;
        if (!complete) {
            rejectFrame();
            return;
        }
        if (m_handOffs && !m_handOffs->decodeAndRecordDevice(m_state.paginas)) {
            rejectFrame();
            return;
        }
        m_port.output("/1%");
        // The next frame is due from now, however long the recording took.
        if (m_framesDue)
            m_silence.start(m_silenceLimitMs);
    }
    // The end frame is told by its low frame-number digit alone.
    if (m_state.trama[1] == '0' + frame::kEndFrameNumber) {
        m_state.receivedPages = 0;
        stopExpectingFrames();
        if (m_handOffs)
            m_handOffs->endTransfer(m_state.trama.mid(frame::kPageOffset, 8));
    }
}

void Receiver::rejectFrame()
{
    m_state.receivedPages = 0;
    m_state.readingFailed = true;
    stopExpectingFrames();
    try {
        if (m_port.isOpen())
            m_port.output("/2%");
    } catch (const PortError &) {
        // A line that is gone cannot be told anything; the transfer ends all the same.
    }
    if (m_handOffs)
        m_handOffs->stopFailedTransfer();
    m_messages.inform(kBadFrameTitle, kBadFrameText);
}

} // namespace brisvana
