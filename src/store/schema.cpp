#include "store/schema.h"

#include <QRegularExpression>

namespace brisvana::schema {

namespace {

// Column kinds as the program treats the values. The CHECK constraints make a
// value that does not fit its column an error of the statement, as the
// original engine's conversion errors were, instead of silently storing it.
enum class Kind { Text, Byte, Integer, Word, Long, Single, Date };

struct Column {
    const char *name;
    Kind kind;
    int width = 0; // text width in characters, 0 when not fixed
};

QString columnSql(const Column &c)
{
    const QString n = QStringLiteral("\"%1\"").arg(QLatin1String(c.name));
    switch (c.kind) {
    case Kind::Text:
        if (c.width > 0)
            return QStringLiteral("%1 TEXT CHECK (length(%1) <= %2)").arg(n).arg(c.width);
        return n + QStringLiteral(" TEXT");
    case Kind::Byte: return QStringLiteral("%1 INTEGER NOT NULL DEFAULT 0 CHECK (%1 BETWEEN 0 AND 255)").arg(n);
    case Kind::Integer:
        return QStringLiteral("%1 INTEGER NOT NULL DEFAULT 0 CHECK (%1 BETWEEN -32768 AND 32767)").arg(n);
    case Kind::Word:
        // A device's own 16-bit count, unsigned.
        return QStringLiteral("%1 INTEGER NOT NULL DEFAULT 0 CHECK (%1 BETWEEN 0 AND 65535)").arg(n);
    case Kind::Long:
        return QStringLiteral("%1 INTEGER NOT NULL DEFAULT 0 CHECK (%1 BETWEEN -2147483648 AND 2147483647)").arg(n);
    case Kind::Single: return n + QStringLiteral(" REAL NOT NULL DEFAULT 0");
    case Kind::Date:
        // A day without time, as ISO text; anything else is refused.
        return QStringLiteral("%1 TEXT CHECK (%1 IS NULL OR %1 IS date(%1, '+0 days'))").arg(n);
    }
    return {};
}

// SCHEMA, when given, names the attached file the table goes into.
QString tableSql(const char *table, std::initializer_list<Column> columns, const QString &schema = {})
{
    QStringList parts;
    for (const Column &c : columns)
        parts << columnSql(c);
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    return QStringLiteral("CREATE TABLE %1\"%2\" (\n  %3\n) STRICT")
        .arg(prefix, QString::fromUtf8(table), parts.join(QStringLiteral(",\n  ")));
}

// NAME as a CREATE TABLE names it, in SCHEMA when given.
QString quotedTable(const QString &schema, const char *name)
{
    return (schema.isEmpty() ? QString() : schema + QLatin1Char('.'))
           + QStringLiteral("\"%1\"").arg(QString::fromUtf8(name));
}

QString qualified(const QString &schema, const char *name)
{
    return schema.isEmpty() ? QString::fromUtf8(name) : schema + QLatin1Char('.') + QString::fromUtf8(name);
}

// The updates of the query by update, each once, with the reading that
// lists it first (the highest update number, then the last row), so that
// the list needs no walk over every reading: a trigger keeps it as readings
// are added. FILL, for an existing file, lists the readings it holds.
QStringList updateList(const QString &schema, bool fill)
{
    QStringList statements{QStringLiteral("CREATE TABLE %1 (datasis TEXT PRIMARY KEY, NActualizacao INTEGER NOT NULL, "
                                          "linha INTEGER NOT NULL) STRICT")
                               .arg(qualified(schema, "TbListaActualizacoes")),
                           QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON TbActualizacoes BEGIN "
                                          "INSERT INTO TbListaActualizacoes (datasis, NActualizacao, linha) "
                                          "VALUES (coalesce(new.datasis, ''), new.NActualizacao, new.rowid) "
                                          "ON CONFLICT (datasis) DO UPDATE SET NActualizacao = excluded.NActualizacao, "
                                          "linha = excluded.linha WHERE excluded.NActualizacao > NActualizacao "
                                          "OR (excluded.NActualizacao = NActualizacao AND excluded.linha > linha); END")
                               .arg(qualified(schema, "TbActualizacoes_lista"))};
    if (fill) {
        statements << QStringLiteral("INSERT INTO %1 (datasis, NActualizacao, linha) "
                                     "SELECT datasis, NActualizacao, linha FROM (SELECT coalesce(datasis, '') AS "
                                     "datasis, NActualizacao, rowid AS linha, row_number() OVER (PARTITION BY "
                                     "coalesce(datasis, '') ORDER BY NActualizacao DESC, rowid DESC) AS n FROM %2) "
                                     "WHERE n = 1")
                          .arg(qualified(schema, "TbListaActualizacoes"), qualified(schema, "TbActualizacoes"));
    }
    return statements;
}

// The reading times of the earlier update reports: a row of Total whose
// reading time differs from the row before it (the first row's from an
// empty text) starts an entry, kept by a trigger as report rows are added.
QStringList reportList(const QString &schema, bool fill)
{
    QStringList statements{
        QStringLiteral("CREATE TABLE %1 (Data_hora TEXT NOT NULL, linha INTEGER PRIMARY KEY) STRICT")
            .arg(qualified(schema, "TbListaRelatorios")),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON Total BEGIN "
                       "INSERT INTO TbListaRelatorios (Data_hora, linha) SELECT coalesce(new.Data_hora, ''), "
                       "new.rowid WHERE coalesce(new.Data_hora, '') <> coalesce((SELECT Data_hora FROM Total "
                       "WHERE rowid < new.rowid ORDER BY rowid DESC LIMIT 1), ''); END")
            .arg(qualified(schema, "Total_lista"))};
    if (fill) {
        statements << QStringLiteral("INSERT INTO %1 (Data_hora, linha) SELECT Data_hora, linha FROM (SELECT "
                                     "coalesce(Data_hora, '') AS Data_hora, rowid AS linha, lag(coalesce(Data_hora, "
                                     "''), 1, '') OVER (ORDER BY rowid) AS antes FROM %2) WHERE Data_hora <> antes")
                          .arg(qualified(schema, "TbListaRelatorios"), qualified(schema, "Total"));
    }
    return statements;
}

