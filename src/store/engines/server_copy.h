#pragma once

#include "store/engines/store_copy.h"
#include "store/server_config.h"

namespace brisvana {

// The server's three schemas as one consistent dump (pg_dump reads them in
// one transaction) in the file brisvana.dump; pg_restore puts it back.
class ServerCopy final : public StoreCopy {
public:
    explicit ServerCopy(ServerConfig config)
        : m_config(std::move(config))
    {
    }

    bool madeBeforeTransfer() const override { return false; }
    void writeInto(const QString &into) override;

    // The name of the dump in a backup's folder.
    static QString dumpFileName() { return QStringLiteral("brisvana.dump"); }

private:
    ServerConfig m_config;
};

} // namespace brisvana
