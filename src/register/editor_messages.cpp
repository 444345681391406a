/*
 * Maps each EditorMessage to its text, to the title it uses, and to its buttons. textsOf() keeps
 * the untranslated source strings; QT_TRANSLATE_NOOP only marks them for extraction.
 * editorMessage() translates them in the "EditorMessages" context, which must match the context
 * written in each mark.
 */
#include "register/editor_messages.h"

#include <QCoreApplication>

namespace brisvana {

namespace {

// A message's text, and its title when it is not errorTitle().
struct Texts {
    const char *text;
    // Null means the message uses errorTitle().
    const char *title = nullptr;
};

Texts textsOf(EditorMessage which)
{
    switch (which) {
    case EditorMessage::SerialEmpty:
        return {QT_TRANSLATE_NOOP("EditorMessages", "Insira o Nº de Série do dispositivo!")};
    case EditorMessage::SerialInvalid: return {QT_TRANSLATE_NOOP("EditorMessages", "Nº de Série inválido!")};
    case EditorMessage::SerialWrongType:
        return {QT_TRANSLATE_NOOP("EditorMessages", "O Nº de série não coresponde ao tipo de dispositivo!")};
    case EditorMessage::SerialExists: return {QT_TRANSLATE_NOOP("EditorMessages", "O Nº de série já existe!")};
    case EditorMessage::AddPercentageEmpty:
        return {QT_TRANSLATE_NOOP("EditorMessages", "Insira o valor da precentagem!")};
    case EditorMessage::PercentageInvalid:
        return {QT_TRANSLATE_NOOP("EditorMessages", "Valor da percentagem inválido")};
    case EditorMessage::AddNameTooShort:
        return {QT_TRANSLATE_NOOP("EditorMessages", "Insira um nome do cliente com 4 ou mais caracters")};
    case EditorMessage::LocalityEmpty:
        return {QT_TRANSLATE_NOOP("EditorMessages", "Por favor preencha o campo 'Localidade'")};
    // This message and the two change messages below are the only ones with titles of their own.
    case EditorMessage::ContinueTransfer:
        return {
            QT_TRANSLATE_NOOP("EditorMessages", "Carregue no botão 'Transferir Dados' para continuar a actualização!"),
            QT_TRANSLATE_NOOP("EditorMessages", "Actualização")};
    case EditorMessage::ConfirmChange:
        return {QT_TRANSLATE_NOOP("EditorMessages", "Confirma as alterações efectuadas?"),
                QT_TRANSLATE_NOOP("EditorMessages", "Alteração de dados")};
    case EditorMessage::ChangeNameTooShort:
        return {QT_TRANSLATE_NOOP("EditorMessages", "O nome do cliente deve ter mais de 3 caractéres")};
    case EditorMessage::ChangePercentageEmpty:
        return {QT_TRANSLATE_NOOP("EditorMessages", "Insira o valor da percentagem!")};
    case EditorMessage::ChangeDone:
        return {QT_TRANSLATE_NOOP("EditorMessages", "Alteração efectuada com sucesso!"),
                QT_TRANSLATE_NOOP("EditorMessages", "Alteração de dados")};
    }
    // Reached only by a value outside the listed enumerators, which then gives an empty text.
    return {""};
}

} // namespace

Message editorMessage(EditorMessage which)
{
    const Texts t = textsOf(which);
    Message m;
    // Translated here at run time, so the message follows the language loaded when it is shown.
    m.text = QCoreApplication::translate("EditorMessages", t.text);
    m.title = t.title ? QCoreApplication::translate("EditorMessages", t.title) : errorTitle();
    // Only the confirmation asks for a choice; every other message offers OK alone.
    m.buttons = which == EditorMessage::ConfirmChange ? MessageButtons::OkCancel : MessageButtons::Ok;
    return m;
}

} // namespace brisvana
