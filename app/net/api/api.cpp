/*
 * Makes the random keys, record lists and paths that requests are built from. Both random texts
 * draw on one source and throw when it fails. The copying and the moving list reader share
 * recordList, so they agree on where the records are and on which answers are invalid. path sends
 * each identifier through segment, while literals pass unchanged.
 */
#include "app/net/api/api.h"

#include "app/core/url.h"
#include "app/net/api/api_failure.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include <QThreadPool>

#include <algorithm>
#include <array>
#include <memory>
#include <type_traits>

namespace rarade::api {

namespace {

template<size_t N> std::array<unsigned char, N> secureRandomBytes()
{
    std::array<unsigned char, N> bytes {};
    if (RAND_bytes(bytes.data(), static_cast<int>(N)) != 1) {
        // Never fall back to a weaker source: a guessable key would let repeats of other actions match.
        throw StateError("No secure random source");
    }
    return bytes;
}

QString lowerHex(const unsigned char *bytes, size_t count)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(count)).toHex());
}

bool isControl(char16_t unit)
{
    return unit <= 0x1F || (unit >= 0x7F && unit <= 0x9F);
}

} // namespace

QString requestKey()
{
    const auto bytes = secureRandomBytes<24>();
    return lowerHex(bytes.data(), bytes.size());
}

QString requestUuid()
{
    auto bytes = secureRandomBytes<16>();
    // The high half of byte 6 holds the version and the top two bits of byte 8 the variant; the
    // other bits stay random. For example 0xAB becomes 0x4B in byte 6, and 0xFF becomes 0xBF in
    // byte 8.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    const QString hex = lowerHex(bytes.data(), bytes.size());
    // Cuts the 32 digits at 8, 12, 16 and 20.
    return hex.left(8) + QLatin1Char('-') + hex.mid(8, 4) + QLatin1Char('-') + hex.mid(12, 4)
        + QLatin1Char('-') + hex.mid(16, 4) + QLatin1Char('-') + hex.mid(20);
}

namespace {

// The list records() reads from value; none when it has none.
template<class Value> Value *recordList(Value &value)
{
    Value *list = &value;
    if (value.is_object()) {
        // One template serves both readers: a const value gives a const list to copy from, a
        // mutable one a list whose elements may be moved out.
        if constexpr (std::is_const_v<Value>) {
            list = json::find(value, "items");
        } else {
            list = json::findMutable(value, "items");
        }
        if (!list || list->is_null()) {
            return nullptr;
        }
        if (!list->is_array()) {
            throw ApiFailure::invalidResponse();
        }
    } else if (!value.is_array()) {
        return nullptr;
    }
    return list;
}

// Below this many values an answer is freed where it is: a worker is worth it for big lists only.
constexpr std::size_t workerFreeValues = 1000;

} // namespace

std::vector<Json> takeRecords(Json answer, std::size_t limit)
{
    std::vector<Json> out;
    Json *list = recordList(answer);
    if (!list) {
        return out;
    }
    // Bounded by both numbers, so neither a huge limit nor a huge list reserves more than can be
    // kept.
    out.reserve(std::min(limit, list->size()));
    for (Json &element : *list) {
        // The limit counts records kept, not elements seen: with a limit of 2, the list [1, {},
        // {}, {}] still gives two records.
        if (out.size() == limit) {
            break;
        }
        if (element.is_object()) {
            out.push_back(std::move(element));
        }
    }
    // Moving elements out leaves the list's size as it was, so this is the length that arrived.
    // list points into answer and must not be used after the move.
    if (list->size() >= workerFreeValues) {
        freeOnWorker(std::move(answer));
    }
    return out;
}

void freeOnWorker(Json value)
{
    // Shared, not captured by value: the pool's function would copy the records.
    auto held = std::make_shared<Json>(std::move(value));
    // Emptied inside the job rather than just released, so the worker does the freeing even if
    // this function's own pointer is the last to go.
    QThreadPool::globalInstance()->start([held] { *held = Json(); });
}

std::vector<Json> records(const Json &value)
{
    const Json *list = recordList(value);
    if (!list) {
        return {};
    }
    std::vector<Json> out;
    out.reserve(list->size());
    for (const Json &element : *list) {
        if (element.is_object()) {
            out.push_back(element);
        }
    }
    return out;
}

QByteArray segment(QStringView id)
{
    // "." and ".." would be read as steps within the path, and an empty text would leave no
    // segment at all.
    if (id.isEmpty() || id == u"." || id == u"..") {
        throw ApiFailure::invalidResponse();
    }
    for (const QChar c : id) {
        if (isControl(c.unicode())) {
            throw ApiFailure::invalidResponse();
        }
    }
    return url::percentEncode(id);
}

QString path(std::initializer_list<PathPart> parts)
{
    QString out;
    for (const PathPart &part : parts) {
        out.append(QLatin1Char('/'));
        if (const auto *literal = std::get_if<const char *>(&part)) {
            out.append(QLatin1String(*literal));
        } else {
            // An Id only views its text, so the string behind it has to live until path returns.
            out.append(QString::fromLatin1(segment(std::get<Id>(part).text)));
        }
    }
    return out;
}

} // namespace rarade::api
