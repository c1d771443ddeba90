#pragma once

#include "app/core/task.h"

#include <QString>

#include <map>
#include <optional>

// The device vault: text values under text keys. The client keeps its installation identity, the
// office it points at and the access token here; other parts of the application keep their own
// entries in the same vault. The secure file vault of a normal run and the namespaced vaults over it
// implement this interface too; tests and the in-memory sessions use MemoryVault.
namespace rarade {

class TokenVault {
public:
    virtual ~TokenVault() = default;
    // The stored text, or nullopt when there is no entry.
    virtual Task<std::optional<QString>> read(QString key) = 0;
    // Afterwards the entry holds value.
    virtual Task<> write(QString key, QString value) = 0;
    // Afterwards there is no entry; deleting a missing entry is no error.
    virtual Task<> delete_(QString key) = 0;
};

// A vault that lives as long as the object: nothing reaches a disk.
class MemoryVault final : public TokenVault {
public:
    MemoryVault() = default;
    explicit MemoryVault(std::map<QString, QString> entries)
        : entries_(std::move(entries))
    {
    }

    Task<std::optional<QString>> read(QString key) override;
    Task<> write(QString key, QString value) override;
    Task<> delete_(QString key) override;

    const std::map<QString, QString> &entries() const { return entries_; }

private:
    std::map<QString, QString> entries_;
};

} // namespace rarade
