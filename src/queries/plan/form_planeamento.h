#pragma once

#include "platform/result_table.h"
#include "queries/plan/visit_plan.h"
#include "reports/report_printing.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace brisvana {

class AppContext;
class FlexGrid;

// The visit plan of a day: the active devices worth a visit, each with its
// client, locality, last reading, expected takings and income, the days to
// the limit of its ring and why it is listed; grouped by locality with
// subtotals, printed as a route sheet.
class Form_planeamento : public QWidget {
    Q_OBJECT
public:
    Form_planeamento(AppContext &context, QWidget *mainWindow);

    // Runs the plan of the chosen day (the "Actualizar" button).
    void runPlan();

    const ResultTable &result() const { return m_result; }
    FlexGrid &grid() { return *MSFlexGrid1; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void listChoices();
    std::optional<PlanChoice> chosen();
    void print(ReportDestination destination);

    AppContext &m_context;
    QWidget *m_mainWindow;
    ResultTable m_result;     // what the grid shows, and what TbPlaneamento holds
    bool m_planShown = false; // TbPlaneamento holds what the grid shows
    QDateEdit *DTPicker_dia = nullptr;
    QLineEdit *Text_minimo = nullptr;
    QComboBox *Combo_nome = nullptr;
    QComboBox *Combo_localidade = nullptr;
    FlexGrid *MSFlexGrid1 = nullptr;
    QPushButton *Command_previsualizar = nullptr;
    QPushButton *Command_imprimir = nullptr;
    QPushButton *Command_exportar = nullptr;
    QPushButton *Command_anterior = nullptr;
    QPushButton *Command_ver = nullptr;
};

} // namespace brisvana
