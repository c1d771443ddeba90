// libFuzzer harness over the lossless-v1 decoder. The first byte picks the mode:
//  even: the rest is a whole body, decoded under a limit taken from the next three bytes (which
//        also reach the limits outside 1..1,048,576);
//  odd:  the rest is uncompressed data; the harness builds a valid body of it with zlib, flips one
//        byte where the data says, and requires the decoder to give the data back whenever it
//        accepts the body, and always when no byte was flipped.
#include "app/net/http/lossless_transfer.h"

#include "app/core/errors.h"

#include <QCryptographicHash>
#include <QtEndian>

#define ZLIB_CONST
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray gzip(QByteArrayView data)
{
    z_stream z {};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        std::abort();
    }
    QByteArray out(
        static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<const Bytef *>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
        std::abort();
    }
    out.truncate(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

bool decodes(QByteArrayView body, qint64 limit, QByteArray *out)
{
    try {
        *out = rarade::decodeLosslessDownload(body, limit);
        return true;
    } catch (const rarade::StateError &) {
    } catch (const rarade::FormatError &) {
    }
    return false;
}

void roundTrip(QByteArrayView data, qsizetype flipAt)
{
    if (data.isEmpty()) {
        return;
    }
    QByteArray body("QVLOSS01");
    body.resize(16);
    qToBigEndian<quint64>(static_cast<quint64>(data.size()), body.data() + 8);
    body += QCryptographicHash::hash(data, QCryptographicHash::Sha256);
    body += gzip(data);
    const qint64 limit = rarade::kLosslessMaxLimit;
    if (body.size() > limit + rarade::kLosslessHeaderSize || data.size() > limit) {
        return;
    }
    QByteArray out;
    if (!decodes(body, limit, &out) || out != data) {
        std::abort();
    }
    if (flipAt >= 0) {
        body[flipAt % body.size()] = static_cast<char>(body[flipAt % body.size()] ^ 0x5a);
        if (decodes(body, limit, &out) && out != data) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const QByteArrayView input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if ((data[0] & 1) == 0) {
        if (size < 4) {
            return 0;
        }
        const qint64 limit = (qint64(data[1]) << 16) | (qint64(data[2]) << 8) | qint64(data[3]);
        QByteArray out;
        if (decodes(input.sliced(4), limit, &out) && (out.isEmpty() || out.size() > limit)) {
            std::abort();
        }
    } else {
        // Bit 1 says whether to flip, bytes 1 and 2 where.
        if (size < 3) {
            return 0;
        }
        const qsizetype flipAt = (data[0] & 2) != 0 ? (qsizetype(data[1]) << 8 | data[2]) : -1;
        roundTrip(input.sliced(3), flipAt);
    }
    return 0;
}
