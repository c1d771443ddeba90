/*
 * Checks the two built-in text tables and the lookups that Strings makes over them. The tables are
 * first compared position by position, for equal keys and for texts in the right script, and are
 * then read through Strings objects made for several locales. Office overrides live in static
 * state behind Strings, so one install shows through the file-wide kArabic and kEnglish as well as
 * through an object built inside a test. The fixture therefore clears them after each test, which
 * keeps the tests independent of their order.
 */
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace rarade {
namespace {

// Without a length argument fromUtf16 reads up to the terminating zero, so an entry passed here
// must end with one.
QString text(const char16_t *raw)
{
    return QString::fromUtf16(raw);
}

// These objects exist before any override is installed, yet the tests expect later installs to
// show through them. A lookup therefore has to read the overrides when it is called, not when the
// object is built.
const Strings kArabic { QStringLiteral("ar") };
const Strings kEnglish { QStringLiteral("en") };

class StringsTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves the test body early, so a failed test does not pass its
    // overrides on to the next one.
    void TearDown() override { Strings::clearOfficeOverrides(); }
};

TEST_F(StringsTest, BothTablesHoldTheSameKeysInTheSameOrder)
{
    const auto arabic = detail::arabicStrings();
    const auto english = detail::englishStrings();
    // The first 951 keys are the listed set; keys added later follow it.
    ASSERT_GE(arabic.size(), 951u);
    // Fatal, because the loop indexes the English table by the size of the Arabic one.
    ASSERT_EQ(english.size(), arabic.size());
    QSet<QString> seen;
    for (size_t i = 0; i < arabic.size(); ++i) {
        // Also fatal: after one missing or extra key the positions that follow would be shifted as
        // well. Once the keys are equal, looking for duplicates in the Arabic table covers both.
        ASSERT_EQ(text(arabic[i].key), text(english[i].key)) << "position " << i;
        EXPECT_FALSE(seen.contains(text(arabic[i].key))) << text(arabic[i].key).toStdString();
        seen.insert(text(arabic[i].key));
    }
    // The loop would still pass if the same key were inserted into both tables. These fixed
    // positions catch that: a key added inside the listed set moves the one expected at index 950.
    EXPECT_EQ(text(arabic.front().key), QStringLiteral("userDeviceTotalLimitReached"));
    EXPECT_EQ(text(arabic[33].key), QStringLiteral("operationPreparationExpires"));
    EXPECT_EQ(text(arabic[950].key), QStringLiteral("freshAuthenticatorCode"));
}

TEST_F(StringsTest, EveryTextIsWrittenInItsOwnLanguage)
{
    // The doubled backslash hands \x{...} to the regular expression engine, which reads it as a
    // code point. The range covers the basic Arabic letters, without digits or punctuation.
    static const QRegularExpression arabicLetter(QStringLiteral("[\\x{0621}-\\x{064A}]"));
    // Covers both the Arabic-Indic digits and their extended Persian and Urdu forms; numbers in
    // the Arabic texts have to use 0 to 9.
    static const QRegularExpression easternDigit(QStringLiteral("[\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}]"));
    const auto arabic = detail::arabicStrings();
    const auto english = detail::englishStrings();
    for (size_t i = 0; i < arabic.size(); ++i) {
        const QString key = text(arabic[i].key);
        const QString ar = text(arabic[i].text);
        const QString en = text(english[i].text);
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(ar.trimmed().isEmpty());
        EXPECT_FALSE(en.trimmed().isEmpty());
        EXPECT_FALSE(arabicLetter.match(en).hasMatch());
        EXPECT_FALSE(easternDigit.match(ar).hasMatch());
        // One opening brace in either language counts as a placeholder. A text other than
        // diagnosticConsent that gains one fails here until it gets its own branch.
        const bool placeholder = ar.contains(QLatin1Char('{')) || en.contains(QLatin1Char('{'));
        if (key == QLatin1String("diagnosticConsent")) {
            EXPECT_TRUE(ar.contains(QLatin1String("{days}")));
            EXPECT_TRUE(en.contains(QLatin1String("{days}")));
        } else {
            EXPECT_FALSE(placeholder);
        }
        // This text is the same in both languages and has no Arabic letter, so it is exempt from
        // the two rules in the else branch.
        if (key == QLatin1String("app")) {
            EXPECT_EQ(ar, QStringLiteral("ZIRORE VAVOZ"));
            EXPECT_EQ(en, QStringLiteral("ZIRORE VAVOZ"));
        } else {
            EXPECT_TRUE(arabicLetter.match(ar).hasMatch());
            EXPECT_NE(ar, en);
        }
    }
}

TEST_F(StringsTest, LooksUpTheLanguageOfTheLocale)
{
    struct Case {
        QLocale locale;
        bool arabic;
    };
    // The territory makes no difference to Arabic, and French, which has no table of its own,
    // reads the English one. QLocale("fr") checks the same for a locale made from a bare language
    // code.
    const Case cases[] = {
        { QLocale(QLocale::Arabic, QLocale::Oman), true },
        { QLocale(QLocale::Arabic, QLocale::Egypt), true },
        { QLocale(QLocale::English, QLocale::UnitedKingdom), false },
        { QLocale(QLocale::French, QLocale::France), false },
        { QLocale(QStringLiteral("fr")), false },
    };
    for (const auto &c : cases) {
        const Strings strings(c.locale);
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(strings.isArabic(), c.arabic);
        EXPECT_EQ(strings.call(QStringLiteral("save")),
            c.arabic ? QString::fromUtf8("حفظ") : QStringLiteral("Save"));
    }
}

TEST_F(StringsTest, MissingKeyGivesDetailsNeverTheKey)
{
    EXPECT_EQ(kEnglish(QStringLiteral("noSuchKey")), QStringLiteral("Details"));
    // The fallback word differs from the text of the real key "details", which carries the
    // article, so the fallback is not simply a lookup of that key.
    EXPECT_EQ(kArabic(QStringLiteral("noSuchKey")), QString::fromUtf8("تفاصيل"));
    EXPECT_EQ(kArabic(QStringLiteral("details")), QString::fromUtf8("التفاصيل"));
}

TEST_F(StringsTest, OverridesTakePrecedencePerLanguage)
{
    // "cases" is overridden in English alone, so the Arabic lookup has to keep its built-in text.
    // "officeOnly" is in neither table, which shows that an override can also add a key.
    Strings::installOfficeOverrides(Json::parse(R"({"ar": {"officeOnly": "مصطلح المكتب"},
                                                    "en": {"cases": "Matters", "officeOnly": "Office term"}})"));
    EXPECT_EQ(kEnglish(QStringLiteral("cases")), QStringLiteral("Matters"));
    EXPECT_EQ(kArabic(QStringLiteral("cases")), QString::fromUtf8("القضايا"));
    EXPECT_EQ(kEnglish(QStringLiteral("officeOnly")), QStringLiteral("Office term"));
    EXPECT_EQ(kArabic(QStringLiteral("officeOnly")), QString::fromUtf8("مصطلح المكتب"));
    // French falls back to English for the overrides too, not just for the table.
    EXPECT_EQ(Strings(QStringLiteral("fr"))(QStringLiteral("cases")), QStringLiteral("Matters"));

    Strings::clearOfficeOverrides();
    EXPECT_EQ(kEnglish(QStringLiteral("cases")), QStringLiteral("Cases"));
    // The key existed through the overrides alone, so after clearing it is unknown again and gives
    // the fallback.
    EXPECT_EQ(kEnglish(QStringLiteral("officeOnly")), QStringLiteral("Details"));
}

TEST_F(StringsTest, InstallKeepsOnlyShortNonEmptyTexts)
{
    // The longest text that is kept has 72 units; k73 adds one more and is dropped.
    const std::string len72(72, 'a');
    Json overrides = Json::object();
    overrides["ar"] = Json::object();
    overrides["ar"]["k72"] = len72;
    overrides["ar"]["k73"] = len72 + "b";
    overrides["ar"]["emptyText"] = "";
    overrides["ar"]["numberValue"] = 5;
    overrides["ar"]["nested"] = Json::object();
    // Emptiness is judged without trimming, so three spaces count as a text and are kept.
    overrides["ar"]["blank"] = "   ";
    overrides["ar"]["save"] = std::string(72, 'x');
    Strings::installOfficeOverrides(overrides);

    EXPECT_EQ(kArabic(QStringLiteral("k72")), QString::fromStdString(len72));
    EXPECT_EQ(kArabic(QStringLiteral("blank")), QStringLiteral("   "));
    // None of these keys is in the built-in tables, so the fallback word shows that the entry was
    // dropped and not stored in some converted form.
    for (const char *dropped : { "k73", "emptyText", "numberValue", "nested" }) {
        EXPECT_EQ(kArabic(QString::fromLatin1(dropped)), QString::fromUtf8("تفاصيل")) << dropped;
    }
    // 72 UTF-16 units of Arabic letters count as 72, not as their UTF-8 bytes.
    std::string arabic72;
    // This letter takes two bytes in UTF-8, so the string has 144 bytes but 72 UTF-16 units. A
    // limit counted in bytes would drop it, and the lookup would give the three-letter built-in
    // text instead.
    for (int i = 0; i < 72; ++i) {
        arabic72 += "ح";
    }
    overrides["ar"]["save"] = arabic72;
    Strings::installOfficeOverrides(overrides);
    EXPECT_EQ(kArabic(QStringLiteral("save")).size(), 72);
}

TEST_F(StringsTest, InstallReplacesBothLanguagesOrNothing)
{
    Strings::installOfficeOverrides(Json::parse(R"({"ar": {"save": "احفظ"}, "en": {"save": "Store"}})"));

    // Not an object: nothing changes.
    for (const char *notObject : { R"(null)", R"([])", R"("text")", R"(5)" }) {
        // Both languages are checked after each value, because a partial reset could clear one and
        // leave the other.
        Strings::installOfficeOverrides(Json::parse(notObject));
        EXPECT_EQ(kArabic(QStringLiteral("save")), QString::fromUtf8("احفظ")) << notObject;
        EXPECT_EQ(kEnglish(QStringLiteral("save")), QStringLiteral("Store")) << notObject;
    }

    // Without "ar" the Arabic overrides go, the English ones are installed.
    Strings::installOfficeOverrides(Json::parse(R"({"en": {"cancel": "Drop"}})"));
    // An install replaces the earlier set and does not merge with it: "save" returns to its
    // built-in text in Arabic, which is absent here, and in English, where just "cancel" is given.
    EXPECT_EQ(kArabic(QStringLiteral("save")), QString::fromUtf8("حفظ"));
    EXPECT_EQ(kEnglish(QStringLiteral("save")), QStringLiteral("Save"));
    EXPECT_EQ(kEnglish(QStringLiteral("cancel")), QStringLiteral("Drop"));

    // A language that is not an object empties that language.
    Strings::installOfficeOverrides(Json::parse(R"({"ar": ["x"], "en": {"cancel": "Drop"}})"));
    EXPECT_EQ(kEnglish(QStringLiteral("cancel")), QStringLiteral("Drop"));
    EXPECT_EQ(kArabic(QStringLiteral("cancel")), QString::fromUtf8("إلغاء"));
}

TEST_F(StringsTest, BuiltInTextsIgnoreTheOverrides)
{
    Strings::installOfficeOverrides(
        Json::parse(R"({"ar": {"save": "احفظ"}, "en": {"save": "Keep", "nowhere": "Somewhere"}})"));
    EXPECT_EQ(kEnglish(QStringLiteral("save")), QStringLiteral("Keep"));
    // builtIn skips the overrides while the ordinary lookup above shows them, so both texts can be
    // had from one object at the same time.
    EXPECT_EQ(kEnglish.builtIn(QStringLiteral("save")), QStringLiteral("Save"));
    EXPECT_EQ(kArabic.builtIn(QStringLiteral("save")), QString::fromUtf8("حفظ"));
    // "nowhere" exists only as an override, so builtIn treats it as a missing key.
    EXPECT_EQ(kEnglish.builtIn(QStringLiteral("nowhere")), QStringLiteral("Details"));
    EXPECT_EQ(kArabic.builtIn(QStringLiteral("nowhere")), QString::fromUtf8("تفاصيل"));
}

TEST_F(StringsTest, KnowsItsKeys)
{
    EXPECT_TRUE(Strings::holdsKey(QStringLiteral("cases")));
    EXPECT_TRUE(Strings::holdsKey(QStringLiteral("diagnosticConsent")));
    // Keys are case-sensitive, and a null string is simply not a key.
    EXPECT_FALSE(Strings::holdsKey(QStringLiteral("Cases")));
    EXPECT_FALSE(Strings::holdsKey(QString()));
}

} // namespace
} // namespace rarade
