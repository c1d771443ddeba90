#include "tests/offline/offline_test_support.h"

#include "app/core/errors.h"

namespace rarade::test {

Task<> CountingVault::write(QString key, QString value)
{
    if (faults_ && ++faults_->seen == faults_->failAt) {
        faults_->fired = true;
        throw FileSystemError("Vault write failed", key, EIO);
    }
    ++writes;
    co_await inner_->write(std::move(key), std::move(value));
}

} // namespace rarade::test
