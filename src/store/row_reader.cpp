/*
 * Hands each read to a per-engine reader, which the database's store engine builds when the
 * RowReader is constructed and which the RowReader then owns.
 */
#include "store/row_reader.h"

#include "store/database.h"

namespace brisvana {

// The engine's reader is chosen by db.storeEngine(), so rows come back in that engine's own way.
RowReader::RowReader(Database &db, const QString &sql, const QVariantList &values)
    : m_engine(db.storeEngine().rowReader(db, sql, values))
{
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
