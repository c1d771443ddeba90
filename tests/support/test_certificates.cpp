// Certificates for TLS tests, made with libcrypto when first asked for: nothing is read from disk and
// nothing outlives the process.
#include "tests/support/fake_office_server.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

namespace rarade::test {

namespace {

// These deleters let unique_ptr free the OpenSSL objects on every way out, including when fail()
// throws halfway through building a certificate.
struct FreeKey {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct FreeCertificate {
    void operator()(X509 *certificate) const { X509_free(certificate); }
};
struct FreeBio {
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, FreeKey>;
using CertificatePtr = std::unique_ptr<X509, FreeCertificate>;
using BioPtr = std::unique_ptr<BIO, FreeBio>;

[[noreturn]] void fail(const char *step)
{
    char reason[256] = {};
    // ERR_get_error takes the oldest entry off this thread's error queue, which is usually the
    // first cause rather than a consequence of it.
    ERR_error_string_n(ERR_get_error(), reason, sizeof reason);
    throw std::runtime_error(std::string("test certificates: ") + step + ": " + reason);
}

KeyPtr makeKey()
{
    KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    if (!key) {
        fail("P-256 key");
    }
    return key;
}

void setRandomSerial(X509 *certificate)
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        fail("serial");
    }
    // The two masks keep the first byte between 0x01 and 0x7f, so the serial always encodes as
    // exactly 16 bytes: 0x80 becomes 0x01, and 0xfe becomes 0x7f.
    bytes[0] &= 0x7f; // positive
    bytes[0] |= 0x01; // no leading zero byte
    BIGNUM *number = BN_bin2bn(bytes, sizeof bytes, nullptr);
    const bool ok = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
    // Freed before the result is looked at, so the failing path does not leak it; BN_free accepts
    // null.
    BN_free(number);
    if (!ok) {
        fail("serial");
    }
}

void addNameEntry(X509_NAME *name, const char *field, const QByteArray &value)
{
    // The -1 appends the entry after those already there and the 0 gives it a component of its
    // own, so O and CN stay separate and in call order.
    if (!X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
            reinterpret_cast<const unsigned char *>(value.constData()), int(value.size()), -1, 0)) {
        fail("name");
    }
}

// Borrows both pointers, so the issuer must outlive the call it is passed to. Set both or neither:
// with both null, the new certificate names itself as issuer and is signed with its own key.
struct Issuer {
    X509 *certificate = nullptr; // null: the certificate signs itself
    EVP_PKEY *key = nullptr;
};

// extensions: NID and OpenSSL configuration value, added in this order (the subject key identifier
// must come before an authority key identifier that refers to it).
CertificatePtr makeCertificate(EVP_PKEY *key, const QByteArray &commonName, Issuer issuer,
    const std::vector<std::pair<int, QByteArray>> &extensions)
{
    CertificatePtr certificate(X509_new());
    if (!certificate || !X509_set_version(certificate.get(), X509_VERSION_3)) {
        fail("certificate");
    }
    setRandomSerial(certificate.get());
    // Valid from a day ago until 30 days ahead, both counted from now, so a peer whose clock runs
    // a little behind still accepts it.
    if (!X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -24L * 60 * 60)
        || !X509_time_adj_ex(X509_getm_notAfter(certificate.get()), 30, 0, nullptr)) {
        fail("validity");
    }
    X509_NAME *subject = X509_get_subject_name(certificate.get());
    addNameEntry(subject, "O", QByteArrayLiteral("Fake Office Tests"));
    addNameEntry(subject, "CN", commonName);
    // For a self-signed certificate the signer is the certificate itself, so its subject must be
    // complete before the issuer name is copied from it below.
    X509 *signer = issuer.certificate ? issuer.certificate : certificate.get();
    if (!X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer))
        || !X509_set_pubkey(certificate.get(), key)) {
        fail("issuer");
    }
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The extension values are computed from these two certificates: "hash" digests the subject's
    // public key, which is why the key is set first, and "keyid" copies the signer's subject key
    // identifier.
    X509V3_set_ctx(&context, signer, certificate.get(), nullptr, nullptr, 0);
    for (const auto &[nid, value] : extensions) {
        X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData());
        if (!extension) {
            fail("extension");
        }
        // X509_add_ext stores a copy at the end of the list, so the extension made here is freed
        // whether or not adding it worked.
        const int added = X509_add_ext(certificate.get(), extension, -1);
        X509_EXTENSION_free(extension);
        if (!added) {
            fail("extension");
        }
    }
    // Signing comes last because the signature covers the names, validity, key and extensions; a
    // change after it would make verification fail.
    if (!X509_sign(certificate.get(), issuer.key ? issuer.key : key, EVP_sha256())) {
        fail("signature");
    }
    return certificate;
}

QByteArray bioText(BIO *bio)
{
    char *data = nullptr;
    // The memory still belongs to the BIO, which the callers free on return, so the text is copied
    // out by length; it has no terminating null.
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, qsizetype(size));
}