// The devices the user gave to ports 1 to 4 by name (a USB adapter's
// stable name above all): a port given one opens it instead of its
// default device.
QString portDevicesTable(const QString &schema = {})
{
    return QStringLiteral("CREATE TABLE %1 (Porta INTEGER PRIMARY KEY CHECK (Porta BETWEEN 1 AND 4), "
                          "Dispositivo TEXT NOT NULL CHECK (Dispositivo <> '')) STRICT")
        .arg(qualified(schema, "TbPortasSerie"));
}

QStringList definicoes()
{
    return {
        tableSql(
            "TbComunicações",
            {{"Porta", Kind::Integer}, {"idioma", Kind::Text}, {"pwd", Kind::Text}, {"NActualizacoes", Kind::Long}}),
        tableSql("Tbdef", {{"tipo", Kind::Text, 1},
                           {"sn", Kind::Text, 7},
                           {"percentagem", Kind::Byte},
                           {"descricao", Kind::Text},
                           {"Activo", Kind::Integer},
                           {"Cliente_Nome", Kind::Text},
                           {"Cliente_localidade", Kind::Text},
                           {"Cliente_morada", Kind::Text},
                           {"Cliente_telefone", Kind::Text},
                           {"Cliente_telemovel", Kind::Text},
                           {"Cliente_contacto", Kind::Text},
                           {"nc", Kind::Text},
                           {"obs", Kind::Text},
                           {"Data_ult_act", Kind::Text},
                           {"Total_acumulado", Kind::Long},
                           {"total_hor0", Kind::Long},
                           {"total_hor1", Kind::Long},
                           {"total_hor2", Kind::Long},
                           {"total_hor3", Kind::Long},
                           {"total_hor4", Kind::Long},
                           // Running sums over every reading: they outgrow 16 bits.
                           {"nresets", Kind::Long},
                           {"njogos", Kind::Long},
                           {"nprogs", Kind::Long},
                           {"Out1", Kind::Long},
                           {"Out2", Kind::Long}}),
        tableSql("TbAuxiliar", {{"Nome", Kind::Text},
                                {"Localidade", Kind::Text},
                                {"sn", Kind::Text},
                                {"descricao", Kind::Text},
                                {"Data_ult_act", Kind::Text}}),
        tableSql("TbAparelhos", {{"Nome", Kind::Text},
                                 {"Localidade", Kind::Text},
                                 {"sn", Kind::Text},
                                 {"descricao", Kind::Text},
                                 {"Data_ult_act", Kind::Text},
                                 {"n_dias", Kind::Text}}),
        QStringLiteral("CREATE INDEX Tbdef_sn ON Tbdef (sn)"),
        portDevicesTable(),
    };
}

