#include "queries/history/form_relatorios.h"

#include "context/app_context.h"
#include "platform/keyboard_access.h"
#include "platform/message_service.h"
#include "queries/history/history_table.h"
#include "reports/export_action.h"
#include "reports/report_document.h"
#include "reports/report_printing.h"
#include "reports/update_report_history.h"
#include "reports/update_report_table.h"
#include "store/database.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace brisvana {

Form_relatorios::Form_relatorios(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_context(context)
{
    setObjectName(QStringLiteral("Form_relatorios"));
    setAttribute(Qt::WA_DeleteOnClose);

    setWindowTitle(tr("Consulta de Relatórios de Actualização"));
    Combo_relatorios = new QComboBox(this);
    Combo_relatorios->setObjectName(QStringLiteral("Combo_relatorios"));
    Combo_relatorios->setMinimumContentsLength(22);
    Combo_relatorios->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Label1 = new QLabel(tr("Data da Actualização"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(Combo_relatorios);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 24);
    layout->addWidget(Label1);
    layout->addWidget(Combo_relatorios);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fillList();
    // A choice made by the user, even of the entry already shown.
    connect(Combo_relatorios, &QComboBox::activated, this, &Form_relatorios::showChosenReport);
    // With no "Voltar" of its own, Escape closes the window, as it leaves
    // every other query window.
    closeOnEscape(this);

    // The export holds the report of the reading time in the list, as
    // choosing it shows it: its rows are put in the report's table first.
    // The window has no grid: its own context menu offers the export.
    addExportAction(this, this, m_context,
                    ExportSource{[this] {
                                     if (Combo_relatorios->currentIndex() < 0)
                                         return history_table::noReport();
                                     Database reports(DatabaseFile::Reports, m_context.workingFolder);
                                     return history_table::chosenReport(reports, Combo_relatorios->currentText());
                                 },
                                 [this]() -> std::shared_ptr<const PagedDocument> {
                                     if (Combo_relatorios->currentIndex() < 0)
                                         return nullptr;
                                     // The printed report reads its rows from the report's table: they
                                     // are put there here too, so the pages never hang on the table
                                     // having been made first.
                                     {
                                         Database reports(DatabaseFile::Reports, m_context.workingFolder);
                                         update_report_history::rebuildReport(reports, Combo_relatorios->currentText());
                                     }
                                     return makeReport(m_context.workingFolder, updateReportTemplate(),
                                                       m_context.state.idioma);
                                 }});
}

void Form_relatorios::fillList()
{
    if (!m_context.withDatabase(DatabaseFile::Reports, [&](Database &reports) {
            Combo_relatorios->addItems(update_report_history::readingTimes(reports));
        }))
        return;
    // The first entry is shown.
    Combo_relatorios->setCurrentIndex(Combo_relatorios->count() > 0 ? 0 : -1);
}

void Form_relatorios::showChosenReport(int index)
{
    if (index < 0)
        return;
    const QString time = Combo_relatorios->currentText();
    // A failure here must not end the program: a printing failure gives the
    // message of every printing window and a database failure names the
    // file, as elsewhere.
    // The template is read before the rows are rebuilt, so a missing or
    // broken template changes nothing.
    m_context.tellingDatabaseFailures([&] {
        runReport(reportServices(m_context),
                  ReportRequest{updateReportTemplate(), ReportDestination::Preview, QString::fromUtf8(kPreviewTitle)},
                  [this, &time] {
                      Database reports(DatabaseFile::Reports, m_context.workingFolder);
                      update_report_history::rebuildReport(reports, time);
                  });
    });
}

} // namespace brisvana
