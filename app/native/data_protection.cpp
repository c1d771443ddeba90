/*
 * Seals and opens byte arrays with AES-256-GCM, as a blob of nonce, ciphertext and tag in that
 * order. One protection takes its key from a private file, created on first use and then cached;
 * the other holds its key in memory only. Both share the same seal and open functions, so they
 * differ only in where the key comes from. Failures are thrown, and no partly decrypted data is
 * returned.
 */
#include "app/native/data_protection.h"

#include "app/core/errors.h"
#include "app/native/local_files.h"
#include "app/native/system_error.h"
#include "app/native/user_folders.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rarade::native {

namespace {

// Binds every blob to this use, so that bytes sealed under the same key for another purpose never open here.
constexpr unsigned char associatedData[] = "rarade user data protection v1";

// Frees the context on the throwing paths too. Allocation may yield null, which is why the call
// chains test ctx first.
struct CipherContext {
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1) {
        throw SystemError(protectFailure, EIO);
    }
    return bytes;
}

[[noreturn]] void keyFailure(const char *what, const QString &path, int error)
{
    throw FileSystemError(std::string(what) + ": " + std::strerror(error), path, error);
}

// The key in the file at path, or nullopt when there is none yet. A key file that anyone but the
// user could read, or of the wrong size, is refused rather than used.
std::optional<QByteArray> readKeyFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // With O_NOFOLLOW a symbolic link at this path is an error, not a way to another file.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // Only a missing file counts as "no key yet". Any other error must throw, since nullopt
        // makes the caller create a key.
        if (errno == ENOENT) {
            return std::nullopt;
        }
        keyFailure("Reading the user key failed", path, errno);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };
    struct stat info { };
    // Examines the open descriptor rather than the path, so the file checked is the file read.
    if (::fstat(fd, &info) != 0) {
        keyFailure("Reading the user key failed", path, errno);
    }
    // The mask 077 covers all group and other bits: mode 0600 passes, 0640 leaves 040 and is
    // refused.
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        keyFailure("The user key file is not private to the user", path, EPERM);
    }
    // One byte more than a key, so that a file that is too long shows up as a wrong size instead
    // of being cut to fit.
    QByteArray key(UserKeyProtection::keySize + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, key.data() + got, size_t(key.size() - got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            keyFailure("Reading the user key failed", path, errno);
        }
        // A read may return less than asked, so the loop runs until end of file or a full buffer.
        if (n == 0 || (got += n) == key.size()) {
            break;
        }
    }
    if (got != UserKeyProtection::keySize) {
        keyFailure("The user key file has the wrong size", path, EINVAL);
    }
    key.truncate(got);
    return key;
}

// Publishes a new key: written and flushed under a name of its own, then linked to path, which
// fails when another process published first (its key is used then).
void publishNewKey(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    PosixFiles().makeFolder(folder);
    const QByteArray random = randomBytes(8).toHex();
    const QString temporary = path + QLatin1Char('.') + QString::number(::getpid()) + QLatin1Char('.')
        + QString::fromLatin1(random) + QStringLiteral(".new");
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // Mode 0600 from the start, as readKeyFile demands; O_EXCL refuses a name that already exists.
    const int fd
        = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        keyFailure("Creating the user key failed", temporary, errno);
    }
    const QByteArray key = randomBytes(UserKeyProtection::keySize);
    // Flushed before the link below, so the final name does not appear ahead of the key's bytes.
    bool written = ::write(fd, key.constData(), size_t(key.size())) == key.size() && ::fsync(fd) == 0;
    const int writeError = errno;
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(temporaryName.constData());
        keyFailure("Creating the user key failed", temporary, writeError);
    }
    // A link rather than a rename, because a rename would replace a key published meanwhile and
    // leave data sealed under it unreadable.
    const int linked = ::link(temporaryName.constData(), QFile::encodeName(path).constData());
    // Saved before unlink can overwrite errno.
    const int linkError = errno;
    ::unlink(temporaryName.constData());
    if (linked != 0 && linkError != EEXIST) {
        keyFailure("Creating the user key failed", path, linkError);
    }
    // Flushes the folder so that the new name survives a crash. This is best effort: the key is
    // already in place if it fails.
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

} // namespace

