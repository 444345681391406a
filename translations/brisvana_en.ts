<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_PT">
<context>
    <name>AlertList</name>
    <message>
        <source>Contador acumulado não bate com o apuro</source>
        <translation>Accumulated counter does not match the takings</translation>
    </message>
    <message>
        <source>Contador acumulado recuou</source>
        <translation>Accumulated counter went back</translation>
    </message>
    <message>
        <source>Soma dos dias não bate com o apuro</source>
        <translation>Sum of the days does not match the takings</translation>
    </message>
    <message>
        <source>Mesa reiniciada desde o acerto anterior</source>
        <translation>Table reset since the previous collection</translation>
    </message>
    <message>
        <source>Moedas contadas não batem com o apuro</source>
        <translation>Counted coins do not match the takings</translation>
    </message>
    <message>
        <source>Relógio atrás da leitura anterior</source>
        <translation>Clock behind the previous reading</translation>
    </message>
    <message>
        <source>Contador de dias não bate com as datas</source>
        <translation>Day counter does not match the dates</translation>
    </message>
    <message>
        <source>Apuro além das horas da faixa</source>
        <translation>Takings beyond the band&apos;s hours</translation>
    </message>
    <message>
        <source>Tarifa mudou desde a leitura anterior</source>
        <translation>Tariff changed since the previous reading</translation>
    </message>
    <message>
        <source>Programado desde a leitura anterior</source>
        <translation>Programmed since the previous reading</translation>
    </message>
    <message>
        <source>Moedeiro ou happy hour mudou</source>
        <translation>Coin mechanism or happy hour changed</translation>
    </message>
    <message>
        <source>Faixa %1: apuro além das horas da faixa</source>
        <translation>Band %1: takings beyond the band&apos;s hours</translation>
    </message>
    <message>
        <source>Tarifa de dias úteis da faixa %1 mudou</source>
        <translation>Weekday tariff of band %1 changed</translation>
    </message>
    <message>
        <source>Tarifa de fim de semana da faixa %1 mudou</source>
        <translation>Weekend tariff of band %1 changed</translation>
    </message>
    <message>
        <source>Moedeiro: IN da moeda de %1 mudou</source>
        <translation>Coin mechanism: IN of the %1 coin changed</translation>
    </message>
    <message>
        <source>Moedeiro: OUT da moeda de %1 mudou</source>
        <translation>Coin mechanism: OUT of the %1 coin changed</translation>
    </message>
    <message>
        <source>domingo</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>segunda-feira</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>terça-feira</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>quarta-feira</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>quinta-feira</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>sexta-feira</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>sábado</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>Happy hour de %1 mudou: início</source>
        <translation>%1 happy hour changed: start</translation>
    </message>
    <message>
        <source>Happy hour de %1 mudou: fim</source>
        <translation>%1 happy hour changed: end</translation>
    </message>
    <message>
        <source>Happy hour de %1 ligada ou desligada</source>
        <translation>%1 happy hour switched on or off</translation>
    </message>
    <message>
        <source>Dinheiro contado não bate com o apuro</source>
        <translation>Counted cash does not match the takings</translation>
    </message>
</context>
<context>
    <name>AlertTable</name>
    <message>
        <source>Cliente</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Leitura</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>Actualização</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Alerta</source>
        <translation>Alert</translation>
    </message>
    <message>
        <source>Esperado</source>
        <translation>Expected</translation>
    </message>
    <message>
        <source>Lido</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>actualização %1</source>
        <translation>update %1</translation>
    </message>
</context>
<context>
    <name>Chart</name>
    <message>
        <source>O ficheiro %1 não tem um tipo conhecido.
Escolha um nome terminado em .png ou .pdf.</source>
        <translation>The file %1 is of no known type.
Choose a name ending in .png or .pdf.</translation>
    </message>
    <message>
        <source>Guardar gráfico…</source>
        <translation>Save chart…</translation>
    </message>
    <message>
        <source>Guardar gráfico</source>
        <translation>Save chart</translation>
    </message>
    <message>
        <source>Imagem PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
</context>
<context>
    <name>ClientChart</name>
    <message>
        <source>Apuro (€)</source>
        <comment>chart axis</comment>
        <translation>Takings (€)</translation>
    </message>
    <message>
        <source>Apuro</source>
        <comment>chart</comment>
        <translation>Takings</translation>
    </message>
    <message>
        <source>Apuro Máximo</source>
        <translation>Maximum Value</translation>
    </message>
    <message>
        <source>Apuro Mínimo</source>
        <translation>Minimum Value</translation>
    </message>
</context>
<context>
    <name>ClientGrid</name>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Receita</source>
        <comment>one device</comment>
        <translation>Sub Total</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Apuro</source>
        <comment>one device</comment>
        <translation>Income</translation>
    </message>
    <message>
        <source>SN</source>
        <translation>SN</translation>
    </message>
    <message>
        <source>Receita</source>
        <comment>all devices</comment>
        <translation>Income</translation>
    </message>
    <message>
        <source>Apuro</source>
        <comment>all devices</comment>
        <translation>Subtotal</translation>
    </message>
</context>
<context>
    <name>DatabaseError</name>
    <message>
        <source>O ficheiro de dados &quot;%1&quot; não existe na pasta de trabalho &quot;%2&quot;.
Inicie o programa na pasta dos ficheiros de dados, ou crie-os com &quot;brisvana-db init&quot;.</source>
        <translation>The database file &quot;%1&quot; was not found in the working folder &quot;%2&quot;.
