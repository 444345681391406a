#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace brisvana {

class AppContext;

// The register of the collectors who bring the cash back from the cafés: a
// list of their names, each ticked while the collector is active (only the
// active ones are offered as the collector of an update), and a box where a
// new name is typed, or a new name for the collector chosen in the list. An
// empty name, or one another collector already has, is refused with a
// message.
class CollectorsWindow : public QWidget {
    Q_OBJECT
public:
    CollectorsWindow(AppContext &context, QWidget *owner);

    // Registers the name typed in the box (the "Adicionar" button).
    void addCollector();
    // Gives the collector chosen in the list the name typed in the box (the
    // "Mudar o nome" button).
    void renameCollector();

private:
    // Fills the list from the register, choosing NOME when it is there.
    void listCollectors(const QString &nome = {});
    void collectorChosen();
    void activeTicked(QListWidgetItem *item);
    // The name typed in the box; empty, once the user was told, when it is
    // empty or another collector than EXCEPT already has it.
    QString typedName(const QString &except = {});

    AppContext &m_context;
    QLabel *m_listCaption = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_nameCaption = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_rename = nullptr;
    QPushButton *m_back = nullptr;
    bool m_listing = false;
};

} // namespace brisvana