QByteArray sealWithKey(const QByteArray &key, const QByteArray &plain)
{
    Q_ASSERT(key.size() == UserKeyProtection::keySize);
    // GCM must not repeat a nonce under one key, so each call draws a new one. Sealing the same
    // bytes twice therefore gives different blobs.
    const QByteArray nonce = randomBytes(UserKeyProtection::nonceSize);
    QByteArray out(
        UserKeyProtection::nonceSize + plain.size() + UserKeyProtection::tagSize, Qt::Uninitialized);
    std::memcpy(out.data(), nonce.constData(), size_t(nonce.size()));
    auto *cipher = reinterpret_cast<unsigned char *>(out.data()) + UserKeyProtection::nonceSize;
    CipherContext c;
    int length = 0;
    int final = 0;
    // The order matters: cipher, nonce length, then key and nonce, then the associated data (null
    // output), the plaintext, and the tag only after the final step. The associated data includes
    // its terminating zero, here and when opening, so changing it makes existing blobs unreadable.
    const bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, UserKeyProtection::nonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(c.ctx, nullptr, nullptr,
               reinterpret_cast<const unsigned char *>(key.constData()),
               reinterpret_cast<const unsigned char *>(nonce.constData()))
            == 1
        && EVP_EncryptUpdate(c.ctx, nullptr, &length, associatedData, sizeof associatedData) == 1
        && EVP_EncryptUpdate(c.ctx, cipher, &length,
               reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size()))
            == 1
        && EVP_EncryptFinal_ex(c.ctx, cipher + length, &final) == 1
        && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, UserKeyProtection::tagSize, cipher + plain.size())
            == 1;
    // GCM adds no padding, so the ciphertext is exactly as long as the plaintext.
    if (!ok || length + final != plain.size()) {
        throw SystemError(protectFailure, EIO);
    }
    return out;
}

QByteArray openWithKey(const QByteArray &key, const QByteArray &blob)
{
    Q_ASSERT(key.size() == UserKeyProtection::keySize);
    constexpr int overhead = UserKeyProtection::nonceSize + UserKeyProtection::tagSize;
    // A blob of exactly the overhead is valid and opens to empty bytes; a shorter one cannot hold
    // both nonce and tag.
    if (blob.size() < overhead) {
        throw SystemError(unprotectFailure, EBADMSG);
    }
    const qsizetype cipherSize = blob.size() - overhead;
    const auto *bytes = reinterpret_cast<const unsigned char *>(blob.constData());
    QByteArray plain(cipherSize, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    QByteArray tag = blob.right(UserKeyProtection::tagSize);
    CipherContext c;
    int length = 0;
    int final = 0;
    // The tag is set before the final step, which verifies it. Until that succeeds the bytes in
    // plain are unverified, so a wrong key or a single altered byte ends in the throw below.
    const bool ok = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, UserKeyProtection::nonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(
               c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key.constData()), bytes)
            == 1
        && EVP_DecryptUpdate(c.ctx, nullptr, &length, associatedData, sizeof associatedData) == 1
        && EVP_DecryptUpdate(c.ctx, out, &length, bytes + UserKeyProtection::nonceSize, int(cipherSize)) == 1
        && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, UserKeyProtection::tagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(c.ctx, out + length, &final) == 1;
    if (!ok) {
        throw SystemError(unprotectFailure, EBADMSG);
    }
    plain.truncate(length + final);
    return plain;
}

QString UserKeyProtection::defaultKeyPath()
{
    return applicationDataFolder() + QStringLiteral("/user-protection.key");
}

std::shared_ptr<DataProtection> UserKeyProtection::forCurrentUser()
{
    return std::make_shared<UserKeyProtection>();
}

UserKeyProtection::UserKeyProtection(QString keyPath)
    : keyPath_(std::move(keyPath))
{
}

const QByteArray &UserKeyProtection::key()
{
    if (!key_) {
        auto existing = readKeyFile(keyPath_);
        // Reads the file again after publishing instead of keeping the generated key: if two
        // processes start together, one link wins and both load the winner's key.
        if (!existing) {
            publishNewKey(keyPath_);
            existing = readKeyFile(keyPath_);
        }
        if (!existing) {
            keyFailure("Reading the user key failed", keyPath_, ENOENT);
        }
        key_ = std::move(*existing);
    }
    return *key_;
}

QByteArray UserKeyProtection::protect(const QByteArray &plain)
{
    return sealWithKey(key(), plain);
}

// Goes through key() as well, so opening a blob when no key file exists creates one, and the blob
// then fails to verify.
QByteArray UserKeyProtection::unprotect(const QByteArray &blob)
{
    return openWithKey(key(), blob);
}

// The random key is not stored, so blobs sealed here cannot be opened by another
// default-constructed object.
MemoryProtection::MemoryProtection()
    : key_(randomBytes(UserKeyProtection::keySize))
{
}

// Objects given the same key can open each other's blobs.
MemoryProtection::MemoryProtection(QByteArray key)
    : key_(std::move(key))
{
    Q_ASSERT(key_.size() == UserKeyProtection::keySize);
}

QByteArray MemoryProtection::protect(const QByteArray &plain)
{
    return sealWithKey(key_, plain);
}

QByteArray MemoryProtection::unprotect(const QByteArray &blob)
{
    return openWithKey(key_, blob);
}

} // namespace rarade::native