Start the program in the folder that holds its database files, or create them with &quot;brisvana-db init&quot;.</translation>
    </message>
    <message>
        <source>O ficheiro &quot;%1&quot; da pasta de trabalho &quot;%2&quot; não é uma base de dados deste programa. O ficheiro não foi alterado.</source>
        <translation>The file &quot;%1&quot; in the working folder &quot;%2&quot; is not a database of this program. It was left untouched.</translation>
    </message>
    <message>
        <source>O ficheiro de dados &quot;%1&quot; da pasta de trabalho &quot;%2&quot; foi escrito por uma versão mais recente deste programa.</source>
        <translation>The database file &quot;%1&quot; in the working folder &quot;%2&quot; was written by a newer version of this program.</translation>
    </message>
    <message>
        <source>Não é possível abrir o ficheiro de dados &quot;%1&quot; da pasta de trabalho &quot;%2&quot;. Verifique se o utilizador o pode ler e escrever.</source>
        <translation>The database file &quot;%1&quot; in the working folder &quot;%2&quot; cannot be opened. Check that the user may read and write it.</translation>
    </message>
    <message>
        <source>O ficheiro de dados &quot;%1&quot; da pasta de trabalho &quot;%2&quot; só pode ser lido: o programa não pode escrever nele. Verifique as permissões do ficheiro.</source>
        <translation>The database file &quot;%1&quot; in the working folder &quot;%2&quot; is read-only: the program cannot write to it. Check the file&apos;s permissions.</translation>
    </message>
    <message>
        <source>O ficheiro de dados &quot;%1&quot; da pasta de trabalho &quot;%2&quot; está a ser usado por outro programa. Tente de novo dentro de momentos.</source>
        <translation>The database file &quot;%1&quot; in the working folder &quot;%2&quot; is in use by another program. Try again in a moment.</translation>
    </message>
    <message>
        <source>O disco está cheio: o ficheiro de dados &quot;%1&quot; da pasta de trabalho &quot;%2&quot; não pode crescer. Liberte espaço no disco e tente de novo.</source>
        <translation>The disk is full: the database file &quot;%1&quot; in the working folder &quot;%2&quot; cannot grow. Free some space on the disk and try again.</translation>
    </message>
    <message>
        <source>Não foi possível usar o ficheiro de dados &quot;%1&quot; da pasta de trabalho &quot;%2&quot;: %3</source>
        <translation>The database file &quot;%1&quot; in the working folder &quot;%2&quot; could not be used: %3</translation>
    </message>
    <message>
        <source>Não é possível ligar ao servidor de dados da pasta de trabalho &quot;%2&quot;, onde está &quot;%1&quot;: %3
Verifique o ficheiro servidor.conf e se o servidor está a funcionar.</source>
        <translation>The database server of the working folder &quot;%2&quot;, which holds &quot;%1&quot;, cannot be reached: %3
Check the file servidor.conf and that the server is running.</translation>
    </message>
</context>
<context>
    <name>EditorMessages</name>
    <message>
        <source>Insira o Nº de Série do dispositivo!</source>
        <translation>Insert the device&apos;s serial number!</translation>
    </message>
    <message>
        <source>Nº de Série inválido!</source>
        <translation>Invalid serial number!</translation>
    </message>
    <message>
        <source>O Nº de série não coresponde ao tipo de dispositivo!</source>
        <translation>The serial number doesn&apos;t match the device type!</translation>
    </message>
    <message>
        <source>O Nº de série já existe!</source>
        <translation>The serial number already exists!</translation>
    </message>
    <message>
        <source>Insira o valor da precentagem!</source>
        <translation>Please insert percentagem value!</translation>
    </message>
    <message>
        <source>Valor da percentagem inválido</source>
        <translation>Invalid percentage value</translation>
    </message>
    <message>
        <source>Insira um nome do cliente com 4 ou mais caracters</source>
        <translation>Please insert client name with more than 4 characters</translation>
    </message>
    <message>
        <source>Por favor preencha o campo &apos;Localidade&apos;</source>
        <translation>Please fill &apos;Location&apos; field</translation>
    </message>
    <message>
        <source>Carregue no botão &apos;Transferir Dados&apos; para continuar a actualização!</source>
        <translation>Press &apos;Data Transfer&apos; button to continue updating</translation>
    </message>
    <message>
        <source>Actualização</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Confirma as alterações efectuadas?</source>
        <translation>Do you confirm the changes?</translation>
    </message>
    <message>
        <source>Alteração de dados</source>
        <translation>Data change</translation>
    </message>
    <message>
        <source>O nome do cliente deve ter mais de 3 caractéres</source>
        <translation>Client name must be with more than 3 characters</translation>
    </message>
    <message>
        <source>Insira o valor da percentagem!</source>
        <translation>Please insert percentage value</translation>
    </message>
    <message>
        <source>Alteração efectuada com sucesso!</source>
        <translation>Changes done successfully!</translation>
    </message>
</context>
<context>
    <name>Export</name>
    <message>
        <source>Exportar…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Texto CSV (*.csv)</source>
        <translation>CSV text (*.csv)</translation>
    </message>
    <message>
        <source>Folha de cálculo XLSX (*.xlsx)</source>
        <translation>XLSX spreadsheet (*.xlsx)</translation>
    </message>
    <message>
        <source>O ficheiro %1 não tem um tipo conhecido.
Escolha um nome terminado em .pdf, .csv ou .xlsx.</source>
        <translation>The file %1 is not of a known type.
Choose a name ending in .pdf, .csv or .xlsx.</translation>
    </message>
    <message>
        <source>Não foi possível escrever o ficheiro %1.
%2</source>
        <translation>The file %1 could not be written.
%2</translation>
    </message>
</context>
<context>
    <name>HistoryTable</name>
    <message>
        <source>Relatório de Actualização</source>
        <translation>Update Report</translation>
    </message>
</context>
<context>
    <name>IssuedStatements</name>
    <message>
        <source>O período do acerto não tem nenhum dia.</source>
        <translation>The statement&apos;s period has no day.</translation>
    </message>
    <message>
        <source>Os valores do acerto são grandes demais para serem guardados.</source>
        <translation>The statement&apos;s amounts are too large to be stored.</translation>
    </message>
    <message>
        <source>O período sobrepõe-se ao do acerto n.º %1 deste cliente, de %2 a %3, já emitido.</source>
        <translation>The period overlaps that of this client&apos;s statement no. %1, from %2 to %3, already issued.</translation>
    </message>
    <message>
        <source>O dia do pagamento não é um dia.</source>
        <translation>The day of the payment is no day.</translation>
    </message>
    <message>
        <source>O valor do pagamento tem de ser diferente de 0 e caber num valor guardado.</source>
        <translation>The amount of the payment must be other than 0 and fit a stored amount.</translation>
    </message>
    <message>
        <source>Não há nenhum acerto emitido com o número %1.</source>
        <translation>No statement was issued with number %1.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>OverShort</name>
    <message>
        <source>Depois do aparelho</source>
        <translation>After the device</translation>
    </message>
    <message>
        <source>Aparelho</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Contagem</source>
        <translation>Counting</translation>
    </message>
