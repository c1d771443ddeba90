#pragma once

#include "app/native/local_files.h"
#include "app/net/token_vault.h"

#include <QTemporaryDir>

#include <memory>
#include <set>

// Helpers of the offline tests: a hook that fails the n-th file operation of any kind, and a vault
// whose n-th write fails, so that a scenario can be run with a fault at every step in turn.
namespace rarade::test {

struct FaultCounter {
    int failAt = 0; // 0: nothing fails
    int seen = 0;
    bool fired = false;

    native::FaultHook hook()
    {
        return [this](native::FileOperation, const QString &) {
            ++seen;
            if (seen == failAt) {
                fired = true;
                return EIO;
            }
            return 0;
        };
    }
};

// A vault over a shared map whose writes can be made to fail by count.
class CountingVault final : public TokenVault {
public:
    explicit CountingVault(std::shared_ptr<MemoryVault> inner, FaultCounter *faults = nullptr)
        : inner_(std::move(inner))
        , faults_(faults)
    {
    }
    Task<std::optional<QString>> read(QString key) override { return inner_->read(std::move(key)); }
    Task<> write(QString key, QString value) override;
    Task<> delete_(QString key) override { return inner_->delete_(std::move(key)); }
    int writes = 0;

private:
    std::shared_ptr<MemoryVault> inner_;
    FaultCounter *faults_;
};

} // namespace rarade::test
