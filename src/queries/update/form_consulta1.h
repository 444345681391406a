#pragma once

#include "queries/update/form_percurso.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <exception>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace brisvana {

class AppContext;

// Query by update: the updates newest first; for the chosen one, one tab per
// device read (the last stored first) and the details of the selected
// device; "Vêr Percurso" shows the collector's route.
class Form_consulta1 : public QWidget {
    Q_OBJECT
public:
    explicit Form_consulta1(AppContext &context, QWidget *parent = nullptr);

    // The window's load: captions in the run's language, the list of
    // updates, no tabs.
    void load();

    // The route window, once an update has been chosen or the route built.
    Form_percurso *routeWindow() const { return m_route; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void setCaptions();
    QLineEdit *box(const char *name, Qt::Alignment alignment = Qt::AlignCenter);

    // Handlers.
    void updateChosen();
    void tabSelected();
    void showRoute();

    void showDevice(const QString &sn);
    Form_percurso &prepareRouteWindow();

    AppContext &m_context;
    bool m_centred = false;
    QString m_update; // the chosen update
    QPointer<Form_percurso> m_route;
    QHash<QString, QLineEdit *> m_boxes;

    QLabel *Label_actualizacoes = nullptr;
    QComboBox *Combo_actualizacoes = nullptr;
    QTabBar *TabStrip1 = nullptr;
    QPushButton *Command_percurso = nullptr;
    QPushButton *Command_anterior = nullptr;
};

} // namespace brisvana