</context>
<context>
    <name>OverShortTable</name>
    <message>
        <source>Actualização</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Colector</source>
        <translation>Collector</translation>
    </message>
    <message>
        <source>(sem colector)</source>
        <translation>(no collector)</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Locality</translation>
    </message>
    <message>
        <source>Esperado</source>
        <translation>Expected</translation>
    </message>
    <message>
        <source>Contado</source>
        <translation>Counted</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Cause</translation>
    </message>
    <message>
        <source>Subtotal</source>
        <translation>Subtotal</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Sobras e Faltas</source>
        <translation>Over and Short</translation>
    </message>
</context>
<context>
    <name>PlanTable</name>
    <message>
        <source>Cliente</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Locality</translation>
    </message>
    <message>
        <source>Última leitura</source>
        <translation>Last reading</translation>
    </message>
    <message>
        <source>Esperado</source>
        <translation>Expected</translation>
    </message>
    <message>
        <source>Receita esperada</source>
        <translation>Expected income</translation>
    </message>
    <message>
        <source>Dias até ao limite</source>
        <translation>Days to limit</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Total de todas as localidades</source>
        <translation>Total of all localities</translation>
    </message>
    <message>
        <source>Planeamento</source>
        <translation>Visit plan</translation>
    </message>
    <message>
        <source>mínimo %1</source>
        <translation>minimum %1</translation>
    </message>
</context>
<context>
    <name>PortFailure</name>
    <message>
        <source>O dispositivo %1 não existe. Verifique se o terminal está ligado ao computador, ou escolha o dispositivo em Comunicação, Outra porta.</source>
        <translation>The device %1 does not exist. Check that the terminal is connected to the computer, or choose the device in Communication, Other port.</translation>
    </message>
    <message>
        <source>Este utilizador não tem permissão para abrir %1. Dê-lha com o comando

    %2

e volte a entrar na sessão.</source>
        <translation>This user may not open %1. Allow it with the command

    %2

and log in again.</translation>
    </message>
    <message>
        <source>Outro programa está a usar %1. Feche-o e tente de novo.</source>
        <translation>Another program is using %1. Close it and try again.</translation>
    </message>
    <message>
        <source>Não há porta %1: as portas vão de 1 a 255.</source>
        <translation>There is no port %1: ports go from 1 to 255.</translation>
    </message>
    <message>
        <source>%1 não pôde ser aberto: %2</source>
        <translation>%1 could not be opened: %2</translation>
    </message>
</context>
<context>
    <name>PriorityTable</name>
    <message>
        <source>Cliente</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>SN</source>
        <translation>SN</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Última Actualização</source>
        <translation>Last Update</translation>
    </message>
    <message>
        <source>%1: há mais de %2 dias</source>
        <translation>%1: over %2 days</translation>
    </message>
    <message>
        <source>Consultas de Equipamentos por Actualizar</source>
        <translation>Queries by equipments to update</translation>
    </message>
</context>
<context>
    <name>ReportPrinting</name>
    <message>
        <source>Por favor verifique a ligação com a impressora!</source>
        <translation>Please check the printer connection!</translation>
    </message>
</context>
<context>
    <name>RevenueGrid</name>
    <message>
        <source>Cliente</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>SN</source>
        <translation>SN</translation>
    </message>
    <message>
        <source>Receita</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>Total de Todos os Clientes</source>
        <translation>All clients totals</translation>
    </message>
</context>
<context>
    <name>RouteTable</name>
    <message>
        <source>Percurso</source>
        <translation>Route</translation>
    </message>
    <message>
        <source>Actualização feita a %1</source>
        <translation>Update done on %1</translation>
    </message>
</context>
<context>
    <name>SettlementCounts</name>
    <message>
        <source>Dinheiro contado</source>
        <translation>Counted cash</translation>
    </message>
</context>
<context>
    <name>SettlementTable</name>
    <message>
        <source>Cliente</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Dias</source>
        <translation>Days</translation>
    </message>
    <message>
        <source>Leituras</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>Apuro</source>
        <translation>Takings</translation>
    </message>
    <message>
        <source>Receita</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>Parte do Cliente</source>
        <translation>Client&apos;s Part</translation>
    </message>
    <message>
        <source>Total de Todos os Clientes</source>
        <translation>All clients totals</translation>
    </message>
    <message>
        <source>Acerto de Contas</source>
        <translation>Settlement</translation>
    </message>
    <message>
        <source>Imposto</source>
        <translation>Tax</translation>
    </message>
    <message>
        <source>Taxa por aparelho</source>
        <translation>Fee per device</translation>
    </message>
    <message>
        <source>Ajuste ao mínimo garantido</source>
        <translation>Raise to the minimum</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Receita das percentagens</source>
        <translation>Income of the percentages</translation>
    </message>
</context>
<context>
    <name>StartFolder</name>
    <message>
        <source>Brisvana Remote</source>
        <translation>Brisvana Remote</translation>
    </message>
    <message>
        <source>A pasta de dados %1 ainda não tem as bases de dados.
Criá-las agora?</source>
        <translation>The data folder %1 has no databases yet.
Create them now?</translation>
    </message>
    <message>
        <source>Não foi possível criar as bases de dados: %1</source>
        <translation>The databases could not be created: %1</translation>
    </message>
    <message>
        <source>A pasta de trabalho &quot;%1&quot; já está a ser usada pelo programa %2 (processo %3 no computador %4, desde %5).
Feche esse programa antes de iniciar outro nesta pasta.</source>
        <translation>The working folder &quot;%1&quot; is already in use by the program %2 (process %3 on the computer %4, since %5).
