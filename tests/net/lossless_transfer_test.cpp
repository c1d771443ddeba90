/*
 * Builds compressed block bodies with zlib and checks that decodeLosslessDownload gives the data
 * back or throws the exact error text. Most bodies start from bodyOf, and the refusal cases then
 * patch a few bytes so that one chosen check has to catch them. The second half builds JSON block
 * lists with entry and descriptorWith and passes them to compressedParts, expecting either a count
 * or an ApiFailure code. Block addresses are computed here independently, so a mistake in the
 * tested code can't confirm itself. The last test covers how an object is divided into blocks.
 */
#include "app/net/http/lossless_parts.h"
#include "app/net/http/lossless_transfer.h"

#include "app/core/errors.h"
#include "app/net/api/api_failure.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

namespace rarade {
namespace {

// Serves both as the block size of the lists and as the largest limit the decoder accepts: kMiB
// passes as a limit, kMiB + 1 is refused.
constexpr qint64 kMiB = 1'048'576;

// Text that compresses well, exactly n bytes long.
QByteArray sampleText(qint64 n)
{
    QByteArray out;
    out.reserve(n);
    // The loop stops at the first whole line that reaches n, and truncate cuts the overshoot. A
    // shorter sample is therefore always a prefix of a longer one, which the "one byte more" cases
    // below rely on.
    for (int i = 0; out.size() < n; ++i) {
        out += "Muscat court hearing " + QByteArray::number(i % 977) + '\n';
    }
    out.truncate(n);
    return out;
}

QByteArray randomBytes(qint64 n)
{
    QByteArray out(n, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so a failure can be reproduced.
    QRandomGenerator generator(7);
    for (char &c : out) {
        c = static_cast<char>(generator.bounded(256));
    }
    return out;
}

// Settings for deflateBytes, given with designated initializers where a case needs only one of
// them changed.
struct GzipOptions {
    int level = Z_BEST_COMPRESSION;
    // Adding 16 asks zlib for a gzip header and trailer (16 + 15 = 31); plain MAX_WBITS gives the
    // zlib wrapper, which one refusal case uses.
    int windowBits = 16 + MAX_WBITS; // gzip wrapper
    // Needs the gzip wrapper, since deflateSetHeader fails for any other. Null leaves zlib's
    // default header without a name.
    const char *fileName = nullptr;
};

// One zlib stream of data repeated `repeat` times (a gzip member unless windowBits say otherwise).
QByteArray deflateBytes(QByteArrayView data, const GzipOptions &options = {}, int repeat = 1)
{
    z_stream z {};
    EXPECT_EQ(deflateInit2(&z, options.level, Z_DEFLATED, options.windowBits, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // zlib keeps a pointer to this struct and reads it while it writes the header, so it has to
    // live until the deflate calls are done.
    gz_header header {};
    if (options.fileName != nullptr) {
        header.name = reinterpret_cast<Bytef *>(const_cast<char *>(options.fileName));
        EXPECT_EQ(deflateSetHeader(&z, &header), Z_OK);
    }
    QByteArray out;
    char buffer[65536];
    // The same input is fed again in each round without ending the stream, so the result is one
    // member however large repeat is, and the plain data never exists in memory as a whole.
    for (int round = 0; round < repeat; ++round) {
        const bool last = round + 1 == repeat;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        int rc = Z_OK;
        // A middle round goes on while input is left or the buffer came back full, because a full
        // buffer can mean more output is pending. The last round must go on until Z_STREAM_END, or
        // the trailer could be missing.
        do {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof buffer;
            rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
        } while (last ? rc != Z_STREAM_END : z.avail_in != 0 || z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

QByteArray sha256(QByteArrayView data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

QByteArray littleEndian32(quint32 value)
{
    QByteArray out(4, Qt::Uninitialized);
    qToLittleEndian(value, out.data());
    return out;
}

// Lays out a body as an 8-byte marker, an 8-byte big-endian length, a 32-byte raw digest and then
// the member, so the digest fills bytes 16 to 47 and the member starts at 48. Nothing is checked
// for agreement, which lets the cases combine parts that don't belong together.
QByteArray losslessBody(quint64 length, QByteArrayView digest, QByteArrayView member)
{
    QByteArray out("QVLOSS01");
    QByteArray field(8, Qt::Uninitialized);
    qToBigEndian(length, field.data());
    return out + field + digest.toByteArray() + member.toByteArray();
}

QByteArray bodyOf(QByteArrayView data, const GzipOptions &options = {})
{
    return losslessBody(data.size(), sha256(data), deflateBytes(data, options));
}

// A gzip member ends with its uncompressed length as four little-endian bytes, unlike the
// big-endian length field in front. Patching it keeps the two lengths equal when a case is about
// something else. The body must hold at least four bytes.
void setTrailerLength(QByteArray &body, quint32 length)
{
    qToLittleEndian(length, body.data() + body.size() - 4);
}

// "ok", or the kind and text of what the decoder threw.
std::string outcome(QByteArrayView body, qint64 limit)
{
    // The prefix tells the two exception types apart as well as their texts. Any other exception
    // type passes through and fails the test.
    try {
        (void)decodeLosslessDownload(body, limit);
        return "ok";
    } catch (const StateError &error) {
        return std::string("state: ") + error.what();
    } catch (const FormatError &error) {
        return std::string("gzip: ") + error.what();
    }
}

// A real gzip member that stops short of its end: level 0 keeps the bytes as they are (so the body is
// longer than the data), and the last four kept bytes are made to read as the announced length, as a
// whole trailer would.
QByteArray truncatedBody(qint64 length)
{
    // For length 5000 the four length bytes replace data bytes 4995 to 4998. Chopping the 8-byte
    // trailer and byte 4999 then leaves them at the very end, where the trailer length is read.
    // The digest is taken after the replacement, so it matches the full data and only the early
    // end is wrong. The length must be at least 5.
    QByteArray data = sampleText(length);
    const QByteArray lengthBytes = littleEndian32(static_cast<quint32>(length));
    data.replace(length - 5, 4, lengthBytes);
    QByteArray member = deflateBytes(data, { .level = 0 });
    member.chop(8 + 1); // the trailer and the last byte of data
    EXPECT_EQ(member.right(4), lengthBytes);
    return losslessBody(length, sha256(data), member);
}

// The body is a function so that it is built inside the loop, under the trace that names its case.
struct RefusalCase {
    const char *name;
    std::function<QByteArray()> body;
    qint64 limit;
    std::string expected;
};

TEST(LosslessDecode, RefusesEachDefectWithItsText)
{
    const QByteArray text = sampleText(5000);
    const QByteArray valid = bodyOf(text);
    // Each expected text is the prefix added by outcome followed by the exception's own message,
    // compared in full.
    const std::string invalid = "state: Invalid compressed transfer";
    const std::string exceeds = "state: Compressed transfer exceeds limit";
    const std::string incomplete = "state: Incomplete compressed transfer";
    const std::string mismatch = "state: Compressed transfer digest mismatch";

    // The text shows which check refused a body, so the cases keep the other fields consistent.
    // The garbage case, for instance, appends "xx" and then 5000 again as four little-endian
    // bytes, because the end of the body is read as the trailer length.
    const std::vector<RefusalCase> cases = {
        { "47 bytes", [&] { return valid.left(47); }, 5000, invalid },
        { "limit 0", [&] { return valid; }, 0, invalid },
        { "limit above 1 MiB", [&] { return valid; }, kMiB + 1, invalid },
        { "longer than limit + 48",
            [] {
                // Stored noise doesn't shrink: the 48-byte header, 2000 data bytes and at least 18
                // bytes of gzip framing make 2066 or more, above the allowed 2048.
                const QByteArray noise = randomBytes(2000);
                return bodyOf(noise, { .level = 0 });
            },
            2000, invalid },
        { "wrong marker",
            [&] {
                // Writing to the copy detaches it, so valid stays intact for the other cases.
                QByteArray body = valid;
                body[7] = '2';
                return body;
            },
            5000, invalid },
        { "length field 0",
            [&] {
                QByteArray body = bodyOf(text);
                qToBigEndian<quint64>(0, body.data() + 8);
                // With both lengths at 0 they agree, so the refusal has to come from the zero
                // itself.
                setTrailerLength(body, 0);
                return body;
            },
            5000, exceeds },
        { "length field above limit", [&] { return valid; }, 4999, exceeds },
        { "length field past 32 bits",
            [&] {
                QByteArray body = valid;
                // The low 32 bits are still 5000 and equal the trailer, so a decoder that cut the
                // field to 32 bits would wrongly accept this body.
                qToBigEndian<quint64>((quint64(1) << 32) + 5000, body.data() + 8);
                return body;
            },
            kMiB, exceeds },
        { "60 bytes with the marker",
            [] {
                // 48 header bytes, 8 zeros and a 4-byte length make 60. Both lengths say 1, within
                // the limit, yet the expected answer is the size text and not a zlib header error.
                QByteArray body = losslessBody(1, sha256("a"), QByteArray(8, '\0') + littleEndian32(1));
                EXPECT_EQ(body.size(), 60);
                return body;
            },
            1000, exceeds },
        { "trailer length unlike the length field",
            [&] {
                QByteArray body = valid;
                setTrailerLength(body, 4999);
                return body;
            },
            5000, exceeds },
        { "inflates one byte more, limit at the length",
            [] {
                // The digest covers the first 5000 bytes and the trailer is patched to 5000, so
                // only the 5001st inflated byte gives the body away.
                QByteArray body
                    = losslessBody(5000, sha256(sampleText(5000)), deflateBytes(sampleText(5001)));
                setTrailerLength(body, 5000);
                return body;
            },
            5000, exceeds },
        { "inflates one byte more, limit above the length",
            [] {
                // The same body with room under the limit shows that the announced length, not the
                // limit, bounds the output.
                QByteArray body
                    = losslessBody(5000, sha256(sampleText(5000)), deflateBytes(sampleText(5001)));
                setTrailerLength(body, 5000);
                return body;
            },
            kMiB, exceeds },
        { "truncated member one byte short", [] { return truncatedBody(5000); }, kMiB, incomplete },
        { "last digest byte changed",
            [&] {
                QByteArray body = valid;
                // Byte 47 is the last one before the member. Flipping a bit changes it whatever
                // its value was, and with byte 16 below this shows that the comparison reaches
                // both ends of the digest.
                body[47] = static_cast<char>(body[47] ^ 0x01);
                return body;
            },
            5000, mismatch },
        { "first digest byte changed",
            [&] {
                QByteArray body = valid;
                body[16] = static_cast<char>(body[16] ^ 0x80);
                return body;
            },
            5000, mismatch },
        { "gzip checksum changed",
            [&] {
                QByteArray body = valid;
                // The trailer is a 4-byte checksum followed by the 4-byte length, so this changes
                // the checksum and leaves the length correct.
                body[body.size() - 8] = static_cast<char>(body[body.size() - 8] ^ 0x01);
                return body;
            },
            5000, "gzip: Invalid gzip data (incorrect data check)" },
        { "zlib wrapper instead of gzip",
            [&] {
                QByteArray body
                    = losslessBody(5000, sha256(text), deflateBytes(text, { .windowBits = MAX_WBITS }));
                // A zlib stream ends with a checksum instead of a length. Overwriting it gets the
                // body past the length comparison, so that the wrong header is what is reported.
                setTrailerLength(body, 5000);
                return body;
            },
            5000, "gzip: Invalid gzip data (incorrect header check)" },
        { "garbage after the member", [&] { return valid + "xx" + littleEndian32(5000); }, 5000,
            "gzip: Invalid gzip data (bytes after the member)" },
        { "second member after the first", [&] { return valid + deflateBytes(text); }, kMiB,
            "gzip: Invalid gzip data (bytes after the member)" },
    };
    // The refusals prove something only if the unpatched body is accepted, so the test stops here
    // otherwise.
    ASSERT_EQ(outcome(valid, 5000), "ok");
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcome(c.body(), c.limit), c.expected);
    }
}

// The limit has to cover both the data and the body, which may be at most limit + 48 bytes long.
struct RoundTripCase {
    const char *name;
    QByteArray data;
    GzipOptions options;
    qint64 limit;
};

TEST(LosslessDecode, GivesBackWhatZlibCompressed)
{
    // The tiny and stored cases need a limit above their data size. One byte needs at least 48 +
    // 18 = 66 body bytes, while a limit of 1 would allow only 49. The file name makes the gzip
    // header longer than its usual 10 bytes, so the member can't be read with a fixed header size.
    const std::vector<RoundTripCase> cases = {
        { "one byte", "x", {}, 100 },
        { "small, at the limit", QByteArray(100, 'x'), {}, 100 },
        { "a whole block at the largest limit", sampleText(kMiB), {}, kMiB },
        { "below the limit", sampleText(70'000), { .level = 1 }, kMiB },
        { "incompressible, stored", randomBytes(3000), { .level = 0 }, 3100 },
        { "header with a file name", sampleText(4000), { .fileName = "block.bin" }, 4000 },
    };
    for (const RoundTripCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray body = bodyOf(c.data, c.options);
        // A body over this size would be refused for its length, which would say nothing about the
        // round trip.
        ASSERT_LE(body.size(), c.limit + kLosslessHeaderSize);
        EXPECT_EQ(decodeLosslessDownload(body, c.limit), c.data);
    }
}

// The resident-memory peak of this process, in bytes, since the last reset.
qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            // The kernel writes the value in kB after the 6-character label, so "VmHWM: 2048 kB"
            // gives 2048 * 1024 = 2,097,152 bytes.
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return -1;
}

bool resetPeakResident()
{
    // Writing 5 to this Linux file sets the peak back to the current resident size, which makes
    // later growth measurable.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

TEST(LosslessDecode, StopsAGzipBombAtTheAnnouncedLength)
{
    // 256 MiB of zeros in a quarter of a megabyte, announcing 1 MiB.
    const QByteArray zeros(kMiB, '\0');
    // The digest is that of the first megabyte and both lengths claim 1 MiB, so the header gives
    // no hint of the other 255.
    QByteArray body = losslessBody(kMiB, sha256(zeros), deflateBytes(zeros, {}, 256));
    setTrailerLength(body, kMiB);
    ASSERT_LE(body.size(), kMiB + kLosslessHeaderSize);

    // The reset comes after the body is built, so the memory used for compressing doesn't count
    // towards the growth.
    if (!resetPeakResident()) {
        GTEST_SKIP() << "the peak resident size cannot be reset here";
    }
    const qint64 before = peakResidentBytes();
    EXPECT_EQ(outcome(body, kMiB), "state: Compressed transfer exceeds limit");
    const qint64 growth = peakResidentBytes() - before;
    // The announced megabyte, zlib's window and some slack; inflating the whole member would need 256 MiB.
    EXPECT_LT(growth, 4 * kMiB) << "peak grew by " << growth << " bytes";
}

// --- The block list -------------------------------------------------------------------------

constexpr qint64 kObjectSize = 2'500'000;
const QString kHost = QStringLiteral("objects.example.test");
const QString kOfficePath
    = QStringLiteral("/rarade-legal-documents/offices/0b8e4f9a-3c1d-4e2f-9a7b-5c6d7e8f9a0b/live/"
                     "00112233445566778899aabbccddeeff.bin");
// The object digest is all 'a' and the block digests are all 'b', so a mix-up of the two changes
// the address.
const QString kObjectSha = QString(64, u'a');

QString hexDigest(char c)
{
    return QString(64, QChar::fromLatin1(c));
}

// The office block name, made the long way round here so that the code under test is checked.
QString officeBlockPath(qint64 offset, const QString &wireSha)
{
    // The name is the first 32 hex digits of a SHA-256 over five fields: a version tag, the object
    // path without its first segment, the object digest, the offset and the wire digest.
    QByteArray source("lossless-v1");
    // The zero byte keeps neighbouring fields apart. It is appended as a char, because "\0" as a C
    // string would add nothing.
    source += '\0';
    source += "offices/0b8e4f9a-3c1d-4e2f-9a7b-5c6d7e8f9a0b/live/00112233445566778899aabbccddeeff.bin";
    source += '\0';
    source += kObjectSha.toLatin1();
    source += '\0';
    source += QByteArray::number(offset);
    source += '\0';
    source += wireSha.toLatin1();
    const QByteArray name = QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("/rarade-legal-documents/offices/0b8e4f9a-3c1d-4e2f-9a7b-5c6d7e8f9a0b/live/")
        + QString::fromLatin1(name) + QStringLiteral(".bin");
}

// Library blocks carry the object digest, offset and wire digest readably in the path, with no
// hashing.
QString libraryBlockPath(qint64 offset, const QString &wireSha)
{
    return QStringLiteral("/rarade-legal-library/platform/zeziv-library/lossless-v1/") + kObjectSha + u'/'
        + QString::number(offset) + u'/' + wireSha;
}

// Supplies the object's own address, whose host and path the block addresses are judged against.
// Its query differs from theirs on purpose.
QUrl objectUrl(const QString &path)
{
    return QUrl::fromEncoded(
        (QStringLiteral("https://") + kHost + path + QStringLiteral("?X-Amz-Signature=abc%2Fdef")).toLatin1(),
        QUrl::StrictMode);
}

// Makes a valid entry for an offset inside the object. With 2,500,000 bytes, offset 0 gets size
// 1,048,576 and offset 2,097,152 gets the remaining 402,848. The offset also ends the query, so
// each block has its own url.
Json entry(qint64 offset, qint64 objectSize, const std::function<QString(qint64, const QString &)> &blockPath)
{
    const QString wireSha = hexDigest('b');
    const QString url = QStringLiteral("https://") + kHost + blockPath(offset, wireSha)
        + QStringLiteral("?X-Amz-Credential=k%2F20240101&X-Amz-Signature=") + QString::number(offset);
    return Json { { "offset", offset }, { "size", std::min(kMiB, objectSize - offset) },
        { "wire_size", 1000 }, { "wire_sha256", json::toStd(wireSha) }, { "url", json::toStd(url) },
        { "encoding", "rarade-gzip-v1" } };
}

Json descriptorWith(Json parts)
{
    return Json { { "url", "ignored here" }, { "lossless_parts", std::move(parts) } };
}

// "ok <count>" or the code of the ApiFailure.
std::string partsOutcome(const Json &descriptor, const QString &path = kOfficePath, qint64 size = kObjectSize)
{
    // An accepted list without blocks gives "ok 0", which keeps it distinct from a refusal.
    try {
        return "ok " + std::to_string(compressedParts(descriptor, objectUrl(path), size, kObjectSha).size());
    } catch (const ApiFailure &failure) {
        return json::toStd(failure.code());
    }
}

TEST(LosslessParts, AcceptsWellFormedEntriesOfBothKinds)
{
    // The block at 1,048,576 is left out: a list may cover only part of the object.
    const Json office = descriptorWith(Json::array(
        { entry(0, kObjectSize, officeBlockPath), entry(2'097'152, kObjectSize, officeBlockPath) }));
    const auto parts = compressedParts(office, objectUrl(kOfficePath), kObjectSize, kObjectSha);
    ASSERT_EQ(parts.size(), 2U);
    const LosslessPart &last = parts.at(2'097'152);
    EXPECT_EQ(last.offset, 2'097'152);
    EXPECT_EQ(last.size, 402'848);
    EXPECT_EQ(last.wireSize, 1000);
    EXPECT_EQ(last.wireSha256, hexDigest('b'));
    // The url must come back byte for byte, with "%2F" still encoded, since decoding it would
    // alter the query.
    EXPECT_EQ(last.url,
        "https://" + kHost.toLatin1() + officeBlockPath(2'097'152, hexDigest('b')).toLatin1()
            + "?X-Amz-Credential=k%2F20240101&X-Amz-Signature=2097152");
    EXPECT_EQ(parts.at(0).size, kMiB);

    const QString libraryPath = QStringLiteral("/rarade-legal-library/platform/zeziv-library/corpus/content/")
        + kObjectSha + QStringLiteral(".bin");
    const Json library = descriptorWith(Json::array({ entry(kMiB, kObjectSize, libraryBlockPath) }));
    EXPECT_EQ(partsOutcome(library, libraryPath), "ok 1");
    // An office block address for a library object, and the other way round, are refused.
    EXPECT_EQ(
        partsOutcome(descriptorWith(Json::array({ entry(kMiB, kObjectSize, officeBlockPath) })), libraryPath),
        "invalid_response");
    // The default path is the office object, so the library block address no longer fits.
    EXPECT_EQ(partsOutcome(library), "invalid_response");
}

TEST(LosslessParts, ListShapes)
{
    const Json noList = Json { { "url", "x" } };
    // A missing, null or empty list means that there are no compressed blocks and is no error; a
    // value of another type is refused.
    EXPECT_EQ(partsOutcome(noList), "ok 0");
    EXPECT_EQ(partsOutcome(descriptorWith(nullptr)), "ok 0");
    EXPECT_EQ(partsOutcome(descriptorWith(Json::array())), "ok 0");
    EXPECT_EQ(partsOutcome(descriptorWith(Json::object())), "invalid_response");
    EXPECT_EQ(partsOutcome(descriptorWith("[]")), "invalid_response");
    EXPECT_EQ(partsOutcome(descriptorWith(Json::array({ 7 }))), "invalid_response");

    // Builds a gapless list of whole blocks. The object size passed to partsOutcome must be the
    // same count * kMiB, or the sizes wouldn't fit.
    const auto fullList = [](qint64 count) {
        Json parts = Json::array();
        for (qint64 i = 0; i < count; ++i) {
            parts.push_back(entry(i * kMiB, count * kMiB, libraryBlockPath));
        }
        return descriptorWith(std::move(parts));
    };
    const QString libraryPath = QStringLiteral("/rarade-legal-library/platform/zeziv-library/corpus/content/")
        + kObjectSha + QStringLiteral(".bin");
    // 1024 blocks, one GiB in all, are the most that is accepted.
    EXPECT_EQ(partsOutcome(fullList(1024), libraryPath, 1024 * kMiB), "ok 1024");
    EXPECT_EQ(partsOutcome(fullList(1025), libraryPath, 1025 * kMiB), "invalid_response");

    // Either entry would pass alone; the repeated offset is what gets the list refused.
    const Json repeated = descriptorWith(Json::array(
        { entry(kMiB, kObjectSize, officeBlockPath), entry(kMiB, kObjectSize, officeBlockPath) }));
    EXPECT_EQ(partsOutcome(repeated), "invalid_response");

    // An office object whose own path lacks the office form has no block path to compare with.
    const QString oddPath = QStringLiteral("/rarade-legal-documents/offices/x/live/0011.bin");
    EXPECT_EQ(partsOutcome(descriptorWith(Json::array({ entry(0, kObjectSize, officeBlockPath) })), oddPath),
        "invalid_response");
}

// The change edits one valid entry in place, and expected counts that entry alone.
struct EntryCase {
    const char *name;
    std::function<void(Json &)> change;
    std::string expected;
};

TEST(LosslessParts, ChecksEveryFieldOfAnEntry)
{
    // The inner lambda copies the url, because the parameter is gone by the time the case runs.
    const auto setUrl = [](const QString &url) { return [url](Json &e) { e["url"] = json::toStd(url); }; };
    const QString path = officeBlockPath(2'097'152, hexDigest('b'));
    const std::string refused = "invalid_response";
    // Offsets must be JSON integers on the 1,048,576 grid: 2,097,151 is one short, and 2,097,152.0
    // has the right value but the wrong type. The wire size must lie from 1 to one below the block
    // size, so 402,847 passes and 402,848 doesn't. In the url the query may differ or be absent,
    // while scheme, host and path must match and even the default port 443 may not be written out.
    const std::vector<EntryCase> cases = {
        { "last block of 2,500,000 bytes", [](Json &) {}, "ok 1" },
        { "last block claiming a whole MiB", [](Json &e) { e["size"] = kMiB; }, refused },
        { "extra key md5", [](Json &e) { e["md5"] = "x"; }, refused },
        { "offset missing", [](Json &e) { e.erase("offset"); }, refused },
        { "size missing", [](Json &e) { e.erase("size"); }, refused },
        { "wire_size missing", [](Json &e) { e.erase("wire_size"); }, refused },
        { "wire_sha256 missing", [](Json &e) { e.erase("wire_sha256"); }, refused },
        { "url missing", [](Json &e) { e.erase("url"); }, refused },
        { "encoding missing", [](Json &e) { e.erase("encoding"); }, refused },
        { "offset off the grid", [](Json &e) { e["offset"] = 2'097'151; }, refused },
        { "offset negative", [](Json &e) { e["offset"] = -kMiB; }, refused },
        { "offset past the object", [](Json &e) { e["offset"] = 3 * kMiB; }, refused },
        { "offset as a float", [](Json &e) { e["offset"] = 2'097'152.0; }, refused },
        { "offset as text", [](Json &e) { e["offset"] = "2097152"; }, refused },
        { "wire_size equal to size", [](Json &e) { e["wire_size"] = 402'848; }, refused },
        { "wire_size just below size", [](Json &e) { e["wire_size"] = 402'847; }, "ok 1" },
        { "wire_size 0", [](Json &e) { e["wire_size"] = 0; }, refused },
        { "wire_sha256 upper case", [](Json &e) { e["wire_sha256"] = std::string(64, 'B'); }, refused },
        { "wire_sha256 63 digits", [](Json &e) { e["wire_sha256"] = std::string(63, 'b'); }, refused },
        { "encoding gzip", [](Json &e) { e["encoding"] = "gzip"; }, refused },
        { "another query", setUrl(QStringLiteral("https://") + kHost + path + QStringLiteral("?a=1")),
            "ok 1" },
        { "no query", setUrl(QStringLiteral("https://") + kHost + path), "ok 1" },
        { "another host", setUrl(QStringLiteral("https://other.example.test") + path), refused },
        { "explicit port", setUrl(QStringLiteral("https://") + kHost + QStringLiteral(":443") + path),
            refused },
        { "user information", setUrl(QStringLiteral("https://u@") + kHost + path), refused },
        { "empty user information", setUrl(QStringLiteral("https://@") + kHost + path), refused },
        { "fragment", setUrl(QStringLiteral("https://") + kHost + path + QStringLiteral("#f")), refused },
        { "plain http", setUrl(QStringLiteral("http://") + kHost + path), refused },
        { "path one character off",
            setUrl(QStringLiteral("https://") + kHost + path.chopped(5) + QStringLiteral("x.bin")), refused },
        { "path with a trailing slash", setUrl(QStringLiteral("https://") + kHost + path + u'/'), refused },
        { "not a URL", setUrl(QStringLiteral("https://") + kHost + path + QStringLiteral("?a=%zz")),
            refused },
        { "non-ASCII query", setUrl(QStringLiteral("https://") + kHost + path + QStringLiteral("?a=\u00e9")),
            refused },
        { "url as a number", [](Json &e) { e["url"] = 1; }, refused },
    };
    for (const EntryCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh entry, so changes don't add up.
        Json e = entry(2'097'152, kObjectSize, officeBlockPath);
        c.change(e);
        // A good block 0 goes in front, so an accepted entry makes "ok 2", and a bad one must sink
        // the whole list instead of being skipped.
        EXPECT_EQ(partsOutcome(descriptorWith(Json::array({ entry(0, kObjectSize, officeBlockPath), e }))),
            c.expected == "ok 1" ? "ok 2" : c.expected);
    }
}

TEST(LosslessLayout, BlocksOfOneMebibyteFromZero)
{
    // An empty object has no blocks, and an exact multiple gets no empty block at its end. One
    // byte over 1 MiB adds a block of size 1.
    const std::vector<std::pair<qint64, std::vector<LosslessBlock>>> cases = {
        { 0, {} },
        { 1, { { 0, 1 } } },
        { kMiB, { { 0, kMiB } } },
        { kMiB + 1, { { 0, kMiB }, { kMiB, 1 } } },
        { 2'500'000, { { 0, kMiB }, { kMiB, kMiB }, { 2'097'152, 402'848 } } },
    };
    for (const auto &[size, blocks] : cases) {
        SCOPED_TRACE(size);
        EXPECT_EQ(losslessBlocks(size), blocks);
    }
    // The length also follows from the offset alone: 2,500,000 - 2,097,152 = 402,848.
    EXPECT_EQ(losslessBlockLength(2'097'152, 2'500'000), 402'848);
}

} // namespace
} // namespace rarade
