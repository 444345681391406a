#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLocale;
class QPushButton;
class QWidget;

namespace brisvana {

class AppContext;
class FlexGrid;
class MessageService;
struct ExportSource;

// The selection that the query windows of a period build alike: a first and
// a last day (or month) under their captions and, for a window that asks for
// a client, "Todos" beside the client's name and locality and any further
// choice after them; below it the grid of the result, and the button that
// exports it.
//
// The controls are the window's own children, under the names the windows
// have always had: the window sets one tab order over them and its own
// controls, and tests and screen readers find them as the window's. Each
// part is made when the window asks for it, so that the window keeps the
// order in which its controls come (with no tab order of its own set, that
// order is the tab order).
class PeriodClientPanel : public QObject {
    Q_OBJECT
public:
    enum class Period {
        // Days on pickers with a dropping calendar, their captions above
        // them; the month so far.
        Days,
        // Whole months (the month and the year), their captions beside
        // them; this month.
        Months,
    };

    // A further choice after the locality: a list under its caption, open
    // while "Todos" is not ticked, as the client's lists are.
    struct Choice {
        const char *labelName;
        QString caption;
        const char *comboName;
        int minimumContentsLength;
    };

    // Makes the period's pickers and captions on WINDOW. The calendars of
    // days name the months and days as CALENDAR_NAMES does.
    PeriodClientPanel(QWidget *window, Period period, const QLocale &calendarNames);

    // Makes "Todos" (ticked), the client's name and locality and CHOICES,
    // their lists closed while "Todos" is ticked. The window fills the lists
    // when choicesWanted() asks for them.
    void addClientChoice(const std::vector<Choice> &choices = {});
    // Lists CLIENTS (each a name and its locality, in the order to show) in
    // the name's list, each name once and none chosen; choosing a name then
    // lists its localities.
    void listClients(std::vector<std::pair<QString, QString>> clients);
    // Makes the grid of the result, named for screen readers ACCESSIBLE_NAME.
    FlexGrid *addGrid(const QString &accessibleName);
    // Makes the button that exports SOURCE's result, and "Exportar…" (Ctrl+E)
    // of the window and of the grid's context menu, which it presses.
    QPushButton *addExportButton(AppContext &context, ExportSource source);

    // The selection as one row: the period's captions over their pickers
    // from the first column on, then "Todos" and every list under its
    // caption.
    QGridLayout *makeLayout() const;
    // Places the period's captions and pickers in GRID from ROW, COLUMN on:
    // days each under its caption in two columns, months each beside its
    // caption in two rows.
    void placePeriod(QGridLayout *grid, int row, int column) const;

    // The selection's controls in the order Tab visits them: the period,
    // then "Todos" and the lists; the window goes on from the last.
    QList<QWidget *> tabOrder() const;

    QDateEdit *first() const { return m_first; }
    QDateEdit *last() const { return m_last; }
    QCheckBox *all() const { return m_all; }
    QComboBox *name() const { return m_name; }
    QComboBox *locality() const { return m_locality; }
    // The further choice I, in the order given.
    QComboBox *choice(size_t i) const { return m_choices.at(i).second; }
    FlexGrid *grid() const { return m_grid; }

    // The days chosen; nothing, once MESSAGES told the user, when the first
    // comes after the last.
    std::optional<std::pair<QDate, QDate>> chosenDays(MessageService &messages) const;

signals:
    // "Todos" was unticked for the first time: the lists want their entries.
    // Asked for only then, so that a selection of every client reads none.
    void choicesWanted();

private:
    void allToggled();
    void listLocalitiesOfName();

    QWidget *m_window;
    Period m_period;
    bool m_choicesListed = false;
    QLabel *m_firstCaption = nullptr;
    QDateEdit *m_first = nullptr;
    QLabel *m_lastCaption = nullptr;
    QDateEdit *m_last = nullptr;
    QCheckBox *m_all = nullptr;
    QLabel *m_nameCaption = nullptr;
    QComboBox *m_name = nullptr;
    QLabel *m_localityCaption = nullptr;
    QComboBox *m_locality = nullptr;
    std::vector<std::pair<QLabel *, QComboBox *>> m_choices;
    // What listClients() gave; empty for a window that lists its own.
    std::vector<std::pair<QString, QString>> m_clients;
    bool m_listsLocalities = false;
    FlexGrid *m_grid = nullptr;
};

} // namespace brisvana
