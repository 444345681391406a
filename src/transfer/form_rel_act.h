#pragma once

#include "platform/result_table.h"
#include "store/update_report.h"

#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace brisvana {

class AppContext;
class FlexGrid;

// The report of the update that is being, or has just been, transferred:
// one row per recorded device, then the totals row.
class Form_rel_act : public QWidget {
    Q_OBJECT
public:
    explicit Form_rel_act(AppContext &context, QWidget *parent = nullptr);

    // A new start of the report, as the window first shows it (the header
    // row and one empty row, no interruption text), then ROWS: the devices
    // an earlier attempt at the same update recorded.
    void startReport(const std::vector<UpdateReportRow> &rows);
    // Fills the empty last row with a recorded device and appends a new
    // empty row; ROW is the number of the device row (1 for the first).
    void addDeviceRow(int row, const UpdateReportRow &device);
    // The totals row at the end of a transfer, after two more empty rows.
    void addTotalsRow(int deviceRows, qint64 total_apuro, float total_receita);
    void showInterruption(const QString &text);
    void hideInterruption();
    // Readings that were already stored and were not counted again.
    void showSkippedReadings(int count);
    // The alerts of update NUMERO: COUNT already stored for it when the
    // reading starts (those of an update retried), then those of each device
    // recorded as it is added.
    void startAlerts(qint32 updateNumber, int count);
    void addAlerts(int count);

    FlexGrid &grid() { return *MSFlexGrid1; }
    // What the grid shows, typed, as it is exported.
    ResultTable result() const;

signals:
    // The window has closed.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void resetGrid();
    void printReport();
    void showAlertCount();
    void openAlerts();
    // The collector of the update, below the grid when any is registered.
    void listCollectors();
    void collectorChosen();
    void openCashCount();

    AppContext &m_context;
    std::vector<UpdateReportRow> m_rows;        // the device rows shown
    std::optional<UpdateReportTotals> m_totals; // once the update is complete
    FlexGrid *MSFlexGrid1 = nullptr;
    QPushButton *Command_imprimir = nullptr;
    QPushButton *Command_anterior = nullptr;
    QLabel *Label_interrupcao = nullptr;
    QLabel *Label_repetidas = nullptr;
    qint32 m_updateNumber = 0;
    int m_alerts = 0;
    QLabel *Label_alertas = nullptr;
    QPushButton *Command_alertas = nullptr;
    QLabel *m_collectorCaption = nullptr;
    QComboBox *m_collectorChoice = nullptr;
    QPushButton *m_cashCountButton = nullptr;
};

} // namespace brisvana
