#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

// lossless-v1, the compressed transfer body: the 8 bytes "QVLOSS01", the uncompressed length as an
// unsigned 64-bit big-endian integer, the raw SHA-256 of the uncompressed bytes, then one gzip member.
// Object storage keeps such copies of some 1 MiB blocks of a stored file, and the office node answers
// a compressed byte range of a library file in it.
namespace rarade {

// Announces that the client accepts the format (query "lossless", header "X-Rarade-Lossless") and
// marks a compressed block ("encoding") or a compressed node answer ("x-rarade-transfer").
inline constexpr char kLosslessTransferToken[] = "rarade-gzip-v1";

inline constexpr qint64 kLosslessHeaderSize = 48;
// The largest uncompressed length a caller may ask for: one block.
inline constexpr qint64 kLosslessMaxLimit = 1'048'576;

// The uncompressed bytes of a whole lossless-v1 body whose uncompressed length may be at most limit.
// Header and gzip trailer are checked before anything is inflated; the member is fed to zlib in
// slices of 256 bytes and inflated straight into a buffer of the announced length plus one byte, so
// no more than that is ever held and an over-long member stops as soon as it passes the length.
// Throws StateError with one of the texts:
//   "Invalid compressed transfer"         limit outside 1..1,048,576, body shorter than 48 bytes or
//                                         longer than limit + 48, wrong marker;
//   "Compressed transfer exceeds limit"   length field outside 1..limit, body shorter than 66 bytes,
//                                         trailer length unlike the length field, output too long;
//   "Incomplete compressed transfer"      the input ends before the member does, or the member gives
//                                         fewer bytes than the length field;
//   "Compressed transfer digest mismatch" the output's SHA-256 differs from the header (all 32 bytes
//                                         compared in constant time).
// zlib's own refusals, and bytes after the end of the member, throw FormatError with a text that
// begins "Invalid gzip data".
QByteArray decodeLosslessDownload(QByteArrayView body, qint64 limit);

} // namespace rarade
