#pragma once

#include "app/net/session/token_vault.h"

#include <memory>

// A vault inside another: every key gets the prefix (a namespace ending in ":") in front and goes
// to the inner vault unchanged otherwise. Nested vaults therefore store keys such as
// "installation-<id>:" + profile prefix + key.
namespace rarade {

class NamespacedVault final : public TokenVault {
public:
    NamespacedVault(std::shared_ptr<TokenVault> inner, QString prefix);

    Task<std::optional<QString>> read(QString key) override;
    Task<> write(QString key, QString value) override;
    Task<> delete_(QString key) override;

    const QString &prefix() const { return prefix_; }
    const std::shared_ptr<TokenVault> &inner() const { return inner_; }

private:
    std::shared_ptr<TokenVault> inner_;
    QString prefix_;
};

} // namespace rarade
