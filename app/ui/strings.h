#pragma once

#include "app/core/json.h"

#include <QLocale>
#include <QString>

#include <span>

// The text catalog: turns a catalog key into the text of one language, Arabic or English. The
// office's own labels (office terminology) are one process-wide set of overrides that take
// precedence over the built-in tables. A Strings value is cheap to make and copy.
namespace rarade {

struct StringEntry {
    const char16_t *key;
    const char16_t *text;
};

namespace detail {
// The built-in tables, both with the same keys in the same order.
std::span<const StringEntry> arabicStrings();
std::span<const StringEntry> englishStrings();
} // namespace detail

class Strings {
public:
    // Arabic when the locale's language is Arabic; English for every other language.
    explicit Strings(const QLocale &locale);
    // A language code such as "ar" or "en".
    explicit Strings(const QString &languageCode);
    // Arabic when `arabic`, else English: for code that only knows the reader's language.
    static Strings forLanguage(bool arabic);
    virtual ~Strings() = default;
    Strings(const Strings &) = default;
    Strings &operator=(const Strings &) = default;

    bool isArabic() const { return arabic_; }
    // Right to left for Arabic, left to right for English.
    Qt::LayoutDirection direction() const { return arabic_ ? Qt::RightToLeft : Qt::LeftToRight; }
    // "ar" or "en".
    QString languageCode() const { return arabic_ ? QStringLiteral("ar") : QStringLiteral("en"); }

    // The office override of this language, else the built-in text of this language, else
    // "تفاصيل" / "Details". Never the other language's text. A specialised catalog may replace it.
    virtual QString call(const QString &key) const;
    QString operator()(const QString &key) const { return call(key); }
    // The built-in text of this language, else "تفاصيل" / "Details"; office overrides never apply.
    // For the few texts an office must not be able to rename.
    QString builtIn(const QString &key) const;

    // True when either built-in table holds the key.
    static bool holdsKey(const QString &key);

    // Replaces the overrides with what a decoded "overrides" member holds: per language ("ar",
    // "en") the members whose value is a non-empty text of at most 72 UTF-16 units. A value that is
    // not an object leaves the overrides as they are.
    static void installOfficeOverrides(const Json &value);
    // Both languages empty again, as when the process starts.
    static void clearOfficeOverrides();

private:
    bool arabic_;
};

} // namespace rarade
