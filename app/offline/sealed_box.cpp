/*
 * Seals and opens byte arrays through OpenSSL's EVP interface. A Sealer draws its nonce and feeds
 * in the associated data when it is built, then takes the text through update() and gives the tag
 * from finish(); seal() is that sequence for a single piece. open() goes through the same steps in
 * the same order and hands the text back once the tag has verified. A failed cipher step ends in
 * StateError when sealing and in SealAuthenticationFailed when opening.
 */
#include "app/offline/sealed_box.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace rarade::offline {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) {
        throw StateError("Cipher unavailable");
    }
    return context;
}

const unsigned char *bytesOf(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

// OpenSSL receives the key as a bare pointer and reads 32 bytes for this cipher, so a shorter
// array would be read past its end.
void checkKey(const QByteArray &key)
{
    if (key.size() != sealKeySize) {
        throw FormatError("Invalid key length");
    }
}

} // namespace

QByteArray secureRandom(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // RAND_bytes gives 1 on success alone; on another result the uninitialized buffer must not
    // leave this function.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), size) != 1) {
        throw StateError("Secure random source unavailable");
    }
    return bytes;
}

SealedBox seal(const QByteArray &key, const QByteArray &plain, const QByteArray &associated)
{
    Sealer sealer(key, associated);
    QByteArray ciphertext = sealer.update(plain);
    QByteArray tag = sealer.finish();
    return SealedBox { sealer.nonce(), std::move(ciphertext), std::move(tag) };
}

struct Sealer::Context {
    CipherContext cipher = newContext();
};

Sealer::Sealer(const QByteArray &key, const QByteArray &associated)
    : nonce_(secureRandom(sealNonceSize))
    , context_(std::make_unique<Context>())
{
    checkKey(key);
    EVP_CIPHER_CTX *context = context_->cipher.get();
    int length = 0;
    // The order matters: cipher, nonce length, then key and nonce together. The associated data
    // follows with a null output, which marks it as authenticated but not encrypted, and has to
    // precede the first piece of text.
    const bool ok = EVP_EncryptInit_ex(context, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_IVLEN, sealNonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(context, nullptr, nullptr, bytesOf(key), bytesOf(nonce_)) == 1
        && EVP_EncryptUpdate(context, nullptr, &length, bytesOf(associated), int(associated.size())) == 1;
    if (!ok) {
        throw StateError("Encryption failed");
    }
}

Sealer::~Sealer() = default;

QByteArray Sealer::update(QByteArrayView plain)
{
    QByteArray ciphertext(plain.size(), Qt::Uninitialized);
    int length = 0;
    // GCM pads nothing, so a piece of 100 bytes gives 100 bytes and any other length counts as a
    // failure.
    if (EVP_EncryptUpdate(context_->cipher.get(), reinterpret_cast<unsigned char *>(ciphertext.data()),
            &length, reinterpret_cast<const unsigned char *>(plain.data()), int(plain.size()))
            != 1
        || length != plain.size()) {
        throw StateError("Encryption failed");
    }
    return ciphertext;
}

QByteArray Sealer::finish()
{
    QByteArray tag(sealTagSize, Qt::Uninitialized);
    int length = 0;
    // The final step writes no bytes in GCM, hence the null output, but the tag can be read only
    // after it.
    if (EVP_EncryptFinal_ex(context_->cipher.get(), nullptr, &length) != 1
        || EVP_CIPHER_CTX_ctrl(context_->cipher.get(), EVP_CTRL_GCM_GET_TAG, sealTagSize, tag.data()) != 1) {
        throw StateError("Encryption failed");
    }
    return tag;
}

QByteArray open(const QByteArray &key, const SealedBox &box, const QByteArray &associated)
{
    checkKey(key);
    if (box.nonce.size() != sealNonceSize || box.tag.size() != sealTagSize) {
        throw SealAuthenticationFailed();
    }
    QByteArray plain(box.ciphertext.size(), Qt::Uninitialized);
    auto context = newContext();
    int length = 0;
    // The control call takes a non-const pointer, so it gets a copy of the tag.
    QByteArray tag = box.tag;
    // The text is already decrypted into plain before EVP_DecryptFinal_ex compares the tag; until
    // that last step succeeds, plain holds unverified bytes and must not be returned.
    bool ok = EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, sealNonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(context.get(), nullptr, nullptr, bytesOf(key), bytesOf(box.nonce)) == 1
        && EVP_DecryptUpdate(context.get(), nullptr, &length, bytesOf(associated), int(associated.size()))
            == 1
        && EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char *>(plain.data()), &length,
               bytesOf(box.ciphertext), int(box.ciphertext.size()))
            == 1
        && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, sealTagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(context.get(), nullptr, &length) == 1;
    if (!ok) {
        throw SealAuthenticationFailed();
    }
    return plain;
}

bool isDigestName(const QString &text)
{
    if (text.size() != 64) {
        return false;
    }
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (c >= QLatin1Char('a') && c <= QLatin1Char('f')))) {
            return false;
        }
    }
    return true;
}

} // namespace rarade::offline
