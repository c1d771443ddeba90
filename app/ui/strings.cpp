/*
 * Looks up interface texts by key, first among the office's overrides and then in the built-in
 * table of the chosen language. The built-in entries become hash maps on first use and stay for
 * the life of the process. Overrides are filtered out of decoded JSON and held in one shared
 * pointer that all Strings values read, so installing a new set changes the next lookup of
 * existing values too.
 */
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <QHash>

#include <memory>
#include <string>

namespace rarade {

namespace {

// Compared with QString::size(), so a text of 72 units is kept and one of 73 is dropped, not cut.
constexpr qsizetype kMaxOverrideLength = 72;

using TextMap = QHash<QString, QString>;

QString rawText(const char16_t *text)
{
    // The tables are static, so the strings point at them without copying.
    return QString::fromRawData(
        reinterpret_cast<const QChar *>(text), qsizetype(std::char_traits<char16_t>::length(text)));
}

TextMap buildTable(std::span<const StringEntry> entries)
{
    TextMap map;
    map.reserve(qsizetype(entries.size()));
    for (const auto &entry : entries) {
        // A key that occurs twice keeps its last text.
        map.insert(rawText(entry.key), rawText(entry.text));
    }
    return map;
}

const TextMap &arabicTable()
{
    static const TextMap table = buildTable(detail::arabicStrings());
    return table;
}

const TextMap &englishTable()
{
    static const TextMap table = buildTable(detail::englishStrings());
    return table;
}

struct OfficeOverrides {
    TextMap ar;
    TextMap en;
};

// Replaced as a whole, never edited in place: a lookup sees the whole old set or the whole new one.
std::shared_ptr<const OfficeOverrides> &officeOverrides()
{
    static std::shared_ptr<const OfficeOverrides> overrides = std::make_shared<const OfficeOverrides>();
    return overrides;
}

// A language that is absent or not an object gives an empty map, and a bad member is skipped
// without losing the others.
TextMap readLanguage(const Json &value, std::string_view language)
{
    TextMap map;
    const Json *members = json::find(value, language);
    if (members == nullptr || !members->is_object()) {
        return map;
    }
    for (auto it = members->begin(); it != members->end(); ++it) {
        if (!it.value().is_string()) {
            continue;
        }
        const QString text = json::fromStd(it.value().get<std::string>());
        if (!text.isEmpty() && text.size() <= kMaxOverrideLength) {
            map.insert(json::fromStd(it.key()), text);
        }
    }
    return map;
}

} // namespace

Strings::Strings(const QLocale &locale)
    : arabic_(locale.language() == QLocale::Arabic)
{
}

Strings::Strings(const QString &languageCode)
    : Strings(QLocale(languageCode))
{
}

Strings Strings::forLanguage(bool arabic)
{
    return Strings(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
}

QString Strings::call(const QString &key) const
{
    // A copy of the pointer, not a reference: it keeps this set alive while the iterator points
    // into it.
    const auto overrides = officeOverrides();
    const TextMap &office = arabic_ ? overrides->ar : overrides->en;
    if (auto it = office.constFind(key); it != office.cend()) {
        return *it;
    }
    return builtIn(key);
}

QString Strings::builtIn(const QString &key) const
{
    const TextMap &table = arabic_ ? arabicTable() : englishTable();
    if (auto it = table.constFind(key); it != table.cend()) {
        return *it;
    }
    return arabic_ ? QString::fromUtf8("تفاصيل") : QStringLiteral("Details");
}

bool Strings::holdsKey(const QString &key)
{
    return arabicTable().contains(key) || englishTable().contains(key);
}

void Strings::installOfficeOverrides(const Json &value)
{
    if (!value.is_object()) {
        return;
    }
    // Starts from an empty set, so an object with only "ar" also removes the earlier English
    // overrides.
    auto next = std::make_shared<OfficeOverrides>();
    next->ar = readLanguage(value, "ar");
    next->en = readLanguage(value, "en");
    officeOverrides() = std::move(next);
}

void Strings::clearOfficeOverrides()
{
    officeOverrides() = std::make_shared<const OfficeOverrides>();
}

} // namespace rarade
