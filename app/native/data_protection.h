#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Data protection for the current user: bytes sealed so that only this user on this machine can
// open them again. It stands in for the Windows per-user data protection of the original.
//
// UserKeyProtection seals with AES-256-GCM (a fresh 12-byte nonce per blob, a 16-byte tag) under a
// 32-byte key kept in a file of mode 0600 in the application's folder of the user's data folder.
// The key file is made once, exclusively: a second process starting at the same moment uses the
// key the first one published, never a second key. A blob is nonce, ciphertext, tag.
//
// Failures are SystemError with the fixed texts "Failure on CryptProtectData()" and "Failure on
// CryptUnprotectData()" (a blob sealed under another key, or damaged, fails with the latter and
// EBADMSG); a key file that cannot be read or made is a FileSystemError.
namespace rarade::native {

class DataProtection {
public:
    virtual ~DataProtection() = default;
    virtual QByteArray protect(const QByteArray &plain) = 0;
    virtual QByteArray unprotect(const QByteArray &blob) = 0;
};

inline constexpr char protectFailure[] = "Failure on CryptProtectData()";
inline constexpr char unprotectFailure[] = "Failure on CryptUnprotectData()";

class UserKeyProtection final : public DataProtection {
public:
    static constexpr int keySize = 32;
    static constexpr int nonceSize = 12;
    static constexpr int tagSize = 16;

    // The key file of the current user: applicationDataFolder() + "/user-protection.key".
    static QString defaultKeyPath();
    // The protection the application uses, over the default key file.
    static std::shared_ptr<DataProtection> forCurrentUser();

    explicit UserKeyProtection(QString keyPath = defaultKeyPath());

    QByteArray protect(const QByteArray &plain) override;
    QByteArray unprotect(const QByteArray &blob) override;

    const QString &keyPath() const { return keyPath_; }

private:
    const QByteArray &key();
    QString keyPath_;
    std::optional<QByteArray> key_;
};

// The in-memory fake: the same sealing under a key that lives as long as the object (random unless
// given), so that a blob of another instance fails as it would for another user.
class MemoryProtection final : public DataProtection {
public:
    MemoryProtection();
    explicit MemoryProtection(QByteArray key);

    QByteArray protect(const QByteArray &plain) override;
    QByteArray unprotect(const QByteArray &blob) override;

private:
    QByteArray key_;
};

// AES-256-GCM sealing and opening under a 32-byte key (the common core of both protections).
QByteArray sealWithKey(const QByteArray &key, const QByteArray &plain);
QByteArray openWithKey(const QByteArray &key, const QByteArray &blob);

} // namespace rarade::native
