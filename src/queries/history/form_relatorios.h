#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace brisvana {

class AppContext;

// The reports of earlier readings: the list of reading times kept in Total;
// choosing one rebuilds the update report's rows for that time and shows
// the report in a preview window.
class Form_relatorios : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *kPreviewTitle = "Relatório de Actualização";

    explicit Form_relatorios(AppContext &context, QWidget *parent = nullptr);

private:
    void fillList();
    void showChosenReport(int index);

    AppContext &m_context;
    QLabel *Label1 = nullptr;
    QComboBox *Combo_relatorios = nullptr;
};

} // namespace brisvana
