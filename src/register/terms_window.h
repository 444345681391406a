#pragma once

#include "store/contract_terms.h"

#include <QWidget>

#include <optional>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brisvana {

class AppContext;
class FlexGrid;

// The clients' contract terms (TbCondicoes): a grid of every client's terms
// from each day, and the boxes of the terms chosen in it or being added.
// "Guardar" stores the boxes' terms, replacing those of the same client
// from the same day; "Apagar" forgets the chosen ones. Money and the tax are
// typed as the program's language writes numbers; a text that is no amount
// is refused with a message naming its box.
class TermsWindow : public QWidget {
    Q_OBJECT
public:
    explicit TermsWindow(AppContext &context, QWidget *owner = nullptr);

private:
    void showTerms();
    void termsChosen(int row);
    void storeTerms();
    void removeTerms();
    // The amount typed in BOX in hundredths (cents, or hundredths of a
    // percent); empty is zero. Nothing, after telling the user, when it is
    // no amount.
    std::optional<qint64> typedHundredths(QLineEdit *box, QLabel *caption);

    AppContext &m_context;
    std::vector<ContractTerms> m_terms;
    FlexGrid *m_grid = nullptr;
    QLineEdit *m_client = nullptr;
    QLabel *m_clientCaption = nullptr;
    QLineEdit *m_locality = nullptr;
    QLabel *m_localityCaption = nullptr;
    QDateEdit *m_from = nullptr;
    QLabel *m_fromCaption = nullptr;
    QLineEdit *m_tax = nullptr;
    QLabel *m_taxCaption = nullptr;
    QLineEdit *m_fee = nullptr;
    QLabel *m_feeCaption = nullptr;
    QLineEdit *m_minimum = nullptr;
    QLabel *m_minimumCaption = nullptr;
    QLineEdit *m_percentage = nullptr;
    QLabel *m_percentageCaption = nullptr;
    QPushButton *m_store = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_back = nullptr;
};

} // namespace brisvana
