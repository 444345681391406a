#include "store/engines/dialect.h"

#include <QHash>
#include <QRegularExpression>

#include <vector>

namespace brisvana::dialect {

namespace {

// SQL outside its string literals in lower case: the server folds unquoted
// identifiers so, and quoted ones must then match. Literals stay as written.
QString lowerOutsideLiterals(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    bool inLiteral = false;
    for (const QChar c : sql) {
        if (c == QLatin1Char('\''))
            inLiteral = !inLiteral;
        out += inLiteral ? c : c.toLower();
    }
    return out;
}

// The server's triggers, by the name the files give them: the same lists
// kept the same way.
QStringList serverTrigger(const QString &name)
{
    if (name == QLatin1String("tbactualizacoes_lista")) {
        return {QStringLiteral("create function tbactualizacoes_lista() returns trigger language plpgsql "
                               "set search_path from current as $$ begin "
                               "insert into tblistaactualizacoes as l (datasis, nactualizacao, linha) "
                               "values (coalesce(new.datasis, ''), new.nactualizacao, new.rowid) "
                               "on conflict (datasis) do update set nactualizacao = excluded.nactualizacao, "
                               "linha = excluded.linha where excluded.nactualizacao > l.nactualizacao "
                               "or (excluded.nactualizacao = l.nactualizacao and excluded.linha > l.linha); "
                               "return null; end $$"),
                QStringLiteral("create trigger tbactualizacoes_lista after insert on tbactualizacoes "
                               "for each row execute function tbactualizacoes_lista()")};
    }
    if (name == QLatin1String("total_lista")) {
        return {QStringLiteral("create function total_lista() returns trigger language plpgsql "
                               "set search_path from current as $$ begin "
                               "insert into tblistarelatorios (data_hora, linha) select coalesce(new.data_hora, ''), "
                               "new.rowid where coalesce(new.data_hora, '') <> coalesce((select data_hora from total "
                               "where rowid < new.rowid order by rowid desc limit 1), ''); return null; end $$"),
                QStringLiteral("create trigger total_lista after insert on total "
                               "for each row execute function total_lista()")};
    }
    return {};
}

} // namespace

QString schemaOf(DatabaseFile file)
{
    switch (file) {
    case DatabaseFile::Definicoes: return QStringLiteral("definicoes");
    case DatabaseFile::Dados: return QStringLiteral("dados");
    case DatabaseFile::Reports: return QStringLiteral("reports");
    }
    return {};
}

QStringList workstationTables(DatabaseFile file)
{
    switch (file) {
    case DatabaseFile::Definicoes:
        return {QStringLiteral("tbauxiliar"), QStringLiteral("tbaparelhos"), QStringLiteral("tbportasserie")};
    case DatabaseFile::Dados:
        return {QStringLiteral("tbauxiliar"), QStringLiteral("tbauxiliar1"), QStringLiteral("tbauxiliar2"),
                QStringLiteral("tbacertocontas"), QStringLiteral("tbplaneamento")};
    case DatabaseFile::Reports: return {QStringLiteral("tbactualização"), QStringLiteral("tbrelatorioemcurso")};
    }
    return {};
}

QString workstationSchema(const QString &workstation, DatabaseFile file)
{
    return QStringLiteral("posto_%1_%2").arg(workstation, schemaOf(file));
}

QStringList serverOnlyDefinitions(DatabaseFile file)
{
    if (file == DatabaseFile::Dados)
        return {QStringLiteral("create unique index tbactualizacoes_unica on tbactualizacoes "
                               "(sn, datahora, keysn, total_acumulado)")};
    return {};
}

QString holdUntilCommit()
{
    return QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))");
}

QStringList workstationOnlyDefinitions(DatabaseFile file, const QString &own)
{
    if (file != DatabaseFile::Definicoes)
        return {};
    // The update number this workstation took, and the serial port it
    // chose: each machine has its own ports.
    return serverDefinition(
               QStringLiteral("create table if not exists %1.tbnumeroreservado (numero integer not null)").arg(own))
           + serverDefinition(
               QStringLiteral("create table if not exists %1.tbportaposto (porta integer not null)").arg(own));
}

