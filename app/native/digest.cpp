/*
 * Hashes bytes through OpenSSL's EVP interface, either in one call or piece by piece through a
 * context that Sha256 owns. A failed OpenSSL call surfaces as the exception thrown by require().
 */
#include "app/native/digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace rarade::native {

namespace {

// OpenSSL fails here only when it cannot allocate or its provider is missing: no caller can recover.
void require(bool ok)
{
    if (!ok) {
        throw std::runtime_error("OpenSSL digest failed");
    }
}

QByteArray once(const EVP_MD *type, QByteArrayView bytes)
{
    QByteArray digest(EVP_MD_get_size(type), Qt::Uninitialized);
    unsigned int length = 0;
    require(EVP_Digest(bytes.data(), size_t(bytes.size()), reinterpret_cast<unsigned char *>(digest.data()),
                &length, type, nullptr)
        == 1);
    return digest;
}

} // namespace

Sha256::Sha256()
    : context_(EVP_MD_CTX_new())
{
    if (!context_ || EVP_DigestInit_ex(context_, EVP_sha256(), nullptr) != 1) {
        // The destructor does not run for an object whose constructor throws, so the context is
        // freed here first. EVP_MD_CTX_free() accepts null, which covers a failed allocation.
        EVP_MD_CTX_free(context_);
        require(false);
    }
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(context_);
}

void Sha256::add(QByteArrayView piece)
{
    require(EVP_DigestUpdate(context_, piece.data(), size_t(piece.size())) == 1);
}

QByteArray Sha256::result()
{
    QByteArray digest(32, Qt::Uninitialized);
    unsigned int length = 0;
    // This finishes the hash but leaves the context allocated for the destructor to free. Adding
    // more afterwards would need a new initialisation, which this class does not offer.
    require(EVP_DigestFinal_ex(context_, reinterpret_cast<unsigned char *>(digest.data()), &length) == 1);
    return digest;
}

QByteArray sha256(QByteArrayView bytes)
{
    return once(EVP_sha256(), bytes);
}

QString sha256Hex(QByteArrayView bytes)
{
    return QString::fromLatin1(sha256(bytes).toHex());
}

QByteArray md5(QByteArrayView bytes)
{
    return once(EVP_md5(), bytes);
}

} // namespace rarade::native
