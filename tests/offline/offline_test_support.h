#pragma once

#include "app/native/local_files.h"
#include "app/net/session/token_vault.h"
#include "app/offline/encrypted_pending_upload_store.h"

#include <QTcpServer>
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

// The record store's rules in memory, with limits small enough for a test to fill: a new record
// fails "Private upload queue is full" once the scope holds `records` (receipts: `receipts`).
class MemoryPendingStore final : public offline::PendingUploadStore {
public:
    MemoryPendingStore(int records, int receipts)
        : records_(records)
        , receipts_(receipts)
    {
    }
    // An errno: the next put fails with it as a plain disk error, whether or not the scope is full.
    int failNextPut = 0;
    Task<> put(QString scope, QString id, offline::PendingRecord record) override;
    Task<std::optional<offline::PendingRecord>> get(QString scope, QString id) override;
    Task<> remove(QString scope, QString id) override;
    Task<std::vector<QString>> ids(QString scope) override;

private:
    int records_;
    int receipts_;
    std::map<QString, std::map<QString, offline::PendingRecord>> scopes_;
};

// A loopback TCP relay in front of a server: the client's address stays the same while the test
// stops the relay (connections refused, as with a server that is down) and starts it again.
class TcpRelay final : public QObject {
public:
    explicit TcpRelay(quint16 target);
    ~TcpRelay() override;
    quint16 port() const { return port_; }
    QByteArray baseUrl() const;
    void start();
    // Refuses new connections and cuts the open ones.
    void stop();

private:
    void accept();
    quint16 target_;
    quint16 port_ = 0;
    QTcpServer server_;
};

} // namespace rarade::test