// The settlement statement of the last period asked for, one row a device
// at a client, which its printed report reads. Amounts are in cents; the
// percentage is a text, since a device whose percentage changed in the
// period shows each of them.
QString settlementTable(const QString &schema = {})
{
    return tableSql("TbAcertoContas",
                    {{"Nome", Kind::Text},
                     {"Localidade", Kind::Text},
                     {"sn", Kind::Text},
                     {"descricao", Kind::Text},
                     {"Ndias", Kind::Long},
                     {"Leituras", Kind::Text},
                     {"apuro", Kind::Long},
                     {"percentagem", Kind::Text},
                     {"receita", Kind::Long},
                     {"parte_cliente", Kind::Long},
                     {"data_inicial", Kind::Date},
                     {"data_final", Kind::Date}},
                    schema);
}

// The visit plan of the last day asked for, one row a device in the plan's
// order, which its printed route sheet reads: the day and the minimum income
// asked for, the device, its expected takings and the operator's expected
// income in cents, the days to the limit of its ring of daily takings
// (empty for a device never read) and why it is listed.
QString planTable(const QString &schema = {})
{
    return tableSql("TbPlaneamento",
                    {{"dia", Kind::Date},
                     {"minimo", Kind::Long},
                     {"Localidade", Kind::Text},
                     {"sn", Kind::Text},
                     {"Nome", Kind::Text},
                     {"Ultima_leitura", Kind::Text},
                     {"esperado", Kind::Long},
                     {"receita", Kind::Long},
                     {"dias_limite", Kind::Text},
                     {"Motivo", Kind::Text}},
                    schema);
}

// The alerts of the readings: what disagrees in a reading, against the
// device's previous reading or within its own fields (see reading_checks.h).
// A reading is found by its rowid in TbActualizacoes, and carries its
// serial number, update and reading time so that the alerts of an update, a
// period or a device are found without it. Each kind once per reading.
QStringList alertsTables(const QString &schema = {})
{
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    return {
        tableSql("TbAlertas",
                 {{"sn", Kind::Text, 7},
                  {"datasis", Kind::Text},
                  {"NActualizacao", Kind::Long},
                  {"DataHora", Kind::Text},
                  {"dia", Kind::Date},
                  {"leitura", Kind::Long},
                  {"tipo", Kind::Text},
                  {"esperado", Kind::Long},
                  {"lido", Kind::Long}},
                 schema),
        QStringLiteral("CREATE UNIQUE INDEX %1TbAlertas_leitura ON TbAlertas (leitura, tipo)").arg(prefix),
        QStringLiteral("CREATE INDEX %1TbAlertas_dia ON TbAlertas (dia)").arg(prefix),
        QStringLiteral("CREATE INDEX %1TbAlertas_datasis ON TbAlertas (datasis)").arg(prefix),
        // A device's previous reading, found by the last rowid of its serial number.
        QStringLiteral("CREATE INDEX %1TbActualizacoes_sn ON TbActualizacoes (sn)").arg(prefix),
    };
}

