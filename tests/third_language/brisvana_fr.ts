<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A language the program does not ship, for the test that shows what one
     more language takes: a few of the program's texts in French. -->
<TS version="2.1" language="fr_FR" sourcelanguage="pt_PT">
<context>
    <name>brisvana::Form_consulta2</name>
    <message>
        <source>Consulta de Receitas entre  Datas</source>
        <translation>Recettes entre deux dates</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Localité</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_rel_act</name>
    <message numerus="yes">
        <source>%n alerta(s)</source>
        <translation>
            <numerusform>%n alerte</numerusform>
            <numerusform>%n alertes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Erro</source>
        <translation>Erreur</translation>
    </message>
</context>
</TS>