QString serverSql(const QString &sql, const QString &workstation)
{
    // Windows run the same few statements over and over.
    thread_local QHash<QString, QString> done;
    const QString key = workstation + QLatin1Char('\n') + sql;
    if (const auto found = done.constFind(key); found != done.constEnd())
        return *found;
    QString out = lowerOutsideLiterals(sql);
    // A workstation's own table named with its file's schema (as the
    // recording names attached files) is the workstation's.
    static const std::vector<std::pair<DatabaseFile, QRegularExpression>> qualified = [] {
        std::vector<std::pair<DatabaseFile, QRegularExpression>> patterns;
        for (DatabaseFile file : allDatabaseFiles()) {
            const QString tables = workstationTables(file).join(QLatin1Char('|'));
            patterns.emplace_back(file,
                                  QRegularExpression(QStringLiteral("\\b%1\\.(\"?)(%2)\\b").arg(schemaOf(file), tables),
                                                     QRegularExpression::UseUnicodePropertiesOption));
        }
        return patterns;
    }();
    for (const auto &[file, pattern] : qualified)
        out.replace(pattern, workstationSchema(workstation, file) + QStringLiteral(".\\1\\2"));
    if (done.size() > 2000)
        done.clear();
    done.insert(key, out);
    return out;
}

namespace {

// NAME, as a definition writes it (quoted, with or without its schema), is
// one of the tables each workstation has its own copy of.
bool isWorkstationTable(QString name)
{
    name.remove(QLatin1Char('"'));
    name = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1).trimmed();
    for (DatabaseFile file : allDatabaseFiles()) {
        if (workstationTables(file).contains(name))
            return true;
    }
    return false;
}

} // namespace

QStringList serverDefinition(const QString &sql)
{
    QString out = lowerOutsideLiterals(sql);
    static const QRegularExpression trigger(QStringLiteral("^create trigger (?:\\w+\\.)?(\\w+) "));
    if (const QRegularExpressionMatch m = trigger.match(out); m.hasMatch())
        return serverTrigger(m.captured(1));

    static const QRegularExpression table(QStringLiteral("^create table (if not exists )?([^(]+?) ?\\("),
                                          QRegularExpression::UseUnicodePropertiesOption);
    if (const QRegularExpressionMatch m = table.match(out); m.hasMatch()) {
        // Insertion order, which the files have in their rowid. Rows of the
        // shared tables are found by it too; a workstation's scratch rows
        // are only read in its order, and an index would cost their writing
        // a third of its time.
        const bool scratch = isWorkstationTable(m.captured(2));
        out.insert(m.capturedEnd(0), scratch
                                         ? QStringLiteral("rowid bigint generated by default as identity, ")
                                         : QStringLiteral("rowid bigint generated by default as identity unique, "));
        static const QRegularExpression strict(QStringLiteral("\\)\\s*strict\\s*$"));
        out.replace(strict, QStringLiteral(")"));
        // A day as ISO text, and a real one: the server reads it back as a
        // date and must get the same text.
        static const QRegularExpression day(QStringLiteral("(\"[^\"]+\") is null or \\1 is date\\(\\1, '\\+0 days'\\)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
        out.replace(day, QStringLiteral("\\1 is null or (\\1 ~ '^\\d{4}-\\d{2}-\\d{2}$' and "
                                        "to_char(to_date(\\1, 'YYYY-MM-DD'), 'YYYY-MM-DD') = \\1)"));
        return {out};
    }
    // An index names its schema through its table on the server.
    static const QRegularExpression index(
        QStringLiteral("^create (unique )?index (if not exists )?(\\w+)\\.(\\w+) on (\\S+)"),
        QRegularExpression::UseUnicodePropertiesOption);
    out.replace(index, QStringLiteral("create \\1index \\2\\4 on \\3.\\5"));
    return {out};
}

} // namespace brisvana::dialect