// The cash the collectors bring back, against what the devices took: the
// register of collectors, the collector of each update, the cash counted at
// each café (client and locality) of an update with who entered it and
// when, the coins counted (per machine, or for the café as a whole with no
// serial number), every count that was replaced, and the limits past which
// a difference is an alert. Amounts in cents; the percentage limit in
// hundredths of a percent; a limit left NULL is not checked.
QStringList cashCountTables(const QString &schema = {})
{
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    return {
        QStringLiteral("CREATE TABLE %1 (Nome TEXT NOT NULL CHECK (Nome <> ''), "
                       "Activo INTEGER NOT NULL DEFAULT 1 CHECK (Activo IN (0, 1))) STRICT")
            .arg(quotedTable(schema, "TbColectores")),
        QStringLiteral("CREATE UNIQUE INDEX %1TbColectores_nome ON TbColectores (Nome)").arg(prefix),
        QStringLiteral("CREATE TABLE %1 (NActualizacao INTEGER PRIMARY KEY, Colector TEXT NOT NULL) STRICT")
            .arg(quotedTable(schema, "TbColectorActualizacao")),
        QStringLiteral("CREATE TABLE %1 (NActualizacao INTEGER NOT NULL, Nome TEXT NOT NULL, "
                       "Localidade TEXT NOT NULL, Contado INTEGER NOT NULL, Utilizador TEXT NOT NULL, "
                       "Registado TEXT NOT NULL) STRICT")
            .arg(quotedTable(schema, "TbContagens")),
        QStringLiteral("CREATE UNIQUE INDEX %1TbContagens_cafe ON TbContagens (NActualizacao, Nome, Localidade)")
            .arg(prefix),
        QStringLiteral("CREATE TABLE %1 (NActualizacao INTEGER NOT NULL, Nome TEXT NOT NULL, "
                       "Localidade TEXT NOT NULL, sn TEXT NOT NULL DEFAULT '', "
                       "m50 INTEGER NOT NULL CHECK (m50 BETWEEN 0 AND 1000000), "
                       "m100 INTEGER NOT NULL CHECK (m100 BETWEEN 0 AND 1000000), "
                       "m200 INTEGER NOT NULL CHECK (m200 BETWEEN 0 AND 1000000)) STRICT")
            .arg(quotedTable(schema, "TbContagemMoedas")),
        QStringLiteral("CREATE UNIQUE INDEX %1TbContagemMoedas_aparelho ON TbContagemMoedas "
                       "(NActualizacao, Nome, Localidade, sn)")
            .arg(prefix),
        QStringLiteral("CREATE TABLE %1 (NActualizacao INTEGER NOT NULL, Nome TEXT NOT NULL, "
                       "Localidade TEXT NOT NULL, Contado INTEGER NOT NULL, m50 INTEGER, m100 INTEGER, "
                       "m200 INTEGER, Utilizador TEXT NOT NULL, Registado TEXT NOT NULL, "
                       "SubstituidoPor TEXT NOT NULL, Substituido TEXT NOT NULL) STRICT")
            .arg(quotedTable(schema, "TbContagensHistorico")),
        QStringLiteral("CREATE INDEX %1TbContagensHistorico_cafe ON TbContagensHistorico "
                       "(NActualizacao, Nome, Localidade)")
            .arg(prefix),
        QStringLiteral("CREATE TABLE %1 (euros INTEGER CHECK (euros >= 0), "
                       "percentagem INTEGER CHECK (percentagem >= 0)) STRICT")
            .arg(quotedTable(schema, "TbLimitesSobras")),
        // The over and short of the last period asked for, which its printed
        // report reads: a row a café of an update, in the run's language.
        tableSql("TbSobrasFaltas",
                 {{"Colector", Kind::Text},
                  {"NActualizacao", Kind::Long},
                  {"Nome", Kind::Text},
                  {"Localidade", Kind::Text},
                  {"esperado", Kind::Long},
                  {"contado", Kind::Long},
                  {"diferenca", Kind::Long},
                  {"percentagem", Kind::Text},
                  {"origem", Kind::Text},
                  {"ordem", Kind::Long},
                  {"data_inicial", Kind::Date},
                  {"data_final", Kind::Date}},
                 schema),
    };
}

// The contract terms of the clients (a name in one locality), each from
// the day it takes effect: the tax in hundredths of a percent taken off the
// takings, the fee per device and month and the minimum per month in cents,
// and the percentage that replaces the devices' own (NULL keeps theirs).
QStringList termsTables(const QString &schema = {})
{
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    return {
        QStringLiteral("CREATE TABLE %1 (Nome TEXT NOT NULL CHECK (Nome <> ''), Localidade TEXT NOT NULL, "
                       "Desde TEXT NOT NULL CHECK (\"Desde\" IS NULL OR \"Desde\" IS date(\"Desde\", '+0 days')), "
                       "Imposto INTEGER NOT NULL CHECK (Imposto BETWEEN 0 AND 10000), "
                       "Taxa INTEGER NOT NULL CHECK (Taxa >= 0), Minimo INTEGER NOT NULL CHECK (Minimo >= 0), "
                       "Percentagem INTEGER CHECK (Percentagem BETWEEN 0 AND 100)) STRICT")
            .arg(quotedTable(schema, "TbCondicoes")),
        QStringLiteral("CREATE UNIQUE INDEX %1TbCondicoes_cliente ON TbCondicoes (Nome, Localidade, Desde)")
            .arg(prefix),
    };
}