Close that program before starting another one in this folder.</translation>
    </message>
    <message>
        <source>A pasta de trabalho &quot;%1&quot; já está a ser usada por outro programa.
Feche esse programa antes de iniciar outro nesta pasta.</source>
        <translation>The working folder &quot;%1&quot; is already in use by another program.
Close that program before starting another one in this folder.</translation>
    </message>
    <message>
        <source>A pasta %1 tem as bases de dados do programa anterior (ficheiros Access), que este programa não usa assim.
Importá-las para uma pasta de dados nova, %2?</source>
        <translation>The folder %1 holds the databases of the earlier program (Access files), which this program does not use as they are.
Import them into a new data folder, %2?</translation>
    </message>
    <message>
        <source>A pasta %1 já tem bases de dados: a importação precisa de uma pasta nova. Nada foi importado.</source>
        <translation>The folder %1 already holds databases: the import needs a new folder. Nothing was imported.</translation>
    </message>
    <message>
        <source>Não foi possível importar as bases de dados do programa anterior: %1</source>
        <translation>The databases of the earlier program could not be imported: %1</translation>
    </message>
    <message>
        <source>As bases de dados do programa anterior foram importadas para %1, onde o programa passa a trabalhar.</source>
        <translation>The databases of the earlier program were imported into %1, where the program works from now on.</translation>
    </message>
</context>
<context>
    <name>StatementIssue</name>
    <message>
        <source>Aparelho / Dia</source>
        <translation>Device / Day</translation>
    </message>
    <message>
        <source>Contador no Início</source>
        <translation>Counter at the Start</translation>
    </message>
    <message>
        <source>Contador no Fim</source>
        <translation>Counter at the End</translation>
    </message>
    <message>
        <source>Apuro do Dia</source>
        <translation>Day&apos;s Takings</translation>
    </message>
    <message>
        <source>Dinheiro Contado</source>
        <translation>Counted Cash</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Não há nenhum acerto emitido com o número %1.</source>
        <translation>No statement was issued with number %1.</translation>
    </message>
    <message>
        <source>Acerto n.º %1</source>
        <translation>Statement no. %1</translation>
    </message>
    <message>
        <source>Saldo do acerto n.º %1</source>
        <translation>Balance of statement no. %1</translation>
    </message>
    <message>
        <source>Saldo anterior</source>
        <translation>Balance carried</translation>
    </message>
    <message>
        <source>Parte do Cliente</source>
        <translation>Client&apos;s Part</translation>
    </message>
    <message>
        <source>Pagamento de %1</source>
        <translation>Payment of %1</translation>
    </message>
    <message>
        <source>Saldo</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>Acertos emitidos</source>
        <translation>Issued statements</translation>
    </message>
    <message>
        <source>N.º</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>De</source>
        <translation>From</translation>
    </message>
    <message>
        <source>A</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Emitido</source>
        <translation>Issued</translation>
    </message>
    <message>
        <source>Saldo Anterior</source>
        <translation>Balance Carried</translation>
    </message>
    <message>
        <source>Pago</source>
        <translation>Paid</translation>
    </message>
</context>
<context>
    <name>TableReport</name>
    <message>
        <source>Impresso em {printed}</source>
        <translation>Printed on {printed}</translation>
    </message>
    <message>
        <source>Página {page} de {pages}</source>
        <translation>Page {page} of {pages}</translation>
    </message>
    <message>
        <source>Nenhuma linha.</source>
        <translation>No rows.</translation>
    </message>
</context>
<context>
    <name>TerminalPresence</name>
    <message>
        <source>A porta %1 não existe ou está a ser utilizada! Selecione outra porta.</source>
        <translation>COM %1 doesn&apos;t exist or its been used! Select another COM.</translation>
    </message>
</context>
<context>
    <name>Trend</name>
    <message>
        <source>Evolução</source>
        <translation>Trend</translation>
    </message>
</context>
<context>
    <name>TrendChart</name>
    <message>
        <source>Euros</source>
        <translation>Euros</translation>
    </message>
    <message>
        <source>Apuro</source>
        <translation>Takings</translation>
    </message>
    <message>
        <source>Apuro do ano anterior</source>
        <translation>Takings a year before</translation>
    </message>
    <message>
        <source>Receita</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>Receita do ano anterior</source>
        <translation>Income a year before</translation>
    </message>
</context>
<context>
    <name>TrendTable</name>
    <message>
        <source>Mês</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>Apuro</source>
        <translation>Takings</translation>
    </message>
    <message>
        <source>Receita</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>Apuro do ano anterior</source>
        <translation>Takings a year before</translation>
    </message>
    <message>
        <source>Receita do ano anterior</source>
        <translation>Income a year before</translation>
    </message>
</context>
<context>
    <name>UpdateReportTable</name>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>SNº</source>
        <translation>SNº</translation>
    </message>
    <message>
        <source>Descricao</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Apuro</source>
        <translation>Subtotal</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Receita</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>Acumulado</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Data\Hora</source>
        <translation>Date\Time</translation>
    </message>
    <message>
        <source>NºDias</source>
        <translation>N. Days</translation>
    </message>
    <message>
        <source>Relatório da actualização</source>
        <translation>Update Report</translation>
    </message>
</context>
<context>
    <name>UpdateTable</name>
    <message>
        <source>SN</source>
        <translation>SN</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Início</source>
        <translation>Since</translation>
    </message>
    <message>
        <source>Fim</source>
        <translation>Until</translation>
    </message>
    <message>
        <source>Acumulado</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Apuros</source>
        <translation>Subtotals</translation>
    </message>
    <message>
        <source>Apuro Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Receita</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>Tarifa de Semana</source>
        <translation>CPH Week</translation>
    </message>
    <message>
        <source>Tarifa de Fim de Semana</source>
        <translation>CPH Weekend</translation>
    </message>
    <message>
        <source>Power Down</source>
        <translation>Power Down</translation>
    </message>
    <message>
        <source>N. Jogos</source>
        <translation>N. Games</translation>
    </message>
    <message>
        <source>N. Progs.</source>
        <translation>N. Progs.</translation>
    </message>
    <message>
        <source>Consulta por actualização</source>
        <translation>Query by update</translation>
    </message>
