#pragma once

#include "platform/result_table.h"
#include "queries/overshort/over_short.h"
#include "reports/report_printing.h"

#include <QWidget>

#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace brisvana {

class AppContext;
class FlexGrid;
class PeriodClientPanel;

// Over and short: the cash counted at the cafés of the updates of a period
// against their devices' takings, for every collector or one, every café or
// one; a line a café of an update with the difference, its percentage and
// its cause, a subtotal for each collector; printed and exported.
class OverShortWindow : public QWidget {
    Q_OBJECT
public:
    OverShortWindow(AppContext &context, QWidget *mainWindow);

    // Runs the query (the "Actualizar" button).
    void showCounts();

    const ResultTable &result() const { return m_result; }
    QComboBox *collectorChoice() const { return m_collector; }
    PeriodClientPanel &selection() { return *m_selection; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void listClients();
    void print(ReportDestination destination);

    AppContext &m_context;
    QWidget *m_mainWindow;
    ResultTable m_result;
    bool m_reportStored = false; // TbSobrasFaltas holds what the grid shows
    PeriodClientPanel *m_selection = nullptr;
    QLabel *m_collectorCaption = nullptr;
    QComboBox *m_collector = nullptr;
    FlexGrid *m_grid = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_run = nullptr;
};

} // namespace brisvana
