#include "register/editor_messages.h"

namespace brisvana {

namespace {

struct Texts {
    const char *pt;
    const char *ptTitle;
    const char *en;
    const char *enTitle;
};

Texts textsOf(EditorMessage which)
{
    switch (which) {
    case EditorMessage::SerialEmpty:
        return {"Insira o Nº de Série do dispositivo!", "Erro", "Insert the device's serial number!", "Error"};
    case EditorMessage::SerialInvalid:
        return {"Nº de Série inválido!", "Erro", "Invalid serial number!", "Error"};
    case EditorMessage::SerialWrongType:
        return {"O Nº de série não coresponde ao tipo de dispositivo!", "Erro",
                "The serial number doesn't match the device type!", "Error"};
    case EditorMessage::SerialExists:
        return {"O Nº de série já existe!", "Erro", "The serial number already exists!", "Error"};
    case EditorMessage::AddPercentageEmpty:
        return {"Insira o valor da precentagem!", "Erro", "Please insert percentagem value!", "Error"};
    case EditorMessage::PercentageInvalid:
        return {"Valor da percentagem inválido", "Erro", "Invalid percentage value", "Error"};
    case EditorMessage::AddNameTooShort:
        return {"Insira um nome do cliente com 4 ou mais caracters", "Erro",
                "Please insert client name with more than 4 characters", "Error"};
    case EditorMessage::LocalityEmpty:
        return {"Por favor preencha o campo 'Localidade'", "Erro", "Please fill 'Location' field", "Error"};
    case EditorMessage::ContinueTransfer:
        return {"Carregue no botão 'Transferir Dados' para continuar a actualização!", "Actualização",
                "Press 'Data Transfer' button to continue updating", "Update"};
    case EditorMessage::ConfirmChange:
        return {"Confirma as alterações efectuadas?", "Alteração de dados", "Do you confirm the changes?",
                "Data change"};
    case EditorMessage::ChangeNameTooShort:
        return {"O nome do cliente deve ter mais de 3 caractéres", "Erro",
                "Client name must be with more than 3 characters", "Error"};
    case EditorMessage::ChangePercentageEmpty:
        return {"Insira o valor da percentagem!", "Erro", "Please insert percentage value", "Error"};
    case EditorMessage::ChangeDone:
        return {"Alteração efectuada com sucesso!", "Alteração de dados", "Changes done successfully!",
                "Data change"};
    }
    return {"", "", "", ""};
}

} // namespace

Message editorMessage(EditorMessage which, int idioma)
{
    const Texts t = textsOf(which);
    const bool en = idioma == 1;
    Message m;
    m.text = QString::fromUtf8(en ? t.en : t.pt);
    m.title = QString::fromUtf8(en ? t.enTitle : t.ptTitle);
    m.buttons = which == EditorMessage::ConfirmChange ? MessageButtons::OkCancel : MessageButtons::Ok;
    return m;
}

} // namespace brisvana
