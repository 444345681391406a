#pragma once

#include "platform/result_table.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brisvana {

class AppContext;
class FlexGrid;

// Priority visits: the active devices not read for a given number of days,
// sorted by client; also the start-up warning when some have waited too long.
class Form_maq_a_actualizar : public QWidget {
    Q_OBJECT
public:
    Form_maq_a_actualizar(AppContext &context, QWidget *mainWindow);

    // The one window of MAINWINDOW, made and loaded the first time it is
    // asked for (at start-up, as a rule, or from the query menu) and kept:
    // shown again with its last result.
    static Form_maq_a_actualizar &of(AppContext &context, QWidget *mainWindow);

    // The window's load: the refresh, then the captions.
    void load();
    // Runs the query for the days in the box.
    void refresh();

    FlexGrid &grid() { return *MSFlexGrid1; }

    // Whether the start-up warning hid the main window, which then stays
    // hidden until this window closes.
    bool hidMainWindow() const { return m_hidMainWindow; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setCaptions();
    void print();

    AppContext &m_context;
    QWidget *m_mainWindow;
    ResultTable m_result;     // what the grid shows
    bool m_refreshed = false; // a refresh filled the printed list's table
    bool m_hidMainWindow = false;
    QLabel *Label_pesquisa = nullptr;
    QLineEdit *Text_n_dias = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;
    FlexGrid *MSFlexGrid1 = nullptr;
    QPushButton *Command_ver = nullptr;
    QPushButton *Command_imprimir = nullptr;
    QPushButton *Command_anterior = nullptr;
};

} // namespace brisvana
