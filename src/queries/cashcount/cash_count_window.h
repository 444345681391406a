#pragma once

#include "platform/result_table.h"
#include "queries/overshort/over_short.h"

#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brisvana {

class AppContext;
class FlexGrid;

// The cash count of an update: a line a café (client and locality) with the
// takings its devices recorded, the cash counted, the difference and its
// cause; below it the boxes where the cash (and, for machines, the coins of
// each value) counted at a café is typed, and the limits past which a
// difference is an alert. Money is typed as the program's language writes
// it (a decimal comma in Portuguese, a point in English).
class CashCountWindow : public QWidget {
    Q_OBJECT
public:
    CashCountWindow(AppContext &context, QWidget *owner);

    // Shows update NUMERO.
    void showUpdate(qint32 numero);
    // Stores what the boxes hold for the chosen café (the "Guardar" button).
    void storeCount();
    // Stores the limits (the "Guardar limites" button).
    void storeLimits();

    const ResultTable &result() const { return m_result; }

signals:
    // A count or the limits were stored: the alerts of an update may differ.
    void countsChanged();

private:
    void listUpdates();
    void updateChosen();
    void cafeChosen();
    // The amount typed in BOX, captioned CAPTION; nothing, once the user was
    // told, for text that is no amount. EMPTY gives an empty box's value.
    std::optional<std::optional<qint64>> typedAmount(QLineEdit *box, QLabel *caption);
    std::optional<std::optional<qint64>> typedCoins(QLineEdit *box, QLabel *caption);

    AppContext &m_context;
    ResultTable m_result;
    qint32 m_numero = 0;
    std::vector<over_short::CafeCount> m_cafes;
    QLabel *m_updateCaption = nullptr;
    QComboBox *m_update = nullptr;
    FlexGrid *m_grid = nullptr;
    QLabel *m_cafeCaption = nullptr;
    QComboBox *m_cafe = nullptr;
    QLabel *m_countedCaption = nullptr;
    QLineEdit *m_counted = nullptr;
    QLabel *m_coinCaptions[3] = {};
    QLineEdit *m_coins[3] = {};
    QPushButton *m_store = nullptr;
    QLabel *m_limitEurosCaption = nullptr;
    QLineEdit *m_limitEuros = nullptr;
    QLabel *m_limitPercentCaption = nullptr;
    QLineEdit *m_limitPercent = nullptr;
    QPushButton *m_storeLimits = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_back = nullptr;
};

} // namespace brisvana
