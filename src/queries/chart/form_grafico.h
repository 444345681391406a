#pragma once

#include "queries/chart/chart_data.h"

#include <QWidget>

class QPushButton;

namespace brisvana {

class AppContext;

// A chart of a query's result, with "Guardar gráfico…" to keep it as a PNG
// image or a PDF page.
class Form_grafico : public QWidget {
    Q_OBJECT
public:
    Form_grafico(AppContext &context, ChartData data, QWidget *owner);

    const ChartData &data() const { return m_data; }

private:
    AppContext &m_context;
    ChartData m_data;
    QWidget *Chart_grafico = nullptr; // a chart view
    QPushButton *Command_guardar = nullptr;
    QPushButton *Command_anterior = nullptr;
};

} // namespace brisvana
