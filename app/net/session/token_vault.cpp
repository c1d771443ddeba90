#include "app/net/session/token_vault.h"

namespace rarade {

Task<std::optional<QString>> MemoryVault::read(QString key)
{
    const auto it = entries_.find(key);
    if (it == entries_.end()) {
        co_return std::nullopt;
    }
    // An explicit copy: co_return of an lvalue would move the stored entry out.
    co_return QString(it->second);
}

Task<> MemoryVault::write(QString key, QString value)
{
    entries_[std::move(key)] = std::move(value);
    co_return;
}

Task<> MemoryVault::delete_(QString key)
{
    entries_.erase(key);
    co_return;
}

} // namespace rarade
