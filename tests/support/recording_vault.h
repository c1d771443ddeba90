#pragma once

#include "app/core/task.h"
#include "app/net/session/token_vault.h"

#include <QStringList>

#include <map>
#include <optional>

// A memory vault that records every operation as "read k", "write k" or "delete k"; with yield
// set, every operation first gives the event loop a turn, so that other coroutines can run in
// between.
namespace rarade::test {

class RecordingVault final : public TokenVault {
public:
    explicit RecordingVault(std::map<QString, QString> entries = {})
        : inner(std::move(entries))
    {
    }

    Task<std::optional<QString>> read(QString key) override;
    Task<> write(QString key, QString value) override;
    Task<> delete_(QString key) override;

    std::optional<QString> entry(const QString &key) const;
    QStringList writes() const; // the "write" and "delete" entries of the log

    MemoryVault inner;
    QStringList log;
    bool yield = false;
};

} // namespace rarade::test
