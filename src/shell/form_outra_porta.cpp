/*
 * A modeless dialog that ties one of the ports Com 1 to Com 4 to a serial device. It lists the
 * devices found and shows what the chosen port opens. The user can pick a device from the list,
 * type its name, or go back to the port's default. Each choice is stored in the Definicoes
 * database and handed to the serial port from the re-read table. It is then announced through
 * deviceChosen with the port's number, which the main window connects to its own port selection.
 */
#include "shell/form_outra_porta.h"

#include "context/app_context.h"
#include "link/serial_port.h"
#include "platform/message_service.h"
#include "platform/named_widget.h"
#include "store/database.h"
#include "store/settings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

namespace brisvana {

Form_outra_porta::Form_outra_porta(AppContext &context, SerialPort &port, int first, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_port(port)
{
    setObjectName(QStringLiteral("Form_outra_porta"));
    // The dialog deletes itself when closed, so each opening builds it afresh and lists the
    // devices anew.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(tr("Outra porta"));

    Grid_dispositivos = named<QTableWidget>(this, "Grid_dispositivos");
    Grid_dispositivos->setColumnCount(5);
    Grid_dispositivos->setHorizontalHeaderLabels(
        {tr("Dispositivo"), tr("Descrição"), tr("Fabricante"), tr("Número de série"), tr("Nome estável")});
    Grid_dispositivos->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_dispositivos->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid_dispositivos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_dispositivos->verticalHeader()->hide();
    Grid_dispositivos->horizontalHeader()->setStretchLastSection(true);
    Grid_dispositivos->setMinimumWidth(640);
    Label_dispositivos =
        namedBuddyLabel(this, "Label_dispositivos", tr("Dispositivos &encontrados:"), Grid_dispositivos);

    Combo_porta = named<QComboBox>(this, "Combo_porta");
    for (int number = 1; number <= 4; ++number)
        Combo_porta->addItem(QStringLiteral("Com %1").arg(number), number);
    // FIRST is a port number; anything outside 1 to 4 falls back to Com 1. Each item keeps its
    // number as data, which chosenPort reads.
    Combo_porta->setCurrentIndex(first >= 1 && first <= 4 ? first - 1 : 0);
    Label_porta = namedBuddyLabel(this, "Label_porta", tr("&Porta:"), Combo_porta);

    Text_dispositivo = named<QLineEdit>(this, "Text_dispositivo");
    Label_dispositivo = namedBuddyLabel(this, "Label_dispositivo", tr("&Dispositivo:"), Text_dispositivo);
    Label_actual = named<QLabel>(this, "Label_actual");
    Label_actual->setWordWrap(true);

    Command_usar = namedButton(this, "Command_usar", tr("&Usar nesta porta"));
    Command_repor = namedButton(this, "Command_repor", tr("&Repor a de origem"));
    Command_voltar = namedButton(this, "Command_voltar", tr("Voltar"));
    Command_usar->setDefault(true);

    auto *layout = new QGridLayout(this);
    layout->addWidget(Label_dispositivos, 0, 0, 1, 2);
    layout->addWidget(Grid_dispositivos, 1, 0, 1, 2);
    layout->addWidget(Label_porta, 2, 0);
    layout->addWidget(Combo_porta, 2, 1, Qt::AlignLeft);
    layout->addWidget(Label_dispositivo, 3, 0);
    layout->addWidget(Text_dispositivo, 3, 1);
    layout->addWidget(Label_actual, 4, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command_usar);
    buttons->addWidget(Command_repor);
    buttons->addWidget(Command_voltar);
    layout->addLayout(buttons, 5, 0, 1, 2);

    connect(Grid_dispositivos, &QTableWidget::itemSelectionChanged, this, &Form_outra_porta::takeSelectedDevice);
    // Picking another port reloads what it opens from the database.
    connect(Combo_porta, &QComboBox::currentIndexChanged, this, &Form_outra_porta::showPort);
    connect(Command_usar, &QPushButton::clicked, this, &Form_outra_porta::useDevice);
    connect(Command_repor, &QPushButton::clicked, this, &Form_outra_porta::restoreDefault);
    connect(Command_voltar, &QPushButton::clicked, this, &QDialog::close);

    listDevices();
    showPort();
}

int Form_outra_porta::chosenPort() const
{
    return Combo_porta->currentData().toInt();
}

void Form_outra_porta::listDevices()
{
    // The device list is kept so that a grid row can be mapped back to its device in
    // takeSelectedDevice.
    m_devices = serialDevicesFound();
    Grid_dispositivos->setRowCount(int(m_devices.size()));
    for (int row = 0; row < m_devices.size(); ++row) {
        const SerialDevice &d = m_devices.at(row);
        const QStringList cells{d.systemLocation, d.description, d.manufacturer, d.serialNumber, d.stableName};
        for (int column = 0; column < cells.size(); ++column)
            Grid_dispositivos->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    Grid_dispositivos->resizeColumnsToContents();
}

void Form_outra_porta::showPort()
{
    const int number = chosenPort();
    QMap<int, QString> assigned;
    // The table is read each time. If the read fails, assigned stays empty and the label names the
    // default device.
    m_context.withDatabase(DatabaseFile::Definicoes,
                           [&](Database &definicoes) { assigned = readPortDevices(definicoes); });
    Text_dispositivo->setText(assigned.value(number));
    // Without an entry for the port, the label names the device the port opens by default.
    Label_actual->setText(
        assigned.contains(number)
            ? tr("A Com %1 abre %2.").arg(number).arg(assigned.value(number))
            : tr("A Com %1 abre %2, o dispositivo de origem.").arg(number).arg(serialDeviceForPort(number)));
}

void Form_outra_porta::takeSelectedDevice()
{
    const QList<QTableWidgetItem *> selected = Grid_dispositivos->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = selected.first()->row();
    // The bound check keeps a selection from reading past the kept list. The field gets the
    // device's name to keep, which the user may still edit.
    if (row >= 0 && row < m_devices.size())
        Text_dispositivo->setText(m_devices.at(row).nameToKeep());
}

void Form_outra_porta::keep(const QString &device)
{
    const int number = chosenPort();
    const bool kept = m_context.withDatabase(DatabaseFile::Definicoes, [&](Database &definicoes) {
        // After storing, the port takes the re-read table, so it opens the new device without a
        // restart.
        storePortDevice(definicoes, number, device);
        m_port.assignDevices(readPortDevices(definicoes));
    });
    // When the database cannot be used, neither the label nor the main window is told of a change.
    if (!kept)
        return;
    showPort();
    emit deviceChosen(number);
}

void Form_outra_porta::useDevice()
{
    const QString device = Text_dispositivo->text().trimmed();
    // A blank or all-space name is refused with a hint, and focus returns to the field.
    if (device.isEmpty()) {
        m_context.messages.inform(windowTitle(), tr("Escolha um dispositivo da lista ou escreva o seu nome."),
                                  MessageIcon::Information);
        Text_dispositivo->setFocus();
        return;
    }
    keep(device);
}

void Form_outra_porta::restoreDefault()
{
    // Bypasses useDevice's check, so an empty name is stored for the chosen port.
    keep(QString());
}

} // namespace brisvana
