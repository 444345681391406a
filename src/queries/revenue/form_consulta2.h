#pragma once

#include "platform/result_table.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace brisvana {

class AppContext;
class FlexGrid;

// Revenue between two dates for all clients, one client or one town, with
// a subtotal per client and, for all clients, a grand total.
class Form_consulta2 : public QWidget {
    Q_OBJECT
public:
    Form_consulta2(AppContext &context, QWidget *mainWindow);

    // Runs the query (the "Actualizar" button).
    void runQuery();
    // Presses "Actualizar" from code, which does nothing while it is disabled.
    void pressUpdate();

    FlexGrid &grid() { return *MSFlexGrid1; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void allClientsToggled();
    void nameChosen();
    void print();
    QString namePlaceholder() const;
    // The printed report of all clients or of one.
    static QString reportTemplateName(bool allClients);
    QString localityPlaceholder() const;

    AppContext &m_context;
    QWidget *m_mainWindow;
    ResultTable m_result;   // what the grid shows
    bool m_queried = false; // a query filled the report's table
    bool m_queriedAllClients = false;
    QLabel *Label_inicio = nullptr;
    QDateEdit *DTPicker_inicio = nullptr;
    QLabel *Label_fim = nullptr;
    QDateEdit *DTPicker_fim = nullptr;
    QCheckBox *Check_todos = nullptr;
    QLabel *Label_nome = nullptr;
    QComboBox *Combo_nome = nullptr;
    QLabel *Label2 = nullptr;
    QComboBox *Combo_localidade = nullptr;
    FlexGrid *MSFlexGrid1 = nullptr;
    QPushButton *Command_imprimir = nullptr;
    QPushButton *Command_anterior = nullptr;
    QPushButton *Command_ver = nullptr;
};

} // namespace brisvana
