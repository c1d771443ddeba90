#pragma once

#include "app/core/json.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <map>
#include <optional>
#include <vector>

// The compressed block list of a storage descriptor ("lossless_parts") and the block layout it
// rests on: a stored object is read in blocks of 1 MiB from offset 0, the last holding the rest, and
// some blocks may have a lossless-v1 copy in object storage.
namespace rarade {

inline constexpr qint64 kLosslessBlockSize = 1'048'576;
inline constexpr qsizetype kMaxLosslessParts = 1024;

// One block of a stored object: where it starts and how many bytes it holds.
struct LosslessBlock {
    qint64 offset = 0;
    qint64 size = 0;

    bool operator==(const LosslessBlock &) const = default;
};

// The length of the block that starts at offset: the smaller of 1 MiB and what is left of the object.
qint64 losslessBlockLength(qint64 offset, qint64 objectSize);
// Every block of an object, in order; none for a size below 1.
std::vector<LosslessBlock> losslessBlocks(qint64 objectSize);

// A checked entry of the block list: the compressed copy of the block at offset.
struct LosslessPart {
    qint64 offset = 0;
    qint64 size = 0; // uncompressed, the block's length
    qint64 wireSize = 0; // the compressed body, below size
    QString wireSha256; // of the compressed body, lower-case hexadecimal
    QByteArray url; // the pre-signed address exactly as the server wrote it
};

// The path that the address of a compressed block must have, for an object stored at objectPath
// (the encoded path of the descriptor's checked address). A library object ("/rarade-legal-library/")
// names the block by digests and offset; an office object's path must have the form
// "/rarade-legal-documents/offices/<36>/live/<32 hex>.bin" and its block sits beside it under a name
// derived by SHA-256. nullopt when objectPath is neither.
std::optional<QString> losslessBlockPath(
    const QString &objectPath, const QString &objectSha256, qint64 offset, const QString &wireSha256);

// The checked "lossless_parts" of a descriptor whose address, "size" and "sha256" were already
// checked, as a map from offset to entry. Absent or null is an empty list. Refuses the whole list
// with ApiFailure "invalid_response" at its first defect: not a list, more than 1,024 entries, an
// entry that is not an object, has a key other than "offset", "size", "wire_size", "wire_sha256",
// "url" and "encoding", an offset outside the object, off the 1 MiB grid or repeated, a size other
// than the block's length, a wire size not above 0 and below size, a digest that is not 64
// lower-case hexadecimal digits, an encoding other than "rarade-gzip-v1", an address that is not a
// printable ASCII URL with scheme "https", the object's host, no port, no user information, no
// fragment and exactly the expected block path.
std::map<qint64, LosslessPart> compressedParts(
    const Json &descriptor, const QUrl &objectUrl, qint64 objectSize, const QString &objectSha256);

} // namespace rarade
