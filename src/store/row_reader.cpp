#include "store/row_reader.h"

#include "store/database.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <vector>

namespace brisvana {

class RowReader::Engine {
public:
    virtual ~Engine() = default;
    virtual bool next() = 0;
    virtual std::string_view text(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
};

namespace {

class FileEngine final : public RowReader::Engine {
public:
    FileEngine(Database &db, const QString &sql, const QVariantList &values)
        : m_db(db)
        , m_handle(db.engine())
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
            m_db.fail(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        for (int i = 0; i < values.size(); ++i) {
            if (bind(i + 1, values[i]) != SQLITE_OK)
                m_db.fail(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        }
    }
    ~FileEngine() override { sqlite3_finalize(m_statement); }

    bool next() override
    {
        const int step = sqlite3_step(m_statement);
        if (step == SQLITE_ROW)
            return true;
        if (step != SQLITE_DONE)
            m_db.fail(QString::fromUtf8(sqlite3_errmsg(m_handle)));
        return false;
    }
    std::string_view text(int column) const override
    {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return text ? std::string_view(text, size_t(sqlite3_column_bytes(m_statement, column))) : std::string_view();
    }
    qint64 integer(int column) const override { return sqlite3_column_int64(m_statement, column); }
    double real(int column) const override { return sqlite3_column_double(m_statement, column); }

private:
    int bind(int position, const QVariant &value)
    {
        if (value.isNull())
            return sqlite3_bind_null(m_statement, position);
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool: return sqlite3_bind_int64(m_statement, position, value.toLongLong());
        case QMetaType::Double: return sqlite3_bind_double(m_statement, position, value.toDouble());
        default: {
            const QByteArray text = value.toString().toUtf8();
            return sqlite3_bind_text(m_statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }

    Database &m_db;
    sqlite3 *m_handle;
    sqlite3_stmt *m_statement = nullptr;
};

class ServerEngine final : public RowReader::Engine {
public:
    ServerEngine(Database &db, const QString &sql, const QVariantList &values)
        : m_query(db.run(sql, values))
    {
    }
    bool next() override
    {
        m_texts.clear();
        if (!m_query.next())
            return false;
        if (m_columns < 0)
            m_columns = m_query.record().count();
        m_texts.resize(size_t(m_columns));
        m_converted.assign(size_t(m_columns), false);
        return true;
    }
    std::string_view text(int column) const override
    {
        if (!m_converted[size_t(column)]) {
            m_texts[size_t(column)] = m_query.value(column).toString().toUtf8();
            m_converted[size_t(column)] = true;
        }
        const QByteArray &t = m_texts[size_t(column)];
        return std::string_view(t.constData(), size_t(t.size()));
    }
    qint64 integer(int column) const override { return m_query.value(column).toLongLong(); }
    double real(int column) const override { return m_query.value(column).toDouble(); }

private:
    QSqlQuery m_query;
    int m_columns = -1;
    mutable std::vector<QByteArray> m_texts;
    mutable std::vector<bool> m_converted;
};

} // namespace

RowReader::RowReader(Database &db, const QString &sql, const QVariantList &values)
{
    if (db.storeKind() == StoreKind::Server)
        m_engine = std::make_unique<ServerEngine>(db, sql, values);
    else
        m_engine = std::make_unique<FileEngine>(db, sql, values);
}

RowReader::~RowReader() = default;

bool RowReader::next()
{
    return m_engine->next();
}

std::string_view RowReader::text(int column) const
{
    return m_engine->text(column);
}

qint64 RowReader::integer(int column) const
{
    return m_engine->integer(column);
}

double RowReader::real(int column) const
{
    return m_engine->real(column);
}

} // namespace brisvana
