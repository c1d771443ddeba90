#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/evp.h>

// An Ed25519 key pair made once per test process: the tests' own office trust key, standing in for
// the platform's. The public key is 32 raw bytes in standard base64, as the trust settings hold it.
namespace rarade::test {

struct TestSigner {
    EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    TestSigner() = default;
    TestSigner(const TestSigner &) = delete;
    TestSigner &operator=(const TestSigner &) = delete;
    ~TestSigner() { EVP_PKEY_free(key); }

    QString publicKey() const
    {
        unsigned char raw[32];
        size_t size = sizeof raw;
        EVP_PKEY_get_raw_public_key(key, raw, &size);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(raw), int(size)).toBase64());
    }

    QByteArray sign(const QByteArray &message) const
    {
        unsigned char signature[64];
        size_t size = sizeof signature;
        EVP_MD_CTX *context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
        EVP_DigestSign(context, signature, &size,
            reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()));
        EVP_MD_CTX_free(context);
        return QByteArray(reinterpret_cast<const char *>(signature), int(size));
    }

    static const TestSigner &instance()
    {
        static const TestSigner signer;
        return signer;
    }
};

} // namespace rarade::test