</context>
<context>
    <name>VisitPlan</name>
    <message>
        <source>valor</source>
        <translation>amount</translation>
    </message>
    <message>
        <source>limite de 40 dias</source>
        <translation>40-day limit</translation>
    </message>
    <message>
        <source>contador de dias</source>
        <translation>day counter</translation>
    </message>
    <message>
        <source>sem histórico</source>
        <translation>no history</translation>
    </message>
</context>
<context>
    <name>brisvana::CashCountWindow</name>
    <message>
        <source>Contagem</source>
        <translation>Cash Count</translation>
    </message>
    <message>
        <source>&amp;Actualização:</source>
        <translation>&amp;Update:</translation>
    </message>
    <message>
        <source>C&amp;liente:</source>
        <translation>C&amp;lient:</translation>
    </message>
    <message>
        <source>C&amp;ontado:</source>
        <translation>C&amp;ounted:</translation>
    </message>
    <message>
        <source>Moedas &amp;0,50:</source>
        <translation>Coins &amp;0.50:</translation>
    </message>
    <message>
        <source>Moedas &amp;1,00:</source>
        <translation>Coins &amp;1.00:</translation>
    </message>
    <message>
        <source>Moedas &amp;2,00:</source>
        <translation>Coins &amp;2.00:</translation>
    </message>
    <message>
        <source>&amp;Guardar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Limite em &amp;euros:</source>
        <translation>Limit in &amp;euros:</translation>
    </message>
    <message>
        <source>Limite em &amp;percentagem:</source>
        <translation>Limit in &amp;percent:</translation>
    </message>
    <message>
        <source>Guardar &amp;limites</source>
        <translation>Save &amp;limits</translation>
    </message>
    <message>
        <source>E&amp;xportar…</source>
        <translation>E&amp;xport…</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Contagem da actualização %1</source>
        <translation>Cash count of update %1</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Locality</translation>
    </message>
    <message>
        <source>Esperado</source>
        <translation>Expected</translation>
    </message>
    <message>
        <source>Contado</source>
        <translation>Counted</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Cause</translation>
    </message>
    <message>
        <source>Registado por</source>
        <translation>Entered by</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma quantia válida em %2 (escreva por exemplo %3).</source>
        <translation>&quot;%1&quot; in %2 is not an amount of money (write for example %3).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um número de moedas válido em %2.</source>
        <translation>&quot;%1&quot; in %2 is not a number of coins.</translation>
    </message>
    <message>
        <source>Escolha um cliente.</source>
        <translation>Choose a client.</translation>
    </message>
    <message>
        <source>Escreva o valor contado em %1.</source>
        <translation>Type the counted cash in %1.</translation>
    </message>
