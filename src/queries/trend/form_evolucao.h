#pragma once

#include "platform/result_table.h"
#include "queries/chart/chart_data.h"
#include "queries/settlement/settlement.h"
#include "queries/trend/trend.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace brisvana {

class AppContext;
class FlexGrid;
class PeriodClientPanel;

// The trend: takings and income month by month for a client, a town or a
// device, over up to ten years, each month beside the same month a year
// before, as a chart and as a grid.
class Form_evolucao : public QWidget {
    Q_OBJECT
public:
    Form_evolucao(AppContext &context, QWidget *owner);

    // Runs the trend of the chosen client, town or device (the "Actualizar"
    // button).
    void runTrend();

    const ResultTable &result() const { return m_result; }
    const ChartData &chart() const { return m_chart; }
    FlexGrid &grid() { return *MSFlexGrid1; }

private:
    void listChoices();
    void showResult(const std::vector<trend::Month> &months, const QString &title);

    AppContext &m_context;
    std::vector<SettlementClient> m_clients;
    QStringList m_localities;
    QStringList m_devices;
    ResultTable m_result;
    ChartData m_chart;

    QRadioButton *Option_cliente = nullptr;
    QRadioButton *Option_localidade = nullptr;
    QRadioButton *Option_sn = nullptr;
    QLabel *Label_escolha = nullptr;
    QComboBox *Combo_escolha = nullptr;
    // The months, the grid.
    PeriodClientPanel *m_period = nullptr;
    QPushButton *Command_ver = nullptr;
    QWidget *Chart_evolucao = nullptr; // a chart view
    FlexGrid *MSFlexGrid1 = nullptr;
    QPushButton *Command_guardar = nullptr;
    QPushButton *Command_exportar = nullptr;
    QPushButton *Command_anterior = nullptr;
};

} // namespace brisvana