QByteArray certificatePem(X509 *certificate)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || !PEM_write_bio_X509(bio.get(), certificate)) {
        fail("certificate PEM");
    }
    return bioText(bio.get());
}

QByteArray privateKeyPem(EVP_PKEY *key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // No cipher and no passphrase: the key is written unencrypted, so it can be loaded without a
    // password prompt.
    if (!bio || !PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)) {
        fail("key PEM");
    }
    return bioText(bio.get());
}

QByteArray alternativeNames(const QStringList &dnsNames)
{
    QByteArrayList names;
    for (const QString &name : dnsNames) {
        names.append("DNS:" + name.toUtf8());
    }
    names.append(QByteArrayLiteral("IP:127.0.0.1"));
    return names.join(',');
}

QByteArray leafCommonName(const QStringList &dnsNames)
{
    return dnsNames.isEmpty() ? QByteArrayLiteral("127.0.0.1") : dnsNames.first().toUtf8();
}

// A self-signed leaf carries no key usage: OpenSSL counts a certificate as its own issuer only when
// its key usage (if any) allows signing certificates, which a leaf's must not.
std::vector<std::pair<int, QByteArray>> leafExtensions(const QStringList &dnsNames, bool selfSigned)
{
    std::vector<std::pair<int, QByteArray>> extensions = {
        { NID_basic_constraints, QByteArrayLiteral("critical,CA:FALSE") },
        { NID_ext_key_usage, QByteArrayLiteral("serverAuth") },
        { NID_subject_key_identifier, QByteArrayLiteral("hash") },
        { NID_authority_key_identifier, QByteArrayLiteral("keyid:always") },
        { NID_subject_alt_name, alternativeNames(dnsNames) },
    };
    if (!selfSigned) {
        // Inserted at index 1, right after the basic constraints, which leaves the subject key
        // identifier ahead of the authority key identifier.
        extensions.insert(
            extensions.begin() + 1, { NID_key_usage, QByteArrayLiteral("critical,digitalSignature") });
    }
    return extensions;
}

} // namespace

// The mutex guards the two maps; the CA's key and certificate are set in the constructor and only
// read afterwards. The maps are separate because the same names can be asked for in both forms.
struct TestCertificates::Private {
    KeyPtr caKey;
    CertificatePtr caCertificate;
    std::mutex mutex;
    std::map<QStringList, Leaf> signedLeaves;
    std::map<QStringList, Leaf> selfSignedLeaves;
};

TestCertificates::TestCertificates()
    : d_(std::make_shared<Private>())
{
    d_->caKey = makeKey();
    // The empty issuer makes this the self-signed root that leaf() signs with.
    d_->caCertificate = makeCertificate(d_->caKey.get(), QByteArrayLiteral("Fake Office Test CA"), {},
        {
            { NID_basic_constraints, QByteArrayLiteral("critical,CA:TRUE") },
            { NID_key_usage, QByteArrayLiteral("critical,keyCertSign,cRLSign") },
            { NID_subject_key_identifier, QByteArrayLiteral("hash") },
        });
    caCertificatePem_ = certificatePem(d_->caCertificate.get());
}

const TestCertificates &TestCertificates::instance()
{
    // A local static is initialised once even when threads race to it, so the whole process shares
    // one CA, and a client given its PEM can verify every certificate from leaf().
    static const TestCertificates certificates;
    return certificates;
}

TestCertificates::Leaf TestCertificates::leaf(const QStringList &dnsNames) const
{
    // Held while the leaf is made as well, so two threads asking for the same names get the same
    // certificate instead of each making one. The key is the list in its order: {"a", "b"} and
    // {"b", "a"} are two entries with different common names.
    const std::lock_guard lock(d_->mutex);
    auto found = d_->signedLeaves.find(dnsNames);
    if (found == d_->signedLeaves.end()) {
        const KeyPtr key = makeKey();
        const CertificatePtr certificate = makeCertificate(key.get(), leafCommonName(dnsNames),
            { d_->caCertificate.get(), d_->caKey.get() }, leafExtensions(dnsNames, false));
        found = d_->signedLeaves
                    .emplace(dnsNames, Leaf { certificatePem(certificate.get()), privateKeyPem(key.get()) })
                    .first;
    }
    // Returned by value, so the caller's PEM texts do not depend on the map once the lock is gone.
    return found->second;
}

TestCertificates::Leaf TestCertificates::selfSigned(const QStringList &dnsNames) const
{
    const std::lock_guard lock(d_->mutex);
    auto found = d_->selfSignedLeaves.find(dnsNames);
    if (found == d_->selfSignedLeaves.end()) {
        const KeyPtr key = makeKey();
        // With no issuer, the authority key identifier refers to the leaf's own subject key
        // identifier, and a client that trusts only the test CA finds no chain to it.
        const CertificatePtr certificate
            = makeCertificate(key.get(), leafCommonName(dnsNames), {}, leafExtensions(dnsNames, true));
        found = d_->selfSignedLeaves
                    .emplace(dnsNames, Leaf { certificatePem(certificate.get()), privateKeyPem(key.get()) })
                    .first;
    }
    return found->second;
}

} // namespace rarade::test
