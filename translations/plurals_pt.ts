<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="pt_PT">
<context>
    <name>brisvana::Form_rel_act</name>
    <message numerus="yes">
        <source>%n leitura(s) da chave já estava(m) guardada(s) e não foi(foram) contada(s) de novo.</source>
        <translation>
            <numerusform>%n leitura da chave já estava guardada e não foi contada de novo.</numerusform>
            <numerusform>%n leituras da chave já estavam guardadas e não foram contadas de novo.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n alerta(s)</source>
        <translation>
            <numerusform>%n alerta</numerusform>
            <numerusform>%n alertas</numerusform>
        </translation>
    </message>
</context>
</TS>
