#include "app/native/digest.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

namespace rarade::native {
namespace {

// Bytes whose every piece boundary lands somewhere different in a 64-byte block.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = char((i * 131 + 7) & 0xFF);
    }
    return bytes;
}

TEST(Digest, PublishedVectors)
{
    EXPECT_EQ(
        sha256Hex(""), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    EXPECT_EQ(
        sha256Hex("abc"), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(md5("abc").toHex(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
}

struct PieceCase {
    qsizetype size;
    qsizetype piece;
};

class DigestPieces : public ::testing::TestWithParam<PieceCase> { };

// The digests files and records were stored under stay what Qt's hash made of them, whole or in pieces.
TEST_P(DigestPieces, SameAsQtsHash)
{
    const QByteArray bytes = pattern(GetParam().size);
    const QByteArray expected = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    EXPECT_EQ(sha256(bytes), expected);
    EXPECT_EQ(sha256Hex(bytes), QString::fromLatin1(expected.toHex()));
    EXPECT_EQ(md5(bytes), QCryptographicHash::hash(bytes, QCryptographicHash::Md5));

    Sha256 streamed;
    for (qsizetype at = 0; at < bytes.size(); at += GetParam().piece) {
        streamed.add(QByteArrayView(bytes).sliced(at, std::min(GetParam().piece, bytes.size() - at)));
    }
    EXPECT_EQ(streamed.result(), expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DigestPieces,
    ::testing::Values(PieceCase { 0, 1 }, PieceCase { 55, 55 }, PieceCase { 56, 7 }, PieceCase { 64, 63 },
        PieceCase { 1000, 1 }, PieceCase { 3 * 65536 + 17, 65536 }, PieceCase { 1 << 20, 4099 }));

} // namespace
} // namespace rarade::native