</context>
<context>
    <name>brisvana::CollectorsWindow</name>
    <message>
        <source>Colectores</source>
        <translation>Collectors</translation>
    </message>
    <message>
        <source>&amp;Colectores (marcado = activo)</source>
        <translation>&amp;Collectors (ticked = active)</translation>
    </message>
    <message>
        <source>&amp;Nome:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Adicionar</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Mudar o nome</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Escreva o nome do colector.</source>
        <translation>Type the collector&apos;s name.</translation>
    </message>
    <message>
        <source>Já existe um colector chamado &quot;%1&quot;.</source>
        <translation>There is already a collector named &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Escolha na lista o colector a que quer mudar o nome.</source>
        <translation>Choose in the list the collector to rename.</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_acerto</name>
    <message>
        <source>Acerto de Contas</source>
        <translation>Settlement</translation>
    </message>
    <message>
        <source>Pré-visualizar</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Actualizar</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Escolha um cliente e a sua localidade, ou marque &quot;Todos&quot;.</source>
        <translation>Choose a client and its location, or tick &quot;All&quot;.</translation>
    </message>
    <message>
        <source>&amp;Emitir</source>
        <translation>&amp;Issue</translation>
    </message>
    <message>
        <source>Acertos E&amp;mitidos…</source>
        <translation>Issued S&amp;tatements…</translation>
    </message>
    <message>
        <source>Um acerto é emitido para um cliente: escolha o cliente e a sua localidade e carregue em &quot;Actualizar&quot;.</source>
        <translation>A statement is issued to one client: choose the client and its location and press &quot;Update&quot;.</translation>
    </message>
    <message>
        <source>Emitido o acerto n.º %1.</source>
        <translation>Statement no. %1 issued.</translation>
    </message>
    <message>
        <source>Escolha um cliente e a sua localidade.</source>
        <translation>Choose a client and its location.</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_actualizacao</name>
    <message>
        <source>Transferência de dados</source>
        <translation>Data Transfer</translation>
    </message>
    <message>
        <source>Favor inserir o iButton no terminal</source>
        <translation>Please insert iButton in the reader</translation>
    </message>
    <message>
        <source>Transferência</source>
        <translation>Transfer in progress</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_alertas</name>
    <message>
        <source>Alertas</source>
        <translation>Alerts</translation>
    </message>
    <message>
        <source>ou &amp;Máquina</source>
        <translation>or &amp;Device</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Ver</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Escolha um cliente e a sua localidade, ou uma máquina, ou marque &quot;Todos&quot;.</source>
        <translation>Choose a client and its location, or a device, or tick &quot;All&quot;.</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_configuracao</name>
    <message>
        <source>Adicionar Equipamento</source>
        <translation>Add Equipment</translation>
    </message>
    <message>
        <source>Equipamento</source>
        <translation>Equipment</translation>
    </message>
    <message>
        <source>Nº &amp;Série</source>
        <translation>&amp;Serial Number</translation>
    </message>
    <message>
        <source>&amp;Percentagem</source>
        <translation>&amp;Percentage</translation>
    </message>
    <message>
        <source>&amp;Descrição</source>
        <translation>&amp;Description</translation>
    </message>
    <message>
        <source>&amp;Activo</source>
        <translation>&amp;Active</translation>
    </message>
    <message>
        <source>O&amp;bservações</source>
        <translation>O&amp;bservations</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>&amp;Nome</source>
        <translation>&amp;Name</translation>
    </message>
    <message>
        <source>&amp;Telefone</source>
        <translation>P&amp;hone</translation>
    </message>
    <message>
        <source>Tele&amp;móvel</source>
        <translation>&amp;Mobile Phone</translation>
    </message>
    <message>
        <source>Cont&amp;ribuinte</source>
        <translation>N&amp;IF</translation>
    </message>
    <message>
        <source>&amp;Localidade</source>
        <translation>&amp;Location</translation>
    </message>
    <message>
        <source>&amp;Contacto</source>
        <translation>&amp;Contact</translation>
    </message>
    <message>
        <source>M&amp;orada</source>
        <translation>Add&amp;ress</translation>
    </message>
    <message>
        <source>Alterar</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Alterar Equipamento</source>
        <translation>Change Equipment</translation>
    </message>
    <message>
        <source>Alteração de dados</source>
        <translation>Data change</translation>
    </message>
    <message>
        <source>Este equipamento foi alterado noutro posto depois de ser mostrado aqui. A alteração não foi gravada: escolha-o de novo e repita-a.</source>
        <translation>This device was changed at another workstation after it was shown here. The change was not saved: choose it again and repeat it.</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_consulta</name>
    <message>
        <source>Consulta por Cliente</source>
        <translation>Query by Client</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Nome do Cliente</source>
        <translation>Client Name</translation>
    </message>
    <message>
        <source>Nº Série</source>
        <translation>Serial Number</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Localidade do Cliente</source>
        <translation>Client&apos;s location</translation>
    </message>
    <message>
        <source>Entre Datas</source>
        <translation>Between Dates</translation>
    </message>
    <message>
        <source>Início</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Fim</source>
        <translation>Until</translation>
    </message>
    <message>
        <source>Receita Média</source>
        <translation>Average Income</translation>
    </message>
    <message>
        <source>Receita Total</source>
        <translation>Total Income</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Actualizar</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Apuro Máximo</source>
        <translation>Maximum Value</translation>
    </message>
    <message>
        <source>Apuro Mínimo</source>
        <translation>Minimum Value</translation>
    </message>
    <message>
        <source>Dados do cliente</source>
        <translation>Client details</translation>
    </message>
    <message>
        <source>Apuros por dia</source>
        <translation>Takings by day</translation>
    </message>
    <message>
        <source>Nº de série</source>
        <translation>Serial Number</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>A data inicial tem de ser anterior à data final!</source>
        <translation>Initial date must be before final date!</translation>
    </message>
    <message>
        <source>Escolha primeiro um cliente!</source>
        <translation>Choose a client first!</translation>
    </message>
    <message>
        <source>O cliente não tem localidade para consultar!</source>
        <translation>The client has no location to query!</translation>
    </message>
    <message>
        <source>Escolha primeiro um nº de série!</source>
        <translation>Choose a serial number first!</translation>
    </message>
    <message>
        <source>Gráfico</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Escolha no máximo dez anos!</source>
        <translation>Choose ten years at most!</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_consulta1</name>
    <message>
        <source>Actualizações</source>
        <translation>Updates</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Início</source>
        <translation>Since</translation>
    </message>
    <message>
        <source>Fim</source>
        <translation>Until</translation>
    </message>
    <message>
        <source>Acumulado</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Apuros</source>
        <translation>Subtotals</translation>
    </message>
    <message>
        <source>Apuro Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>Receita</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>Tarifa de Semana</source>
        <translation>CPH Week</translation>
    </message>
    <message>
        <source>Tarifa de Fim de Semana</source>
        <translation>CPH Weekend</translation>
    </message>
    <message>
        <source>Power Down</source>
        <translation>Power Down</translation>
    </message>
    <message>
        <source>N. Jogos</source>
        <translation>N. Games</translation>
    </message>
    <message>
        <source>N. Progs.</source>
        <translation>N. Progs.</translation>
    </message>
    <message>
        <source>Consulta por actualização</source>
        <translation>Query by update</translation>
    </message>
    <message>
        <source>Vêr Percurso</source>
        <translation>Check Route</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Aparelhos</source>
        <translation>Devices</translation>
    </message>
    <message>
        <source>Actualização feita a %1</source>
        <translation>Update done on %1</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_consulta2</name>
    <message>
        <source>Consulta de Receitas entre  Datas</source>
        <translation>Income by Date Query</translation>
    </message>
    <message>
        <source>&amp;Desde</source>
        <translation>&amp;From</translation>
    </message>
    <message>
        <source>A&amp;té</source>
        <translation>&amp;Until</translation>
    </message>
    <message>
        <source>T&amp;odos</source>
        <translation>A&amp;ll</translation>
    </message>
    <message>
        <source>&amp;Nome</source>
        <translation>&amp;Name</translation>
    </message>
    <message>
        <source>&amp;Localidade</source>
        <translation>&amp;Location</translation>
    </message>
    <message>
        <source>Receitas</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Actualizar</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>A data inicial deverá ser anterior à data final!</source>
        <translation>Initial date must be before final date!</translation>
    </message>
    <message>
        <source>Escolha um cliente ou uma localidade, ou marque &quot;Todos&quot;.</source>
        <translation>Choose a client or a location, or tick &quot;All&quot;.</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_evolucao</name>
    <message>
        <source>Evolução</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Localidade</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Nº Série</source>
        <translation>Serial Number</translation>
    </message>
    <message>
        <source>Escolha</source>
        <translation>Choice</translation>
    </message>
    <message>
        <source>Actualizar</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Gráfico da evolução</source>
        <translation>Trend chart</translation>
    </message>
    <message>
        <source>Apuros por mês</source>
        <translation>Takings per month</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Atenção</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>A data inicial tem de ser anterior à data final!</source>
        <translation>Initial date must be before final date!</translation>
    </message>
    <message>
        <source>Escolha no máximo dez anos!</source>
        <translation>Choose ten years at most!</translation>
    </message>
    <message>
        <source>Não há nada para escolher!</source>
        <translation>There is nothing to choose!</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_grafico</name>
    <message>
        <source>Gráfico</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_inicio</name>
    <message>
        <source>&amp;Configuração</source>
        <translation>&amp;Configuration</translation>
    </message>
    <message>
        <source>&amp;Contadores</source>
        <translation>Pool &amp;Timers</translation>
    </message>
    <message>
        <source>&amp;Consulta</source>
        <translation>&amp;Queries</translation>
    </message>
    <message>
        <source>Por &amp;cliente</source>
        <translation>By &amp;client</translation>
    </message>
    <message>
        <source>Por &amp;datas</source>
        <translation>By &amp;dates</translation>
    </message>
    <message>
        <source>Por &amp;actualização</source>
        <translation>By &amp;update</translation>
    </message>
    <message>
        <source>&amp;Visitas Prioritárias</source>
        <translation>&amp;Priority Readings</translation>
    </message>
    <message>
        <source>&amp;Relatórios</source>
        <translation>&amp;Reports</translation>
    </message>
    <message>
        <source>Co&amp;municação</source>
        <translation>Co&amp;mmunication</translation>
    </message>
    <message>
        <source>&amp;Idioma</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>Transferir Dados</source>
        <translation>Data Transfer</translation>
    </message>
    <message>
        <source>Consultas</source>
        <translation>Queries</translation>
    </message>
    <message>
        <source>Acer&amp;to de Contas</source>
        <translation>&amp;Settlement</translation>
    </message>
    <message>
        <source>&amp;Evolução</source>
        <translation>&amp;Trend</translation>
    </message>
    <message>
        <source>A&amp;lertas</source>
        <translation>&amp;Alerts</translation>
    </message>
    <message>
        <source>&amp;Outra porta…</source>
        <translation>&amp;Other port…</translation>
    </message>
    <message>
        <source>&amp;Sobras e Faltas</source>
        <translation>&amp;Over and Short</translation>
    </message>
    <message>
        <source>&amp;Planeamento</source>
        <translation>&amp;Visit plan</translation>
    </message>
    <message>
        <source>Co&amp;ntagem</source>
        <translation>Cas&amp;h Count</translation>
    </message>
    <message>
        <source>Co&amp;lectores</source>
        <translation>Co&amp;llectors</translation>
    </message>
    <message>
        <source>Con&amp;dições</source>
        <translation>T&amp;erms</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_maq_a_actualizar</name>
    <message>
        <source>Consultas de Equipamentos por Actualizar</source>
        <translation>Queries by equipments to update</translation>
    </message>
    <message>
        <source>Equipamentos não actualizados à mais de</source>
        <translation>Equipments not updated for more than</translation>
    </message>
    <message>
        <source>dias.</source>
        <translation>days.</translation>
    </message>
    <message>
        <source>Actualizar</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Note que todos os equipamentos devem ser actualizados com uma periodicidade máxima de 40 dias</source>
        <translation>Note: all equipments must be updated in each 40 days</translation>
    </message>
    <message>
        <source>Escreva o número de dias como um número inteiro.</source>
        <translation>Please type the number of days as a whole number.</translation>
    </message>
    <message>
        <source>Existem Equipamentos que não são Actualizados há mais de 30 Dias!</source>
        <translation>There are equipments that were updated more than 30 days ago!</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_outra_porta</name>
    <message>
        <source>Outra porta</source>
        <translation>Other port</translation>
    </message>
    <message>
        <source>Dispositivo</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Fabricante</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>Número de série</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Nome estável</source>
        <translation>Stable name</translation>
    </message>
    <message>
        <source>Dispositivos &amp;encontrados:</source>
        <translation>Devices &amp;found:</translation>
    </message>
    <message>
        <source>&amp;Porta:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>&amp;Dispositivo:</source>
        <translation>&amp;Device:</translation>
    </message>
    <message>
        <source>&amp;Usar nesta porta</source>
        <translation>&amp;Use for this port</translation>
    </message>
    <message>
        <source>&amp;Repor a de origem</source>
        <translation>&amp;Restore the default</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>A Com %1 abre %2.</source>
        <translation>Com %1 opens %2.</translation>
    </message>
    <message>
        <source>A Com %1 abre %2, o dispositivo de origem.</source>
        <translation>Com %1 opens %2, its default device.</translation>
    </message>
    <message>
        <source>Escolha um dispositivo da lista ou escreva o seu nome.</source>
        <translation>Choose a device from the list or type its name.</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_palavra_passe</name>
    <message>
        <source>Alterar Password</source>
        <translation>Change Password</translation>
    </message>
    <message>
        <source>Password antiga</source>
        <translation>Old password</translation>
    </message>
    <message>
        <source>Password nova</source>
        <translation>New password</translation>
    </message>
    <message>
        <source>Confirmar nova password</source>
        <translation>Confirm new password</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>password errada!</source>
        <translation>Wrong password!</translation>
    </message>
    <message>
        <source>Erro na confirmação da palavra passe!</source>
        <translation>Error in password confirmation!</translation>
    </message>
    <message>
        <source>Password correctamente alterada!</source>
        <translation>Password successfully changed!</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_percurso</name>
    <message>
        <source>Percurso</source>
        <translation>Route</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_planeamento</name>
    <message>
        <source>Planeamento</source>
        <translation>Visit plan</translation>
    </message>
    <message>
        <source>&amp;Dia</source>
        <translation>&amp;Day</translation>
    </message>
    <message>
        <source>Receita &amp;mínima (€)</source>
        <translation>&amp;Minimum income (€)</translation>
    </message>
    <message>
        <source>&amp;Cliente</source>
        <translation>&amp;Client</translation>
    </message>
    <message>
        <source>&amp;Localidade</source>
        <translation>&amp;Locality</translation>
    </message>
    <message>
        <source>Pré-visualizar</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Actualizar</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Escreva a receita mínima em euros, por exemplo 12,50.</source>
        <translation>Write the minimum income in euros, for example 12.50.</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_rel_act</name>
    <message>
        <source>Relatório da actualização</source>
        <translation>Update Report</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message numerus="yes">
        <source>%n leitura(s) da chave já estava(m) guardada(s) e não foi(foram) contada(s) de novo.</source>
        <translation>
            <numerusform>%n reading from the key was already stored and was not counted again.</numerusform>
            <numerusform>%n readings from the key were already stored and were not counted again.</numerusform>
        </translation>
    </message>
    <message>
        <source>Alertas…</source>
        <translation>Alerts…</translation>
    </message>
    <message numerus="yes">
        <source>%n alerta(s)</source>
        <translation>
            <numerusform>%n alert</numerusform>
            <numerusform>%n alerts</numerusform>
        </translation>
    </message>
    <message>
        <source>Contagem…</source>
        <translation>Cash count…</translation>
    </message>
    <message>
        <source>Co&amp;lector:</source>
        <translation>Co&amp;llector:</translation>
    </message>
