#pragma once

#include "app/core/errors.h"
#include "app/native/digest.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

// AES-256-GCM with associated data, the cipher of the offline stores: a 32-byte key, a fresh
// 12-byte nonce per sealing and a 16-byte tag. Opening a box whose tag, key, nonce or associated
// data does not match fails with SealAuthenticationFailed; nothing is returned in that case.
namespace rarade::offline {

inline constexpr int sealKeySize = 32;
inline constexpr int sealNonceSize = 12;
inline constexpr int sealTagSize = 16;

class SealAuthenticationFailed : public FormatError {
public:
    SealAuthenticationFailed()
        : FormatError("Authentication failed")
    {
    }
};

struct SealedBox {
    QByteArray nonce;
    QByteArray ciphertext;
    QByteArray tag;
};

// Bytes from the secure random source.
QByteArray secureRandom(int size);

SealedBox seal(const QByteArray &key, const QByteArray &plain, const QByteArray &associated);
QByteArray open(const QByteArray &key, const SealedBox &box, const QByteArray &associated);

// The same sealing of a plain text given in pieces: each piece's ciphertext as it comes, the tag
// at the end, so that a large text is never held whole beside its ciphertext.
class Sealer {
public:
    Sealer(const QByteArray &key, const QByteArray &associated);
    ~Sealer();
    Sealer(const Sealer &) = delete;
    Sealer &operator=(const Sealer &) = delete;

    const QByteArray &nonce() const { return nonce_; }
    QByteArray update(QByteArrayView plain);
    // The tag; nothing may be sealed after it.
    QByteArray finish();

private:
    QByteArray nonce_;
    struct Context;
    std::unique_ptr<Context> context_;
};

// SHA-256 as 64 lower-case hexadecimal digits.
using native::sha256Hex;
// True for exactly 64 lower-case hexadecimal digits.
bool isDigestName(const QString &text);

} // namespace rarade::offline
