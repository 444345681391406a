#pragma once

#include <QString>
#include <QVariantList>

#include <memory>
#include <string_view>

namespace brisvana {

class Database;

// Reads the rows of one statement, one after the other, without a value
// object per cell: for the results of many thousands of rows (years of days
// of takings), each engine its own way (on the files straight from the
// engine's statement).
class RowReader {
public:
    // Runs SQL with VALUES bound in order. Throws DatabaseError.
    RowReader(Database &db, const QString &sql, const QVariantList &values = {});
    ~RowReader();
    RowReader(const RowReader &) = delete;
    RowReader &operator=(const RowReader &) = delete;

    // Moves to the next row; false after the last. Throws DatabaseError.
    bool next();

    // The columns of the current row, counted from 0. A text is UTF-8 and
    // stays valid until next().
    std::string_view text(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;

    // How one store's engine reads the rows (store_engine.h).
    class Engine {
    public:
        virtual ~Engine() = default;
        virtual bool next() = 0;
        virtual std::string_view text(int column) const = 0;
        virtual qint64 integer(int column) const = 0;
        virtual double real(int column) const = 0;
    };

private:
    std::unique_ptr<Engine> m_engine;
};

} // namespace brisvana
