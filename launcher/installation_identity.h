#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

// The launcher's first step: one installation identifier per install root, kept in the user's
// installation store, read or drawn while the installation lock is held, carried over from the
// folder of an earlier release when an install is updated in place, and handed to the application
// library through the process environment.
namespace rarade::launcher {

inline constexpr char installationIdVariable[] = "ROZEDU_RARURO_VAZORIRUZORU_RI";
inline constexpr char installationKeyPrefix[] = "Software\\ZIRORE VAVOZ\\Installations\\";
inline constexpr char installationIdValue[] = "InstallationId";
inline constexpr std::chrono::milliseconds installationLockWait { 10'000 };

// Where the step looks and keeps its state; tests lay out their own folders.
struct IdentityFolders {
    QString executableFolder;
    // The user's configuration folder: the store lives under it.
    QString configFolder;
    // The user's runtime folder: the lock file lives in it.
    QString runtimeFolder;
    std::chrono::milliseconds lockWait = installationLockWait;
};

// The folders of this process and this user; an empty field where one cannot be found.
IdentityFolders systemIdentityFolders();

// A path that exists and is neither a folder nor a symbolic link.
bool isRegularFile(const QString &path);
// The running executable's folder without a trailing separator; empty when unknown.
QString executableFolder();
QString resolveInstallRoot(const QString &executableFolder);
// The installation key of a folder: the prefix and 16 hex digits of the folder's FNV-1a hash.
QString installationKeyPath(const QString &folder);
// The previous release folder that the root's "release-state.json" names, or empty.
QString findPreviousRelease(const QString &root);
// Exactly 32 of "0"-"9" and "a"-"f".
bool isInstallationId(const QByteArray &value);

// The stand-in for the user's registry: one file per value under a folder per key, replaced in
// one step when written.
class InstallationStore {
public:
    explicit InstallationStore(QString configFolder);

    enum class Status { Found, Absent, Invalid, Failed };
    struct Value {
        Status status = Status::Failed;
        QString id;
    };

    // Never creates anything; a present value that is not an identifier is Invalid.
    Value read(const QString &keyPath) const;
    // Creates the key when absent, then writes the value through a temporary file and a rename.
    bool write(const QString &keyPath, const QString &id) const;
    QString valuePath(const QString &keyPath) const;

private:
    QString root_;
};

// The step run under the lock: the root's identifier, carried over or drawn when it has none.
std::optional<QString> loadOrCreateInstallationId(const InstallationStore &store, const QString &keyPath,
    const QString &root, const QString &executableFolder);

// Root, key, lock and store step; the lock is held for the store step only.
std::optional<QString> establishInstallationId(const IdentityFolders &folders);
// establishInstallationId and the hand-over variable; true only when both succeeded.
bool ensureInstallationIdentity(const IdentityFolders &folders);

} // namespace rarade::launcher
