// The module that reads the earlier program's Access (Jet) files, with
// mdbtools' library: loaded when the first of them is opened (jet_folder.cpp).

#include "store/legacy/legacy_file.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <mdbtools.h>

#include <cstring>
#include <ctime>
#include <vector>

namespace brisvana::legacy {

namespace {

// What a text or memo value may hold, read at once; longer ones are refused
// rather than cut.
constexpr size_t kBindSize = 1 << 16;

// Maps libmdb's column type codes onto the import's ColumnType. Any code not listed becomes Other,
// which value() then reads as text from its bound buffer.
ColumnType columnType(int mdbType)
{
    switch (mdbType) {
    case MDB_BOOL: return ColumnType::Boolean;
    case MDB_BYTE: return ColumnType::Byte;
    case MDB_INT: return ColumnType::Integer;
    case MDB_LONGINT: return ColumnType::Long;
    case MDB_MONEY: return ColumnType::Currency;
    case MDB_FLOAT: return ColumnType::Single;
    case MDB_DOUBLE: return ColumnType::Double;
    case MDB_DATETIME: return ColumnType::DateTime;
    case MDB_TEXT: return ColumnType::Text;
    case MDB_MEMO: return ColumnType::Memo;
    default: return ColumnType::Other;
    }
}

// The LegacyFile over one handle that libmdb opened. It owns the handle and closes it when
// destroyed, so it cannot be copied. Each call of columns() or readRows() reads the table's
// definition afresh through open() and frees it when the call ends.
class JetFile : public LegacyFile {
public:
    JetFile(MdbHandle *mdb, QString title)
        : m_mdb(mdb)
        , m_title(std::move(title))
    {
    }
    ~JetFile() override { mdb_close(m_mdb); }
    JetFile(const JetFile &) = delete;
    JetFile &operator=(const JetFile &) = delete;

    // Walks the catalog read when the file was opened and keeps the table entries that libmdb does
    // not count as system tables, in catalog order.
    QStringList tables() override
    {
        QStringList names;
        for (unsigned int i = 0; i < m_mdb->num_catalog; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
            if (entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
                names << QString::fromUtf8(entry->object_name);
        }
        return names;
    }

    QList<LegacyColumn> columns(const QString &table) override
    {
        Table t(open(table));
        QList<LegacyColumn> found;
        for (unsigned int i = 0; i < t.def->num_cols; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(t.def->columns, i));
            found.append({QString::fromUtf8(col->name), columnType(col->col_type)});
        }
        return found;
    }

    // Binds every column, by its position counted from 1, to a buffer before the first fetch. Each
    // mdb_fetch_row then fills the buffers and lengths for the current row, and value() turns
    // them, or the raw page for fixed types, into QVariants.
    void readRows(const QString &table, const std::function<void(const QVariantList &)> &row) override
    {
        Table t(open(table));
        const unsigned int count = t.def->num_cols;
        // One buffer per column, each as large as the bind size set on the handle in
        // brisvana_open_jet_file, so a bound text cannot run past it.
        std::vector<std::vector<char>> buffers(count, std::vector<char>(kBindSize));
        std::vector<int> lengths(count, 0);
        std::vector<MdbColumn *> cols(count);
        for (unsigned int i = 0; i < count; ++i) {
            cols[i] = static_cast<MdbColumn *>(g_ptr_array_index(t.def->columns, i));
            mdb_bind_column(t.def, int(i + 1), buffers[i].data(), &lengths[i]);
        }
        // Rewinding first makes the fetch start at the table's first row.
        mdb_rewind_table(t.def);
        while (mdb_fetch_row(t.def)) {
            QVariantList values;
            values.reserve(qsizetype(count));
            for (unsigned int i = 0; i < count; ++i)
                values << value(table, cols[i], buffers[i].data(), lengths[i]);
            row(values);
        }
    }

private:
    // Frees a table definition on every way out of the caller, including when value() throws in
    // the middle of readRows.
    struct Table {
        explicit Table(MdbTableDef *d)
            : def(d)
        {
        }
        ~Table() { mdb_free_tabledef(def); }
        Table(const Table &) = delete;
        Table &operator=(const Table &) = delete;
        MdbTableDef *def;
    };

