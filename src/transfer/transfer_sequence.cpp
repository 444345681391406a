#include "transfer/transfer_sequence.h"

#include "context/app_context.h"
#include "link/decoding.h"
#include "link/port_failure.h"
#include "link/serial_port.h"
#include "link/terminal_link.h"
#include "link/terminal_presence.h"
#include "platform/message_service.h"
#include "queries/alerts/alert_list.h"
#include "register/form_configuracao.h"
#include "store/backup.h"
#include "store/database.h"
#include "store/device_register.h"
#include "store/recording.h"
#include "store/settings.h"
#include "store/update_report.h"
#include "transfer/form_actualizacao.h"
#include "transfer/form_rel_act.h"

#include <QPushButton>
#include <QTimer>

namespace brisvana {

namespace {

// The receive threshold the link is left with while it is idle.
constexpr int kIdleThreshold = 6;

} // namespace

TransferSequence::TransferSequence(AppContext &context, TerminalLink &link, QWidget *mainWindow, QTimer &timerConfig,
                                   QTimer &timerSleep, std::function<Form_configuracao &()> editor, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_link(link)
    , m_mainWindow(mainWindow)
    , m_timerConfig(timerConfig)
    , m_timerSleep(timerSleep)
    , m_editor(std::move(editor))
{
    m_timerConfig.setSingleShot(true);
    m_timerConfig.setInterval(1);
    connect(&m_timerConfig, &QTimer::timeout, this, &TransferSequence::prepare);
    connect(&m_link.receiver, &Receiver::identificationReceived, this, [this] {
        if (m_phase == Phase::WaitingForKey) {
            m_phase = Phase::Idle;
            if (m_transferWindow)
                m_transferWindow->startButton()->click();
        }
    });
    m_link.receiver.setHandOffs(this);
}

TransferSequence::~TransferSequence()
{
    m_link.receiver.setHandOffs(nullptr);
}

bool TransferSequence::isRunning() const
{
    return m_phase != Phase::Idle || m_timerConfig.isActive() || m_context.state.transferencia_em_curso == 1;
}

Form_actualizacao &TransferSequence::ensureTransferWindow()
{
    if (!m_transferWindow) {
        m_transferWindow = new Form_actualizacao(m_context.state.icone_sobe, m_mainWindow);
        connect(m_transferWindow->startButton(), &QPushButton::clicked, this, &TransferSequence::startReading);
        connect(m_transferWindow, &Form_actualizacao::closed, this, &TransferSequence::transferWindowClosed);
    }
    return *m_transferWindow;
}

Form_rel_act &TransferSequence::ensureReportWindow()
{
    if (!m_reportWindow) {
        m_reportWindow = new Form_rel_act(m_context, m_mainWindow);
        connect(m_reportWindow, &Form_rel_act::unloaded, this, &TransferSequence::reportClosed);
        // A report closed while its update was being read comes back with
        // the devices recorded so far.
        m_reportWindow->startReport(m_update.rows);
        m_reportWindow->startAlerts(m_update.numero, m_update.alerts);
    }
    return *m_reportWindow;
}

void TransferSequence::setLinkIdle()
{
    m_context.state.link.estado_leitura = 0;
    if (m_link.port.isOpen())
        m_link.port.close();
    m_link.port.setRThreshold(kIdleThreshold);
}

void TransferSequence::reportClosed()
{
    // The window is on its way out: what comes next goes to a new one.
    m_reportWindow = nullptr;
    // The report of an earlier update, closed while the next one is being
    // read, leaves the line to it.
    if (!isRunning())
        setLinkIdle();
}

void TransferSequence::showTransferWindow()
{
    ensureTransferWindow().show();
}

void TransferSequence::unloadTransferWindow()
{
    if (m_transferWindow) {
        m_transferWindow->hide();
        m_transferWindow->deleteLater();
        m_transferWindow = nullptr;
    }
}

void TransferSequence::transferWindowClosed()
{
    // Before the key has been read nothing is stored yet: closing the window
    // gives the transfer up. While frames come in, it only hides the window.
    switch (m_phase) {
    case Phase::CheckingPresence:
        // The check ends by itself within moments; nothing follows it.
        m_givenUp = true;
        break;
    case Phase::WaitingForKey:
        m_phase = Phase::Idle;
        setLinkIdle();
        break;
    case Phase::Idle:
        if (!m_timerConfig.isActive())
            return;
        m_timerConfig.stop();
        break;
    }
    if (m_mainWindow)
        m_mainWindow->show();
}

void TransferSequence::open()
{
    if (isRunning()) {
        // A transfer is on: its window comes to the front, nothing restarts.
        Form_actualizacao &w = ensureTransferWindow();
        w.show();
        w.raise();
        w.activateWindow();
        return;
    }
    Form_actualizacao &w = ensureTransferWindow();
    w.show();
    w.raise();
    // A copy of the three files before anything of the key is written. A
    // copy that cannot be made does not keep the key from being read.
    try {
        backupBeforeTransfer(m_context.workingFolder);
    } catch (const BackupError &error) {
        qWarning("brisvana: no backup before the transfer: %s", error.what());
    }
    m_timerConfig.start();
}

void TransferSequence::tellPortUnavailable(const PortError &error)
{
    m_context.messages.show(portUnavailableMessage(
        tr("A porta seleccionada não existe ou está a ser utilizada! Selecione outra porta."), error));
}

void TransferSequence::prepare()
{
    ProgramState &state = m_context.state;
    state.link.estado_leitura = 0;
    // A new reading: no page of an earlier attempt may complete a record.
    state.link.receivedPages = 0;
    state.link.readingFailed = false;
    SerialPort &port = m_link.port;
    if (port.isOpen())
        port.close();
    if (!state.link.terminal_presente) {
        // The start-up found no terminal: the port may have been changed
        // since, or the terminal switched on. It is asked again on the
        // current port before it is said to be missing.
        m_phase = Phase::CheckingPresence;
        m_givenUp = false;
        try {
            runPresenceCheck(port, state.link, m_timerSleep);
        } catch (const PortError &error) {
            m_phase = Phase::Idle;
            if (!m_givenUp)
                tellPortUnavailable(error);
            return;
        }
        m_phase = Phase::Idle;
        if (m_givenUp) {
            // The user closed the window meanwhile.
            if (m_transferWindow)
                m_transferWindow->hide();
            return;
        }
    }
    if (!state.link.terminal_presente) {
        if (m_transferWindow)
            m_transferWindow->hide();
        if (m_mainWindow)
            m_mainWindow->show();
        m_context.messages.inform(errorTitle(), tr("Verifique se o terminal esta ligado ao PC, e repita o processo!"));
        return;
    }
    try {
        port.setRThreshold(8);
        if (!port.isOpen())
            port.open();
        // What the line still holds (a late answer to the presence check)
        // is not the key's identification.
        port.discardInput();
        port.output("/*%");
    } catch (const PortError &error) {
        tellPortUnavailable(error);
        return;
    }
    // Waits, without blocking anything, until the key is in the terminal
    // and the receiver has taken its identification.
    m_phase = Phase::WaitingForKey;
}

void TransferSequence::startReading()
{
    ProgramState &state = m_context.state;
    state.relatorio.data_sistema.clear();
    if (state.transferencia_em_curso == 1) {
        m_context.messages.beep();
        return;
    }
    SerialPort &port = m_link.port;
    try {
        if (!port.isOpen())
            port.open();
        beginUpdateReport();
        // Nothing that came before "/3%" is a frame.
        port.discardInput();
        port.output("/3%");
        m_link.receiver.expectFrames();
    } catch (const DatabaseError &error) {
        // The terminal waits for "/3%": it is told to stop instead.
        try {
            port.output("/2%");
        } catch (const PortError &) {
        }
        transferFailed(error);
        return;
    } catch (const PortError &error) {
        tellPortUnavailable(error);
        return;
    }
    state.transferencia_em_curso = 1;
}

void TransferSequence::beginUpdateReport()
{
    qint32 numero = 0;
    Database reports(DatabaseFile::Reports, m_context.workingFolder);
    {
        Database definicoes(DatabaseFile::Definicoes, m_context.workingFolder);
        numero = readUpdateNumber(definicoes);
        // An update whose end could not advance its number (its file was
        // locked, say) gives it up now: two transfers never record under one
        // number. While the number cannot be advanced no update begins.
        bool ended = m_unadvancedUpdate == numero;
        if (!ended) {
            Database dados(DatabaseFile::Dados, m_context.workingFolder);
            ended = update_report::endedUnderItsNumber(dados, reports, numero);
        }
        if (ended) {
            advanceUpdateNumber(definicoes);
            numero = readUpdateNumber(definicoes);
        }
        m_unadvancedUpdate.reset();
    }
    const std::vector<UpdateReportRow> rows = update_report::begin(reports, numero);

    // The grid and its totals start from the same rows as the printed report:
    // none for a new update, those of the earlier attempts at a retried one.
    UpdateReportTotals &totals = m_context.state.relatorio;
    totals.linhas_relatorio = 0;
    totals.total_apuro = 0;
    totals.total_receita = 0.0f;
    for (const UpdateReportRow &row : rows)
        totals.count(row);
    // A retried update shows the alerts its earlier attempts stored.
    Database dados(DatabaseFile::Dados, m_context.workingFolder);
    m_update = UpdateInProgress{numero, rows, alert_list::countOfUpdate(dados, numero)};
    // A report window made now starts from the update (ensureReportWindow);
    // one still open from the update before starts again.
    if (m_reportWindow) {
        m_reportWindow->startReport(m_update.rows);
        m_reportWindow->startAlerts(m_update.numero, m_update.alerts);
    } else {
        ensureReportWindow();
    }
}

Recorder &TransferSequence::recorder()
{
    if (!m_recorder)
        m_recorder = std::make_unique<Recorder>(m_context.workingFolder);
    return *m_recorder;
}

qint32 TransferSequence::updateNumber()
{
    return recorder().updateNumber();
}

void TransferSequence::startTransferAnimation()
{
    if (m_transferWindow)
        m_transferWindow->startMoving();
}

void TransferSequence::stop()
{
    m_link.receiver.stopExpectingFrames();
    if (m_transferWindow)
        m_transferWindow->stopMoving();
    m_context.state.icone_sobe = true;
    m_context.state.transferencia_em_curso = 0;
    // The files are let go with the transfer.
    m_recorder.reset();
}

void TransferSequence::stopFailedTransfer()
{
    stop();
}

void TransferSequence::abandonTransfer()
{
    m_phase = Phase::Idle;
    stop();
    setLinkIdle();
    unloadTransferWindow();
    if (m_mainWindow)
        m_mainWindow->show();
}

void TransferSequence::transferFailed(const std::exception &error)
{
    // The transfer is over: a new "Transferir Dados" starts a fresh one.
    abandonTransfer();
    if (const auto *databaseError = dynamic_cast<const DatabaseError *>(&error))
        m_context.tellDatabaseFailure(*databaseError);
    else
        m_context.messages.inform(Receiver::kProgramTitle, Receiver::kGeneralFailureText);
}

Receiver &TransferSequence::receiver()
{
    return m_link.receiver;
}

void TransferSequence::portLost(const PortError &error)
{
    // The presence check that is running fails by itself and says so; an
    // idle line, or a transfer that has ended, has nothing to give up.
    if (m_phase == Phase::CheckingPresence)
        return;
    if (m_phase != Phase::WaitingForKey && m_context.state.transferencia_em_curso != 1)
        return;
    // The device went away (an adapter pulled out): the transfer ends at
    // once, told as the port it is.
    abandonTransfer();
    tellPortUnavailable(error);
}

bool TransferSequence::decodeAndRecordDevice(const RecordPages &pages)
{
    ProgramState &state = m_context.state;
    state.registo_recolha = descodifica_leitura(pages, state.registo_recolha);
    // A clock that gives no real day and time (hour 24, minute 77) means
    // the record is not what the device meant to write: nothing of it can
    // be dated, ordered or told apart from another reading.
    if (!state.registo_recolha.isRealReading())
        return false;
    QStringList pageTexts;
    for (const QByteArray &page : pages)
        pageTexts << QString::fromLatin1(page);

    // A failure is thrown to the receiver: nothing of this device was
    // stored, and the terminal is told to stop rather than to go on.
    const RecordingResult result =
        recorder().record(state.registo_recolha, pageTexts, state.link.numero_actualizacao, state.relatorio);

    switch (result.outcome) {
    case RecordingResult::Outcome::Recorded: {
        Form_rel_act &report = ensureReportWindow();
        report.addDeviceRow(state.relatorio.linhas_relatorio, result.row);
        report.addAlerts(int(result.alerts.size()));
        m_update.rows.push_back(result.row);
        m_update.alerts += int(result.alerts.size());
        break;
    }
    case RecordingResult::Outcome::Unregistered: stopAtUnregisteredDevice(result.sn); break;
    case RecordingResult::Outcome::AlreadyStored: break;
    }
    return true;
}

void TransferSequence::stopAtUnregisteredDevice(const QString &sn)
{
    ProgramState &state = m_context.state;
    m_link.receiver.stopExpectingFrames();
    m_link.port.output("/2%");
    m_recorder.reset();
    state.dispositivo_desconhecido = 1;
    if (m_transferWindow) {
        m_transferWindow->stopMoving();
        m_transferWindow->hide();
    }
    Form_configuracao &editor = m_editor();
    // The editor's return to the transfer: the transfer window flashes up
    // behind its message, then goes.
    // (Qt makes a unique connection only to a member function.)
    connect(&editor, &Form_configuracao::returningToTransfer, this, &TransferSequence::showTransferWindow,
            Qt::UniqueConnection);
    connect(&editor, &Form_configuracao::returnedToTransfer, this, &TransferSequence::unloadTransferWindow,
            Qt::UniqueConnection);
    editor.openForUnknownDevice(sn);
    state.transferencia_em_curso = 0;
    state.icone_sobe = true;
    m_context.messages.inform(
        QStringLiteral("Actualização"),
        QStringLiteral("O dispositivo com SN: ") + sn
            + QStringLiteral(" não consta na base de dados! Por favor actualize a base de dados!"));
}

void TransferSequence::showInterruptedDevice(const QString &sn)
{
    std::optional<ClientPlace> client;
    {
        Database definicoes(DatabaseFile::Definicoes, m_context.workingFolder);
        client = device_register::firstClientOf(definicoes, sn);
    }
    if (!client) {
        // A device the register does not know: nothing to name.
        ensureReportWindow().hideInterruption();
        return;
    }
    const QString text = QStringLiteral("O processo de recolha de informação foi interrompido no equipameno ") + sn
                         + QStringLiteral(", em ") + client->nome + QStringLiteral(" - ") + client->localidade
                         + QStringLiteral("!");
    m_context.messages.inform(QStringLiteral("Atenção!"), text);
    ensureReportWindow().showInterruption(text);
}

void TransferSequence::endTransfer(const QByteArray &endCode)
{
    ProgramState &state = m_context.state;
    const QString interrupted = frame::interruptedDevice(endCode);
    if (!interrupted.isEmpty())
        showInterruptedDevice(interrupted);
    stop();
    if (m_transferWindow)
        m_transferWindow->hide();

    Form_rel_act &report = ensureReportWindow();
    report.show();
    report.raise();
    UpdateReportTotals &totals = state.relatorio;
    report.addTotalsRow(totals.linhas_relatorio, totals.total_apuro, totals.total_receita);
    report.showSkippedReadings(totals.readingsSkipped);
    totals = UpdateReportTotals{};

    // The update is over: its number is given up, and until that is done
    // the next transfer does not begin (beginUpdateReport).
    const qint32 numero = state.link.numero_actualizacao;
    m_unadvancedUpdate = numero;
    {
        Database reports(DatabaseFile::Reports, m_context.workingFolder);
        update_report::end(reports, numero);
    }
    Database definicoes(DatabaseFile::Definicoes, m_context.workingFolder);
    advanceUpdateNumber(definicoes);
    m_unadvancedUpdate.reset();
}

} // namespace brisvana
