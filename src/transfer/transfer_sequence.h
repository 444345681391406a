#pragma once

#include "link/receiver.h"
#include "store/recording.h"
#include "transfer/form_actualizacao.h"
#include "transfer/form_rel_act.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;
class QWidget;

namespace brisvana {

class AppContext;
class Form_actualizacao;
class Form_configuracao;
class Form_rel_act;
class PortError;
struct TerminalLink;

// A transfer, from "Transferir Dados" to the update report: the preparation
// that waits for the key, the start of reading, the recording of every
// device the receiver hands over, the stop of a failed transfer, and the end.
// Waiting is event-driven: the preparation sends "/*%" and goes on when the
// receiver reports the key's identification.
class TransferSequence : public QObject, public TransferHandOffs {
    Q_OBJECT
public:
    // LINK is the terminal's line; MAINWINDOW is shown again when the
    // transfer hands back to it; TIMERCONFIG is the one-shot timer that
    // starts the preparation; TIMERSLEEP drives the short waits of a
    // presence check; EDITOR gives the equipment editor (loaded on demand)
    // for an unregistered device.
    TransferSequence(AppContext &context, TerminalLink &link, QWidget *mainWindow, QTimer &timerConfig,
                     QTimer &timerSleep, std::function<Form_configuracao &()> editor, QObject *parent = nullptr);
    ~TransferSequence() override;

    // "Transferir Dados": shows the transfer window and starts the
    // preparation; while a transfer is already on, only brings its window up.
    void open();

    bool isRunning() const;
    Form_actualizacao *transferWindow() const { return m_transferWindow; }
    Form_rel_act *reportWindow() const { return m_reportWindow; }

    // TransferHandOffs
    qint32 updateNumber() override;
    void startTransferAnimation() override;
    bool decodeAndRecordDevice(const RecordPages &pages) override;
    void endTransfer(const QByteArray &endCode) override;
    void stopFailedTransfer() override;
    void transferFailed(const std::exception &error) override;
    void portLost(const PortError &error) override;

    // The receiver of the line, whose silence limit tests shorten.
    Receiver &receiver();

private:
    enum class Phase { Idle, CheckingPresence, WaitingForKey };

    void prepare();
    void startReading();
    void beginUpdateReport();
    void stop();
    // The transfer ends before its end frame (a failure, a port gone): the
    // line idle, the transfer window gone, the main window back.
    void abandonTransfer();
    Recorder &recorder();
    void setLinkIdle();
    void reportClosed();
    void stopAtUnregisteredDevice(const QString &sn);
    void showInterruptedDevice(const QString &sn);
    Form_actualizacao &ensureTransferWindow();
    Form_rel_act &ensureReportWindow();
    void showTransferWindow();
    void unloadTransferWindow();
    void transferWindowClosed();
    void tellPortUnavailable(const PortError &error);

    AppContext &m_context;
    TerminalLink &m_link;
    QWidget *m_mainWindow;
    QTimer &m_timerConfig;
    QTimer &m_timerSleep;
    std::function<Form_configuracao &()> m_editor;
    Phase m_phase = Phase::Idle;
    // The user closed the transfer window while the terminal was being asked.
    bool m_givenUp = false;
    // The connection that records the devices of the transfer being read.
    std::unique_ptr<Recorder> m_recorder;
    QPointer<Form_actualizacao> m_transferWindow;
    QPointer<Form_rel_act> m_reportWindow;
    // The report of the update being read, as far as it goes: a report
    // window made anew (the user closed it meanwhile) starts from it.
    struct UpdateInProgress {
        qint32 numero = 0;
        std::vector<UpdateReportRow> rows;
        int alerts = 0;
    };
    UpdateInProgress m_update;
    // The update whose end came but whose number could not be advanced.
    std::optional<qint32> m_unadvancedUpdate;
};

} // namespace brisvana