// The readings imported from the earlier program's files, by their rowid
// in TbActualizacoes: that program kept no raw record of a reading, so an
// imported reading has none, while a reading the program recorded always
// has its own.
QStringList importedReadingsTable(const QString &schema = {})
{
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    return {
        QStringLiteral("CREATE TABLE %1 (leitura INTEGER NOT NULL) STRICT")
            .arg(quotedTable(schema, "TbLeiturasImportadas")),
        QStringLiteral("CREATE UNIQUE INDEX %1TbLeiturasImportadas_leitura ON TbLeiturasImportadas (leitura)")
            .arg(prefix),
    };
}

// The settlement statements issued to the clients, each under its number,
// written once: the client (name and locality), the period, who issued it
// and when, the totals its balance is made of (in cents), and its lines as
// shown and printed, each part of the statement in order, as the query
// wrote them (TbAcertosEmitidosLinhas); and the payments made against each
// one, a day and an amount in cents.
QStringList issuedStatementTables(const QString &schema = {})
{
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    return {
        tableSql("TbAcertosEmitidos",
                 {{"numero", Kind::Long},
                  {"Nome", Kind::Text},
                  {"Localidade", Kind::Text},
                  {"data_inicial", Kind::Date},
                  {"data_final", Kind::Date},
                  {"apuro", Kind::Long},
                  {"receita", Kind::Long},
                  {"parte_cliente", Kind::Long},
                  {"Utilizador", Kind::Text},
                  {"Emitido", Kind::Text}},
                 schema),
        QStringLiteral("CREATE UNIQUE INDEX %1TbAcertosEmitidos_numero ON TbAcertosEmitidos (numero)").arg(prefix),
        QStringLiteral("CREATE INDEX %1TbAcertosEmitidos_cliente ON TbAcertosEmitidos (Nome, Localidade, data_inicial)")
            .arg(prefix),
        tableSql("TbAcertosEmitidosLinhas",
                 {{"numero", Kind::Long}, {"parte", Kind::Text}, {"ordem", Kind::Long}, {"conteudo", Kind::Text}},
                 schema),
        QStringLiteral("CREATE INDEX %1TbAcertosEmitidosLinhas_numero ON TbAcertosEmitidosLinhas (numero, ordem)")
            .arg(prefix),
        tableSql("TbAcertosPagamentos",
                 {{"numero", Kind::Long},
                  {"data", Kind::Date},
                  {"valor", Kind::Long},
                  {"Utilizador", Kind::Text},
                  {"Registado", Kind::Text}},
                 schema),
        QStringLiteral("CREATE INDEX %1TbAcertosPagamentos_numero ON TbAcertosPagamentos (numero)").arg(prefix),
    };
}

