#pragma once

#include "platform/result_table.h"
#include "queries/chart/chart_data.h"
#include "queries/client/client_query.h"

#include <QWidget>

#include <exception>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brisvana {

class AppContext;
class FlexGrid;

// Query by client: the takings of one device at a client, or of all the
// client's devices, day by day between two dates, with the best and worst
// days in colour and the total and average income.
class Form_consulta : public QWidget {
    Q_OBJECT
public:
    explicit Form_consulta(AppContext &context, QWidget *parent = nullptr);
    ~Form_consulta() override;

    // The window's load: captions in the run's language, the clients of the
    // register, today in both date pickers.
    void load();

    FlexGrid &grid() { return *MSFlexGrid1; }
    // The chart of what the grid shows (no bar before a query).
    const ChartData &chart() const { return m_chart; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildWindow();
    void setCaptions();
    void enableUpdate();

    // Handlers.
    void clientChosen();
    void localitySelected();
    void allDevicesClicked(bool checked);
    void runQuery();
    void showChart();

    AppContext &m_context;
    bool m_centred = false;
    ResultTable m_result; // what the grid shows
    ChartData m_chart;    // the same as bars

    QFrame *Shape_cliente = nullptr;
    QFrame *Shape_grelha = nullptr;
    QFrame *Shape_datas = nullptr;
    QLabel *Label_cliente = nullptr;
    QComboBox *Combo_clientes = nullptr;
    QLabel *Label_localidade = nullptr;
    QComboBox *Combo_localidade = nullptr;
    QPlainTextEdit *Text_morada = nullptr;
    QLabel *Label_sn = nullptr;
    QComboBox *Combo_sn = nullptr;
    QCheckBox *Check_todos_sn = nullptr;
    QCheckBox *Check_maquinas = nullptr;
    QCheckBox *Check_contadores = nullptr;
    FlexGrid *MSFlexGrid1 = nullptr;
    QLabel *Label_intervalo = nullptr;
    QLabel *Label_inicio = nullptr;
    QDateEdit *DTPicker_inicio = nullptr;
    QLabel *Label_fim = nullptr;
    QDateEdit *DTPicker_fim = nullptr;
    QLabel *Label_receita_media = nullptr;
    QLineEdit *Text_receita_media = nullptr;
    QLabel *Label_receita_total = nullptr;
    QLineEdit *Text_receita_total = nullptr;
    QPushButton *Command_ver = nullptr;
    QPushButton *Command_anterior = nullptr;
    QPushButton *Command_grafico = nullptr;
    QFrame *Line1 = nullptr;
    QLabel *Label1 = nullptr;
    QFrame *Line2 = nullptr;
    QLabel *Label2 = nullptr;
};

} // namespace brisvana
