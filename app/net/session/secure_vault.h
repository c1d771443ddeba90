#pragma once

#include "app/core/clock.h"
#include "app/native/data_protection.h"
#include "app/native/local_files.h"
#include "app/net/session/token_vault.h"

#include <chrono>
#include <map>
#include <memory>

// The device vault of a normal run, kept in the user's application-support folder:
// - the main file: every entry, as a JSON object of texts, sealed by the user's data protection;
// - the identity mirror: the same form, holding only the valid identity pairs (a device key and an
//   installation secret under one prefix), so that they survive the loss of the main file and can
//   never be replaced silently: an entry that disagrees with the mirror fails the transaction;
// - the lock file, locked exclusively for each transaction.
// Every read, write and delete is one transaction: queued behind the process's earlier
// transactions, locked against other processes of the user, and saved by writing a temporary file
// and replacing the target in one step, so that a reader never sees a half-written file. No failure
// repairs or deletes either file.
//
// Failures: FormatError "JSON is not an object." and "Saved installation binding changed; explicit
// recovery required"; SystemError "Secure storage atomic commit failed" (with the last errno) and
// the data protection's "Failure on CryptUnprotectData()"; FileSystemError for the lock (not taken
// within 8 s) and the files.
namespace rarade {

class SecureVault final : public TokenVault {
public:
    static constexpr char mainFileName[] = "secure_storage.dat";
    static constexpr char mirrorFileName[] = "secure_storage_identity.dat";
    static constexpr char lockFileName[] = "secure_storage.lock";

    static constexpr Milliseconds lockRetryDelay = std::chrono::milliseconds(25);
    static constexpr Milliseconds lockWaitLimit = std::chrono::seconds(8);
    static constexpr Milliseconds commitRetryStep = std::chrono::milliseconds(25);
    static constexpr int commitAttempts = 8;

    struct Options {
        // The application-support folder; empty: native::applicationDataFolder().
        QString folder;
        // Empty: the current user's protection (native::UserKeyProtection::forCurrentUser()).
        std::shared_ptr<native::DataProtection> protection;
        // Empty: native::PosixFiles::system().
        std::shared_ptr<native::LocalFiles> files;
        const Clock *clock = &Clock::system();
        TimerSource *timers = &TimerSource::system();
    };

    SecureVault();
    explicit SecureVault(Options options);
    ~SecureVault() override;

    Task<std::optional<QString>> read(QString key) override;
    Task<> write(QString key, QString value) override;
    Task<> delete_(QString key) override;

    QString mainFilePath() const;
    QString mirrorFilePath() const;
    QString lockFilePath() const;

    struct Private;

private:
    std::shared_ptr<Private> d_;
};

namespace vault {

// "device", "installation_secret", or a key ending in ":device" or ":installation_secret".
bool isIdentityKey(const QString &key);
// The valid identity pairs among entries (both keys of each), which the mirror keeps.
std::map<QString, QString> identityPairs(const std::map<QString, QString> &entries);

} // namespace vault
} // namespace rarade
