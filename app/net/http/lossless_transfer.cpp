/*
 * Decodes one compressed body held in memory and returns the result only after its checks have
 * passed. decodeLosslessDownload judges the header and the gzip trailer first, then has
 * inflateMember run zlib over the rest, and last compares length and SHA-256. The announced length
 * is bounded before it sizes a buffer, so these steps must keep their order. No state outlives a
 * call, and refusals are exceptions.
 */
#include "app/net/http/lossless_transfer.h"

#include "app/core/errors.h"

#include <QtEndian>

#include <openssl/crypto.h>
#include <openssl/sha.h>
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <new>
#include <string>

namespace rarade {
namespace {

constexpr char kInvalid[] = "Invalid compressed transfer";
constexpr char kExceeds[] = "Compressed transfer exceeds limit";
constexpr char kIncomplete[] = "Incomplete compressed transfer";
constexpr char kDigestMismatch[] = "Compressed transfer digest mismatch";

constexpr QByteArrayView kMarker = "QVLOSS01";
// The fixed 10-byte gzip header and the 8-byte trailer alone; with the 48-byte header in front, a
// body needs at least 66 bytes.
constexpr qint64 kSmallestGzipMember = 18;
constexpr qint64 kInputSlice = 256;

[[noreturn]] void gzipFailure(const z_stream &stream)
{
    std::string text = "Invalid gzip data";
    if (stream.msg != nullptr) {
        text += " (";
        text += stream.msg;
        text += ')';
    }
    throw FormatError(std::move(text));
}

// Owns the zlib state, so that a throw out of inflateMember still frees it. It is not copyable
// because zlib's internal state points back to this very z_stream.
class Inflater {
public:
    Inflater()
    {
        // 16 + 15: a gzip wrapper only, with the largest window.
        const int rc = inflateInit2(&stream_, 16 + MAX_WBITS);
        if (rc == Z_MEM_ERROR) {
            throw std::bad_alloc();
        }
        if (rc != Z_OK) {
            gzipFailure(stream_);
        }
    }
    ~Inflater() { inflateEnd(&stream_); }
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    z_stream &stream() { return stream_; }

private:
    z_stream stream_ {};
};

// Inflates member into a buffer of length + 1 bytes: the one spare byte tells an over-long member.
QByteArray inflateMember(QByteArrayView member, qint64 length)
{
    QByteArray out(length + 1, Qt::Uninitialized);
    Inflater inflater;
    z_stream &z = inflater.stream();
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(length + 1);

    qint64 fed = 0;
    bool ended = false;
    while (!ended) {
        if (z.avail_in == 0) {
            if (fed == member.size()) {
                break;
            }
            const qint64 slice = std::min(kInputSlice, member.size() - fed);
            z.next_in = reinterpret_cast<const Bytef *>(member.data() + fed);
            z.avail_in = static_cast<uInt>(slice);
            fed += slice;
        }
        const int rc = inflate(&z, Z_NO_FLUSH);
        // Checked before the stream end, since a member that fills the spare byte is too long even
        // if it ends there. With length 100 the buffer has 101 bytes, and avail_out reaches 0 only
        // at the 101st.
        if (z.avail_out == 0) {
            throw StateError(kExceeds);
        }
        if (rc == Z_STREAM_END) {
            ended = true;
        } else if (rc == Z_MEM_ERROR) {
            throw std::bad_alloc();
        } else if (rc == Z_BUF_ERROR && z.avail_in == 0) {
            // No progress possible without the next slice.
        } else if (rc != Z_OK) {
            gzipFailure(z);
        }
    }
    if (!ended) {
        throw StateError(kIncomplete);
    }
    // The one member must use up the input: bytes left in the slice or not yet fed are refused,
    // and so is a second gzip member.
    if (z.avail_in != 0 || fed != member.size()) {
        throw FormatError("Invalid gzip data (bytes after the member)");
    }
    out.truncate(length + 1 - z.avail_out);
    return out;
}

} // namespace

QByteArray decodeLosslessDownload(QByteArrayView body, qint64 limit)
{
    if (limit < 1 || limit > kLosslessMaxLimit || body.size() < kLosslessHeaderSize
        || body.size() > limit + kLosslessHeaderSize) {
        throw StateError(kInvalid);
    }
    if (body.first(kMarker.size()) != kMarker) {
        throw StateError(kInvalid);
    }
    const quint64 length = qFromBigEndian<quint64>(body.data() + 8);
    // length stays unsigned so that a field with the top bit set counts as huge, not negative. The
    // trailer holds the length modulo 2^32, which is the full length here because limit is at most
    // 1 MiB.
    if (length < 1 || length > static_cast<quint64>(limit)
        || body.size() < kLosslessHeaderSize + kSmallestGzipMember
        || qFromLittleEndian<quint32>(body.data() + body.size() - 4) != length) {
        throw StateError(kExceeds);
    }

    QByteArray out = inflateMember(body.sliced(kLosslessHeaderSize), static_cast<qint64>(length));
    if (static_cast<quint64>(out.size()) != length) {
        throw StateError(kIncomplete);
    }

    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(out.constData()), static_cast<size_t>(out.size()), digest);
    if (CRYPTO_memcmp(digest, body.data() + 16, sizeof digest) != 0) {
        throw StateError(kDigestMismatch);
    }
    return out;
}

} // namespace rarade
