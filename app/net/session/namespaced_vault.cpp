/*
 * Each call forwards to the inner vault with the prefix in front of the key; values pass
 * untouched, and the shared pointer keeps the inner vault alive.
 */
#include "app/net/session/namespaced_vault.h"

namespace rarade {

NamespacedVault::NamespacedVault(std::shared_ptr<TokenVault> inner, QString prefix)
    : inner_(std::move(inner))
    , prefix_(std::move(prefix))
{
    Q_ASSERT(inner_);
}

Task<std::optional<QString>> NamespacedVault::read(QString key)
{
    return inner_->read(prefix_ + key);
}

Task<> NamespacedVault::write(QString key, QString value)
{
    return inner_->write(prefix_ + key, std::move(value));
}

Task<> NamespacedVault::delete_(QString key)
{
    return inner_->delete_(prefix_ + key);
}

} // namespace rarade
