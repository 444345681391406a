#pragma once

#include "platform/result_table.h"
#include "queries/settlement/settlement.h"
#include "reports/report_printing.h"

#include <QDate>
#include <QWidget>

#include <optional>

class QPushButton;

namespace brisvana {

class AppContext;
class FlexGrid;
class PeriodClientPanel;

// The settlement statement of a period for every client or one client (a
// name in one locality): per device the takings, the percentage, the
// operator's income, the client's part, the days and the reading times, and
// per client the totals; printed one client a page, for both to sign.
class Form_acerto : public QWidget {
    Q_OBJECT
public:
    Form_acerto(AppContext &context, QWidget *mainWindow);

    // Runs the statement (the "Actualizar" button).
    void runStatement();

    const ResultTable &result() const { return m_result; }
    FlexGrid &grid() { return *MSFlexGrid1; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void listClients();
    void nameChosen();
    void print(ReportDestination destination);
    // Issues the statement shown, of one client ("Emitir").
    void issueStatement();
    // The statements issued to the client chosen.
    void showIssued(std::optional<qint32> numero = std::nullopt);

    AppContext &m_context;
    QWidget *m_mainWindow;
    ResultTable m_result;          // what the grid shows, and what TbAcertoContas holds
    bool m_statementShown = false; // TbAcertoContas holds what the grid shows
    // The period and client of the statement the grid shows, which "Emitir" issues.
    QDate m_shownFirst;
    QDate m_shownLast;
    SettlementSelection m_shownSelection;
    std::vector<SettlementClient> m_clientsWithTakings;
    // The period, "Todos", the client's name and locality, the grid.
    PeriodClientPanel *m_selection = nullptr;
    FlexGrid *MSFlexGrid1 = nullptr;
    QPushButton *Command_previsualizar = nullptr;
    QPushButton *Command_imprimir = nullptr;
    QPushButton *Command_exportar = nullptr;
    QPushButton *Command_anterior = nullptr;
    QPushButton *Command_ver = nullptr;
    QPushButton *Command_emitir = nullptr;
    QPushButton *Command_emitidos = nullptr;
};

} // namespace brisvana
