#pragma once

#include "platform/result_table.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brisvana {

class AppContext;
class FlexGrid;

// The settlement statements issued to one client (a name in one locality):
// the list with their periods and balances, one of them shown as it was
// issued with its balance and payments, the payments made against it, and
// its printed pages again as issued.
class IssuedStatementsWindow : public QWidget {
    Q_OBJECT
public:
    IssuedStatementsWindow(AppContext &context, QWidget *owner, const QString &nome, const QString &localidade);

    // Lists the client's statements again and shows NUMERO (the last one
    // when none is given or it is not the client's).
    void refresh(std::optional<qint32> numero = std::nullopt);

    const ResultTable &list() const { return m_list; }
    const ResultTable &shown() const { return m_shown; }

private:
    std::optional<qint32> chosenNumber() const;
    void showChosen();
    void recordPayment();
    void print(bool preview);

    AppContext &m_context;
    QString m_nome;
    QString m_localidade;
    ResultTable m_list;
    ResultTable m_shown;
    FlexGrid *Grid_emitidos = nullptr;
    QComboBox *Combo_numero = nullptr;
    QPushButton *Command_mostrar = nullptr;
    FlexGrid *Grid_acerto = nullptr;
    QDateEdit *Date_pagamento = nullptr;
    QLineEdit *Text_valor = nullptr;
    QLabel *Label_valor = nullptr;
    QPushButton *Command_pagamento = nullptr;
    QPushButton *Command_previsualizar = nullptr;
    QPushButton *Command_imprimir = nullptr;
    QPushButton *Command_exportar = nullptr;
    QPushButton *Command_anterior = nullptr;
};

} // namespace brisvana
