#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// OpenSSL's EVP_MD_CTX, kept out of the headers.
struct evp_md_ctx_st;

// SHA-256 and MD5 through OpenSSL's digests, which use the processor's SHA instructions: a large
// file hashes about ten times faster than through Qt's own code.
namespace rarade::native {

// A SHA-256 fed piece by piece, for files read in pieces.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void add(QByteArrayView piece);
    // The 32-byte digest of everything added; the hash is spent after it.
    QByteArray result();

private:
    evp_md_ctx_st *context_;
};

QByteArray sha256(QByteArrayView bytes);
// Lower-case hexadecimal, as the digests of records and files are written.
QString sha256Hex(QByteArrayView bytes);
QByteArray md5(QByteArrayView bytes);

} // namespace rarade::native