</context>
<context>
    <name>brisvana::Form_relatorios</name>
    <message>
        <source>Consulta de Relatórios de Actualização</source>
        <translation>Update Report Queries</translation>
    </message>
    <message>
        <source>Data da Actualização</source>
        <translation>Update Date</translation>
    </message>
</context>
<context>
    <name>brisvana::IssuedStatementsWindow</name>
    <message>
        <source>Acertos Emitidos</source>
        <translation>Issued Statements</translation>
    </message>
    <message>
        <source>Acertos emitidos</source>
        <translation>Issued statements</translation>
    </message>
    <message>
        <source>Acerto &amp;n.º</source>
        <translation>Statement &amp;no.</translation>
    </message>
    <message>
        <source>&amp;Mostrar</source>
        <translation>&amp;Show</translation>
    </message>
    <message>
        <source>Acerto emitido</source>
        <translation>Issued statement</translation>
    </message>
    <message>
        <source>&amp;Dia do pagamento</source>
        <translation>&amp;Day of payment</translation>
    </message>
    <message>
        <source>&amp;Valor pago</source>
        <translation>&amp;Amount paid</translation>
    </message>
    <message>
        <source>&amp;Registar Pagamento</source>
        <translation>&amp;Record Payment</translation>
    </message>
    <message>
        <source>Pré-visualizar</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma quantia válida (escreva por exemplo %2).</source>
        <translation>&quot;%1&quot; is not a valid amount (write for example %2).</translation>
    </message>
