#pragma once

#include "platform/result_table.h"
#include "queries/alerts/alert_list.h"

#include <QWidget>

#include <utility>
#include <vector>

class QComboBox;
class QPushButton;

namespace brisvana {

class AppContext;
class FlexGrid;
class PeriodClientPanel;

// The readings that disagree with the reading of the same device before
// them, over a period, for every device, one client (a name in one
// locality) or one device; or those of one update.
class Form_alertas : public QWidget {
    Q_OBJECT
public:
    Form_alertas(AppContext &context, QWidget *mainWindow);

    // Lists the alerts of the chosen period and client or device (the
    // "Ver" button).
    void showAlerts();
    // Lists the alerts of update NUMERO, whatever their days.
    void showUpdate(qint32 numero);

    const ResultTable &result() const { return m_result; }
    FlexGrid &grid() { return *MSFlexGrid1; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The list of devices, the choice after the client's locality.
    QComboBox *deviceChoice() const;
    void listChoices();
    void list(const QDate &first, const QDate &last, const AlertSelection &selection);

    AppContext &m_context;
    QWidget *m_mainWindow;
    ResultTable m_result;
    // The period, "Todos", the client's name and locality or a device, the
    // grid.
    PeriodClientPanel *m_selection = nullptr;
    FlexGrid *MSFlexGrid1 = nullptr;
    QPushButton *Command_exportar = nullptr;
    QPushButton *Command_anterior = nullptr;
    QPushButton *Command_ver = nullptr;
};

} // namespace brisvana