QStringList dados()
{
    return QStringList{
               tableSql("TbActualizacoes", {{"NActualizacao", Kind::Long}, {"datasis", Kind::Text},
                                            {"Nome", Kind::Text},          {"Cliente_localidade", Kind::Text},
                                            {"sn", Kind::Text, 7},         {"descricao", Kind::Text},
                                            {"percentagem", Kind::Byte},   {"apuro", Kind::Long},
                                            {"receita", Kind::Single},     {"Total_acumulado", Kind::Long},
                                            {"DataHora", Kind::Text},      {"Ndias", Kind::Byte},
                                            {"total_hor0", Kind::Long},    {"total_hor1", Kind::Long},
                                            {"total_hor2", Kind::Long},    {"total_hor3", Kind::Long},
                                            {"total_hor4", Kind::Long},    {"keysn", Kind::Text, 12},
                                            {"tars0", Kind::Long},         {"tars1", Kind::Long},
                                            {"tars2", Kind::Long},         {"tars3", Kind::Long},
                                            {"tars4", Kind::Long},         {"tarf0", Kind::Long},
                                            {"tarf1", Kind::Long},         {"tarf2", Kind::Long},
                                            {"tarf3", Kind::Long},         {"tarf4", Kind::Long},
                                            {"nresets", Kind::Word},       {"njogos", Kind::Word},
                                            {"nprogs", Kind::Byte},        {"DOM_INI", Kind::Byte},
                                            {"DOM_FIM", Kind::Byte},       {"DOM_HH", Kind::Byte},
                                            {"SEG_INI", Kind::Byte},       {"SEG_FIM", Kind::Byte},
                                            {"SEG_HH", Kind::Byte},        {"TER_INI", Kind::Byte},
                                            {"TER_FIM", Kind::Byte},       {"TER_HH", Kind::Byte},
                                            {"QUA_INI", Kind::Byte},       {"QUA_FIM", Kind::Byte},
                                            {"QUA_HH", Kind::Byte},        {"QUI_INI", Kind::Byte},
                                            {"QUI_FIM", Kind::Byte},       {"QUI_HH", Kind::Byte},
                                            {"SEX_INI", Kind::Byte},       {"SEX_FIM", Kind::Byte},
                                            {"SEX_HH", Kind::Byte},        {"SAB_INI", Kind::Byte},
                                            {"SAB_FIM", Kind::Byte},       {"SAB_HH", Kind::Byte},
                                            {"IN_50", Kind::Byte},         {"IN_100", Kind::Byte},
                                            {"IN_200", Kind::Byte},        {"OUT_50", Kind::Byte},
                                            {"OUT_100", Kind::Byte},       {"OUT_200", Kind::Byte},
                                            {"n50", Kind::Word},           {"n100", Kind::Word},
                                            {"n200", Kind::Word},          {"Out1", Kind::Word},
                                            {"Out2", Kind::Word}}),
               tableSql("TbDiario", {{"tipo", Kind::Text, 1},
                                     {"Cliente_Nome", Kind::Text},
                                     {"Cliente_localidade", Kind::Text},
                                     {"sn", Kind::Text, 7},
                                     {"data", Kind::Date},
                                     {"Valor", Kind::Long},
                                     {"Data_Actualizacao", Kind::Date},
                                     {"Dia", Kind::Integer},
                                     {"percentagem", Kind::Byte}}),
               tableSql("TbAuxiliar", {{"data", Kind::Date},
                                       {"sn", Kind::Text},
                                       {"percentagem", Kind::Text},
                                       {"apuro", Kind::Text},
                                       {"Nome", Kind::Text},
                                       {"Localidade", Kind::Text}}),
               tableSql(
                   "TbAuxiliar1",
                   {{"Nome", Kind::Text}, {"Localidade", Kind::Text}, {"sn", Kind::Text}, {"total", Kind::Single}}),
               tableSql("TbAuxiliar2", {{"Nome", Kind::Text},
                                        {"Localidade", Kind::Text},
                                        {"sn", Kind::Text},
                                        {"total", Kind::Long},
                                        {"data_inicial", Kind::Date},
                                        {"data_final", Kind::Date}}),
               QStringLiteral("CREATE INDEX TbDiario_sn_data ON TbDiario (sn, data)"),
               QStringLiteral("CREATE INDEX TbDiario_cliente_data ON TbDiario "
                              "(Cliente_Nome, Cliente_localidade, data)"),
               // By reading day: the rows of one reading sit side by side at the end
               // of it, so a recording touches few of its pages. A day of takings
               // lies within the 40 days up to its reading day.
               QStringLiteral("CREATE INDEX TbDiario_actualizacao ON TbDiario (Data_Actualizacao)"),
               QStringLiteral("CREATE INDEX TbActualizacoes_numero ON TbActualizacoes (NActualizacao)"),
               QStringLiteral("CREATE INDEX TbActualizacoes_datasis ON TbActualizacoes (datasis)"),
               QStringLiteral("CREATE INDEX TbActualizacoes_leitura ON TbActualizacoes (sn, DataHora)"),
               // Every device record as it was received: the six pages of 64
               // hexadecimal digits, one after the other, so that a reading can be
               // checked or decoded again.
               tableSql("TbRegistosBrutos", {{"NActualizacao", Kind::Long},
                                             {"sn", Kind::Text, 10},
                                             {"paginas", Kind::Text},
                                             {"recebido", Kind::Text}}),
               settlementTable(),
               planTable(),
           }
           + updateList({}, false) + alertsTables() + cashCountTables() + termsTables() + importedReadingsTable()
           + issuedStatementTables();
}

