#pragma once

#include "context/link_state.h"
#include "store/collection_record.h"
#include "store/recording.h"

#include <QChar>

namespace brisvana {

// The program-wide variables, held together in one object that the
// application owns (tests start from a fresh one). Each subsystem keeps its
// own group; the rest belong to the shell.
struct ProgramState {
    LinkState link;

    // Language of the run: 0 Portuguese, 1 English, set by
    // AppContext::setLanguage. The texts follow it through the translators;
    // it is read where more than a text depends on the language (the
    // language of a printed report).
    int idioma = 0;
    // 1 while a transfer is reading.
    quint8 transferencia_em_curso = 0;
    // The last decoded device record.
    RegistoRecolha registo_recolha;
    // The rows and totals of the update report being built.
    UpdateReportTotals relatorio;
    // Direction of the transfer icon's vertical movement, true while it rises.
    bool icone_sobe = true;
    // Start-up has run through; cleared by the first priority-visits refresh.
    bool arranque_feito = false;
    // The administrator logged in during this run.
    bool sessao_iniciada = false;
    // A transfer met an unregistered device and opened the editor.
    quint8 dispositivo_desconhecido = 0;
    // Type letter that the editor gives a new device.
    QChar tipo_a_adicionar;
    // The editor is in change mode.
    bool modo_alteracao = false;
};

} // namespace brisvana
