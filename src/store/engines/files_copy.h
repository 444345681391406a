#pragma once

#include "store/database.h"
#include "store/engines/store_copy.h"

namespace brisvana {

// The three files, copied by the engine's online backup inside one read
// transaction over all three: a recording, which writes the three in one
// transaction, is either wholly in the copy or not at all. The report
// templates of the folder go with them.
class FilesCopy final : public StoreCopy {
public:
    // Opens the three files of FOLDER. Throws DatabaseError.
    explicit FilesCopy(const QString &folder);

    bool madeBeforeTransfer() const override { return true; }
    void writeInto(const QString &into) override;

private:
    QString m_folder;
    Database m_db;
};

} // namespace brisvana