QString reportRowsTable(const char *name)
{
    return tableSql(name, {{"Datasys", Kind::Text},
                           {"Nome", Kind::Text},
                           {"Localidade", Kind::Text},
                           {"sn", Kind::Text, 7},
                           {"descricao", Kind::Text},
                           {"apuro", Kind::Text},
                           {"percentagem", Kind::Byte},
                           {"receita", Kind::Single},
                           {"Acumulado", Kind::Text},
                           {"Data_hora", Kind::Text},
                           {"Ndias", Kind::Byte}});
}

// The report rows of the update being received, with its number, kept until
// the next update begins: an update read in several attempts (after a bad
// frame, a device missing from the register, or a restart) is one report,
// whatever TbActualização showed in between. Amounts are kept as numbers.
QString reportInProgressTable(const QString &schema = {})
{
    return tableSql("TbRelatorioEmCurso",
                    {{"NActualizacao", Kind::Long},
                     {"Datasys", Kind::Text},
                     {"Nome", Kind::Text},
                     {"Localidade", Kind::Text},
                     {"sn", Kind::Text, 7},
                     {"descricao", Kind::Text},
                     {"apuro", Kind::Long},
                     {"percentagem", Kind::Byte},
                     {"receita", Kind::Single},
                     {"Acumulado", Kind::Long},
                     {"Data_hora", Kind::Text},
                     {"Ndias", Kind::Byte}},
                    schema);
}

QStringList reports()
{
    return QStringList{reportRowsTable("TbActualização"), reportRowsTable("Total"), reportInProgressTable()}
           + reportList({}, false);
}

// STATEMENTS made to keep the tables and indexes a file holds already
// (made by a later build and marked older).
QStringList ifNotThere(QStringList statements)
{
    for (QString &sql : statements)
        sql.replace(QRegularExpression(QStringLiteral("^CREATE (UNIQUE )?(TABLE|INDEX) ")),
                    QStringLiteral("CREATE \\1\\2 IF NOT EXISTS "));
    return statements;
}

// What brings FILE, attached as SCHEMA, from version FROM to FROM + 1.
QStringList upgradeStep(DatabaseFile file, int from, const QString &schema)
{
    switch (from) {
    case 1:
        if (file == DatabaseFile::Reports)
            return {reportInProgressTable(schema)};
        return {};
    case 2:
        if (file == DatabaseFile::Dados)
            return updateList(schema, true);
        if (file == DatabaseFile::Reports)
            return reportList(schema, true);
        return {};
    case 3:
        if (file == DatabaseFile::Dados)
            return {settlementTable(schema)};
        return {};
    case 5:
        if (file == DatabaseFile::Definicoes)
            return {portDevicesTable(schema)};
        return {};
    case 6:
        if (file == DatabaseFile::Dados) // kept when a later build made it already
            return {planTable(schema).replace(QStringLiteral("CREATE TABLE "),
                                              QStringLiteral("CREATE TABLE IF NOT EXISTS "))};
        return {};
    case 7:
        if (file == DatabaseFile::Dados)
            return ifNotThere(cashCountTables(schema));
        return {};
    case 4:
        if (file == DatabaseFile::Dados)
            return ifNotThere(alertsTables(schema));
        return {};
    case 8:
        if (file == DatabaseFile::Dados)
            return ifNotThere(termsTables(schema));
        return {};
    case 9:
        if (file == DatabaseFile::Dados)
            return ifNotThere(importedReadingsTable(schema));
        return {};
    case 10:
        if (file == DatabaseFile::Dados)
            return ifNotThere(issuedStatementTables(schema));
        return {};
    }
    return {};
}

} // namespace

QStringList createStatements(DatabaseFile file)
{
    switch (file) {
    case DatabaseFile::Definicoes: return definicoes();
    case DatabaseFile::Dados: return dados();
    case DatabaseFile::Reports: return reports();
    }
    return {};
}

QString createTableStatement(DatabaseFile file, const QString &table, const QString &name)
{
    const QString head = QStringLiteral("CREATE TABLE \"%1\" (").arg(table);
    for (const QString &sql : createStatements(file)) {
        if (sql.startsWith(head))
            return name.isEmpty() ? sql : QStringLiteral("CREATE TABLE \"%1\" (").arg(name) + sql.mid(head.size());
    }
    return {};
}

QStringList upgradeStatements(DatabaseFile file, const QString &schema, int fromVersion)
{
    QStringList statements;
    for (int version = fromVersion; version < kCurrentVersion; ++version)
        statements << upgradeStep(file, version, schema);
    return statements;
}

} // namespace brisvana::schema