</context>
<context>
    <name>brisvana::OverShortWindow</name>
    <message>
        <source>Sobras e Faltas</source>
        <translation>Over and Short</translation>
    </message>
    <message>
        <source>Co&amp;lector:</source>
        <translation>Co&amp;llector:</translation>
    </message>
    <message>
        <source>Pré-visualizar</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Actualizar</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>(todos)</source>
        <translation>(all)</translation>
    </message>
    <message>
        <source>Escolha um cliente e a sua localidade, ou marque &quot;Todos&quot;.</source>
        <translation>Choose a client and its location, or tick &quot;All&quot;.</translation>
    </message>
</context>
<context>
    <name>brisvana::PeriodClientPanel</name>
    <message>
        <source>&amp;Desde</source>
        <translation>&amp;From</translation>
    </message>
    <message>
        <source>A&amp;té</source>
        <translation>&amp;Until</translation>
    </message>
    <message>
        <source>Desde</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Até</source>
        <translation>Until</translation>
    </message>
    <message>
        <source>T&amp;odos</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>&amp;Cliente</source>
        <translation>&amp;Client</translation>
    </message>
    <message>
        <source>&amp;Localidade</source>
        <translation>&amp;Location</translation>
    </message>
    <message>
        <source>A data inicial deverá ser anterior à data final!</source>
        <translation>Initial date must be before final date!</translation>
    </message>
</context>
<context>
    <name>brisvana::TermsWindow</name>
    <message>
        <source>Condições</source>
        <translation>Terms</translation>
    </message>
    <message>
        <source>C&amp;liente:</source>
        <translation>C&amp;lient:</translation>
    </message>
    <message>
        <source>L&amp;ocalidade:</source>
        <translation>L&amp;ocality:</translation>
    </message>
    <message>
        <source>&amp;Desde:</source>
        <translation>&amp;From:</translation>
    </message>
    <message>
        <source>&amp;Imposto %:</source>
        <translation>Ta&amp;x %:</translation>
    </message>
    <message>
        <source>&amp;Taxa por aparelho/mês:</source>
        <translation>F&amp;ee per device/month:</translation>
    </message>
    <message>
        <source>&amp;Mínimo garantido/mês:</source>
        <translation>&amp;Minimum per month:</translation>
    </message>
    <message>
        <source>&amp;Percentagem:</source>
        <translation>&amp;Percentage:</translation>
    </message>
    <message>
        <source>&amp;Guardar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Apagar</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma quantia válida em %2 (escreva por exemplo %3).</source>
        <translation>&quot;%1&quot; in %2 is not an amount of money (write for example %3).</translation>
    </message>
    <message>
        <source>Escreva o cliente em %1.</source>
        <translation>Write the client in %1.</translation>
    </message>
    <message>
        <source>O imposto em %1 vai de 0 a 100.</source>
        <translation>The tax in %1 goes from 0 to 100.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma percentagem de 0 a 100 em %2.</source>
        <translation>&quot;%1&quot; in %2 is not a percentage from 0 to 100.</translation>
    </message>
    <message>
        <source>Escolha na lista as condições a apagar.</source>
        <translation>Choose the terms to delete in the list.</translation>
    </message>
</context>
<context>
    <name>brisvana::TransferSequence</name>
    <message>
        <source>A porta seleccionada não existe ou está a ser utilizada! Selecione outra porta.</source>
        <translation>The selected COM doesn&apos;t exist or its been used! Select another COM.</translation>
    </message>
    <message>
        <source>Verifique se o terminal esta ligado ao PC, e repita o processo!</source>
        <translation>Check if the connection interface is connected to the computer and repeat the process!</translation>
    </message>
</context>
<context>
    <name>brisvana::form_login</name>
    <message>
        <source>Consulta de dados</source>
        <translation>Data queries</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Administrador</source>
        <translation>Administrator</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Palavra passe errada!</source>
        <translation>Wrong password!</translation>
    </message>
</context>
</TS>
