/*
 * Turns a descriptor's list of compressed blocks of one object into a map from offset to checked
 * part. compressedParts hands each entry to checkedEntry, which works out the block's length and
 * path for itself and compares them with what the entry says. One bad entry refuses the whole list
 * with an exception, while an absent list gives an empty map. Blocks lie on a fixed grid over the
 * object, so the offset alone identifies one.
 */
#include "app/net/http/lossless_parts.h"

#include "app/net/api/api_failure.h"
#include "app/net/http/lossless_transfer.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace rarade {
namespace {

const QString kLibraryPrefix = QStringLiteral("/rarade-legal-library/");
const QString kLibraryBlockPrefix
    = QStringLiteral("/rarade-legal-library/platform/zeziv-library/lossless-v1/");
const QString kOfficeRoot = QStringLiteral("/rarade-legal-documents/");

// A closed set: an entry with a member of any other name is refused.
constexpr std::array<std::string_view, 6> kEntryKeys
    = { "offset", "size", "wire_size", "wire_sha256", "url", "encoding" };

bool isOfficeObjectPath(const QString &path)
{
    static const QRegularExpression pattern(
        QStringLiteral("^/rarade-legal-documents/offices/[a-f0-9-]{36}/live/[a-f0-9]{32}\\.bin$"));
    return pattern.match(path).hasMatch();
}

bool isLowerHexDigest(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-f0-9]{64}$"));
    return pattern.match(text).hasMatch();
}

// Space is excluded too. An empty text passes, but the scheme check in checkedEntry then refuses
// it.
bool isPrintableAscii(const QString &text)
{
    return std::all_of(
        text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

// Being noreturn, it lets the checks dereference their optionals right after the test.
[[noreturn]] void refuse()
{
    throw ApiFailure::invalidResponse();
}

LosslessPart checkedEntry(const Json &entry, const QUrl &objectUrl, const QString &objectPath,
    qint64 objectSize, const QString &objectSha256, const std::map<qint64, LosslessPart> &seen)
{
    if (!entry.is_object()) {
        refuse();
    }
    for (const auto &member : entry.items()) {
        if (std::find(kEntryKeys.begin(), kEntryKeys.end(), std::string_view(member.key()))
            == kEntryKeys.end()) {
            refuse();
        }
    }
    LosslessPart part;
    const auto offset = json::integer(entry, "offset");
    // An offset must start a block inside the object and appear once; an object of size 0 can
    // therefore have no entry.
    if (!offset || *offset < 0 || *offset >= objectSize || *offset % kLosslessBlockSize != 0
        || seen.contains(*offset)) {
        refuse();
    }
    part.offset = *offset;
    const auto size = json::integer(entry, "size");
    if (!size || *size != losslessBlockLength(part.offset, objectSize)) {
        refuse();
    }
    part.size = *size;
    const auto wireSize = json::integer(entry, "wire_size");
    // The compressed form must be strictly smaller than the block, so a block of one byte can
    // never be listed.
    if (!wireSize || *wireSize <= 0 || *wireSize >= part.size) {
        refuse();
    }
    part.wireSize = *wireSize;
    const auto wireSha256 = json::text(entry, "wire_sha256");
    if (!wireSha256 || !isLowerHexDigest(*wireSha256)) {
        refuse();
    }
    part.wireSha256 = *wireSha256;
    // An absent encoding compares unequal as well and is refused.
    if (json::text(entry, "encoding") != QString::fromLatin1(kLosslessTransferToken)) {
        refuse();
    }

    // A pre-signed address is a URI, so plain ASCII; it is sent exactly as written.
    const auto urlText = json::text(entry, "url");
    if (!urlText || !isPrintableAscii(*urlText)) {
        refuse();
    }
    part.url = urlText->toLatin1();
    const QUrl url = QUrl::fromEncoded(part.url, QUrl::StrictMode);
    // The address must stay on the object's host. Any written port is refused, even 443, and the
    // empty-host test matters when objectUrl has no host either.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host() != objectUrl.host()
        || url.host().isEmpty() || url.port() != -1 || url.authority(QUrl::FullyEncoded).contains(u'@')
        || url.hasFragment()) {
        refuse();
    }
    // Ties the address to this object, offset and digest. The query is not compared, which leaves
    // room for a signature.
    const auto expectedPath = losslessBlockPath(objectPath, objectSha256, part.offset, part.wireSha256);
    if (!expectedPath || url.path(QUrl::FullyEncoded) != *expectedPath) {
        refuse();
    }
    return part;
}

} // namespace

// With a block size of 100, an object of 250 bytes has lengths 100, 100 and 50; an offset past the
// end gives 0.
qint64 losslessBlockLength(qint64 offset, qint64 objectSize)
{
    return std::max<qint64>(0, std::min(kLosslessBlockSize, objectSize - offset));
}

std::vector<LosslessBlock> losslessBlocks(qint64 objectSize)
{
    std::vector<LosslessBlock> blocks;
    for (qint64 offset = 0; offset < objectSize; offset += kLosslessBlockSize) {
        blocks.push_back({ offset, losslessBlockLength(offset, objectSize) });
    }
    return blocks;
}

// Library blocks are named by content alone, so equal objects share them. Office blocks lie beside
// their object under a hashed name; other paths have none.
std::optional<QString> losslessBlockPath(
    const QString &objectPath, const QString &objectSha256, qint64 offset, const QString &wireSha256)
{
    const QString decimalOffset = QString::number(offset);
    if (objectPath.startsWith(kLibraryPrefix)) {
        return kLibraryBlockPrefix + objectSha256 + u'/' + decimalOffset + u'/' + wireSha256;
    }
    if (!isOfficeObjectPath(objectPath)) {
        return std::nullopt;
    }
    // The zero characters separate the fields, so that different fields cannot join into the same
    // text.
    const QString nameSource = QStringLiteral("lossless-v1") + QChar(0) + objectPath.mid(kOfficeRoot.size())
        + QChar(0) + objectSha256 + QChar(0) + decimalOffset + QChar(0) + wireSha256;
    // The first 32 hex digits, the length isOfficeObjectPath expects of a name.
    const QByteArray digest
        = QCryptographicHash::hash(nameSource.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return objectPath.left(objectPath.lastIndexOf(u'/')) + u'/' + QString::fromLatin1(digest)
        + QStringLiteral(".bin");
}

std::map<qint64, LosslessPart> compressedParts(
    const Json &descriptor, const QUrl &objectUrl, qint64 objectSize, const QString &objectSha256)
{
    std::map<qint64, LosslessPart> parts;
    const Json *list = json::find(descriptor, "lossless_parts");
    if (list == nullptr || list->is_null()) {
        return parts;
    }
    if (!list->is_array() || list->size() > static_cast<size_t>(kMaxLosslessParts)) {
        refuse();
    }
    // Encoded form, as in the path comparison of checkedEntry.
    const QString objectPath = objectUrl.path(QUrl::FullyEncoded);
    for (const Json &entry : *list) {
        LosslessPart part = checkedEntry(entry, objectUrl, objectPath, objectSize, objectSha256, parts);
        // Always inserts, since checkedEntry has refused offsets already in parts.
        parts.emplace(part.offset, std::move(part));
    }
    return parts;
}

} // namespace rarade
