#pragma once

#include "platform/result_table.h"
#include "queries/update/update_query.h"

#include <QWidget>

#include <vector>

class QLabel;
class QTreeWidget;

namespace brisvana {

class AppContext;

// The route of an update: the time, locality and client of every visit of
// the collector, sorted by the column whose header was clicked last.
class Form_percurso : public QWidget {
    Q_OBJECT
public:
    // The list's context menu and Ctrl+E export the visits as shown.
    explicit Form_percurso(AppContext &context, QWidget *parent = nullptr);

    // The heading across the top, naming the update.
    void setHeading(const QString &heading);
    // Removes every visit.
    void clearVisits();
    // Lists VISITS, given in the order in which they were stored, each one
    // put at the top of the list: the last stored comes first until sorted.
    void setVisits(const std::vector<update_query::Visit> &visits);
    // Sorts the visits by COLUMN (0 time, 1 locality, 2 client), ascending;
    // later changes of the list keep that order.
    void sortByColumn(int column);

    QTreeWidget &list() { return *ListView1; }
    // The visits as shown, as an export writes them.
    ResultTable result() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refill();

    QLabel *Label_actualizacao = nullptr;
    QTreeWidget *ListView1 = nullptr;
    // The visits in the order shown.
    std::vector<update_query::Visit> m_visits;
    int m_sortColumn = -1;
    bool m_centred = false;
};

} // namespace brisvana
