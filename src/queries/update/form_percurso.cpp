#include "queries/update/form_percurso.h"

#include "platform/keyboard_access.h"
#include "queries/update/route_table.h"
#include "queries/window_placement.h"
#include "reports/export_action.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brisvana {

Form_percurso::Form_percurso(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form_percurso"));
    setAttribute(Qt::WA_DeleteOnClose);

    Label_actualizacao = new QLabel(this);
    Label_actualizacao->setObjectName(QStringLiteral("Label_actualização"));
    QFont headingFont = Label_actualizacao->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    Label_actualizacao->setFont(headingFont);
    Label_actualizacao->setAlignment(Qt::AlignCenter);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setColumnCount(3);
    ListView1->setHeaderLabels(route_table::headings());
    ListView1->setColumnWidth(0, 150);
    ListView1->setColumnWidth(1, 150);
    QHeaderView *header = ListView1->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(true);
    connect(header, &QHeaderView::sectionClicked, this, &Form_percurso::sortByColumn);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label_actualizacao);
    layout->addWidget(ListView1, 1);

    setWindowTitle(tr("Percurso"));
    ListView1->setAccessibleName(windowTitle());
    resize(560, 380);
    // With no "Voltar" of its own, Escape closes the window, as it leaves
    // every other query window.
    closeOnEscape(this);

    // The visits in the order shown, under the window's title and heading;
    // no printed report of its own: a PDF lays the table out.
    addExportAction(this, ListView1, context, ExportSource{[this] { return result(); }, {}});
}

ResultTable Form_percurso::result() const
{
    return route_table::table(m_visits, windowTitle() + QStringLiteral(": ") + Label_actualizacao->text());
}

void Form_percurso::setHeading(const QString &heading)
{
    Label_actualizacao->setText(heading);
}

void Form_percurso::clearVisits()
{
    m_visits.clear();
    ListView1->clear();
}

void Form_percurso::setVisits(const std::vector<update_query::Visit> &visits)
{
    m_visits.assign(visits.rbegin(), visits.rend());
    refill();
}

void Form_percurso::sortByColumn(int column)
{
    m_sortColumn = column;
    ListView1->header()->setSortIndicator(column, Qt::AscendingOrder);
    refill();
}

void Form_percurso::refill()
{
    // Visits that compare equal keep the order in which they were shown.
    if (m_sortColumn >= 0)
        route_table::sortVisits(m_visits, m_sortColumn);
    ListView1->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(m_visits.size()));
    for (const update_query::Visit &v : m_visits)
        items << new QTreeWidgetItem(QStringList{v.dataHora, v.localidade, v.nome});
    ListView1->addTopLevelItems(items);
}

void Form_percurso::showEvent(QShowEvent *event)
{
    // Centred on the query window the first time it comes up.
    if (!m_centred) {
        m_centred = true;
        centreOnOwner(this);
    }
    QWidget::showEvent(event);
}

} // namespace brisvana