    // Finds TABLE by its exact name among the catalog's tables and reads its definition with its
    // columns; the caller owns the result. A name that is not found, or a definition or columns
    // that cannot be read, ends in ImportError.
    MdbTableDef *open(const QString &table)
    {
        for (unsigned int i = 0; i < m_mdb->num_catalog; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
            if (entry->object_type != MDB_TABLE || QString::fromUtf8(entry->object_name) != table)
                continue;
            MdbTableDef *def = mdb_read_table(entry);
            // A definition read without its columns is freed here, since the caller never gets it.
            if (!def || !mdb_read_columns(def)) {
                if (def)
                    mdb_free_tabledef(def);
                break;
            }
            return def;
        }
        throw ImportError(QStringLiteral("%1: the table %2 cannot be read").arg(m_title, table));
    }

    // The value of COL in the row just fetched; BOUND holds it as a text of
    // LENGTH bytes.
    QVariant value(const QString &table, MdbColumn *col, const char *bound, int length) const
    {
        // A Yes/No value is kept in the row's null mask: set means No.
        if (col->col_type == MDB_BOOL)
            return QVariant(col->cur_value_len == 0);
        const ColumnType type = columnType(col->col_type);
        // Texts, memos and other types come from the bound buffer. A length reaching kBindSize - 1
        // (65535 bytes) may have been cut, so it is refused.
        if (type == ColumnType::Text || type == ColumnType::Memo || type == ColumnType::Other) {
            if (size_t(length) >= kBindSize - 1)
                throw ImportError(QStringLiteral("%1: a text of %2 column %3 is too long to be read")
                                      .arg(m_title, table, QString::fromUtf8(col->name)));
            return QString::fromUtf8(bound, length);
        }
        // A value length of zero is a missing number or date, read as a null QVariant.
        if (col->cur_value_len == 0)
            return QVariant();
        // The fixed values straight from the row, as stored.
        auto *page = const_cast<unsigned char *>(m_mdb->pg_buf);
        // cur_value_start is the value's offset within the page buffer of the row just fetched.
        const int at = col->cur_value_start;
        switch (type) {
        case ColumnType::Byte: return int(page[at]);
        case ColumnType::Integer: return int(qint16(mdb_get_int16(page, at)));
        case ColumnType::Long: return int(qint32(mdb_get_int32(page, at)));
        case ColumnType::Single: return mdb_get_single(page, at);
        case ColumnType::Double: return mdb_get_double(page, at);
        // Currency is stored as a little-endian 64-bit count of ten-thousandths, so 12345 becomes
        // 1.2345.
        case ColumnType::Currency: {
            qint64 tenThousandths = 0;
            std::memcpy(&tenThousandths, page + at, sizeof tenThousandths);
            return double(qFromLittleEndian(tenThousandths)) / 10000.0;
        }
        // mdb_date_to_tm fills a struct tm, which counts years from 1900 and months from 0, so
        // both are shifted: a tm_mon of 0 becomes month 1.
        case ColumnType::DateTime: {
            struct tm t = {};
            mdb_date_to_tm(mdb_get_double(page, at), &t);
            return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec));
        }
        default: return QVariant();
        }
    }

    MdbHandle *m_mdb;
    QString m_title;
};

} // namespace

} // namespace brisvana::legacy

// Opens the Access (Jet) file FILE, whose name and head were checked; the
// caller owns it. Throws ImportError.
extern "C" Q_DECL_EXPORT brisvana::legacy::LegacyFile *brisvana_open_jet_file(const QString &file)
{
    using namespace brisvana::legacy;
    MdbHandle *mdb = mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS);
    if (!mdb)
        throw ImportError(QStringLiteral("%1: not an Access (Jet) database that can be read").arg(file));
    // The bind size must match kBindSize, the size of the buffers that readRows binds.
    mdb_set_bind_size(mdb, kBindSize);
    // A catalog that cannot be read closes the handle before throwing, since no JetFile has taken
    // it over yet.
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        mdb_close(mdb);
        throw ImportError(
            QStringLiteral("%1: a damaged Access (Jet) database, its list of tables cannot be read").arg(file));
    }
    // From here on, the JetFile owns the handle and closes it.
    return new JetFile(mdb, file);
}
