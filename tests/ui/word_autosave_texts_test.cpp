/*
 * Checks that each listed autosave state gives its exact text in English and Arabic, and that an
 * unknown state gives no text at all. wordAutoSaveStateText receives the Strings object that sets
 * the language, the state name and a version number.
 */
#include "app/ui/word_autosave_texts.h"

#include <gtest/gtest.h>

namespace rarade {
namespace {

TEST(WordAutoSaveTextsTest, StatesShowTheirTexts)
{
    struct Case {
        const char *state;
        const char *english;
        const char *arabic;
    };
    // All calls below pass version 12, but just the "saved" text shows it, so the other rows also
    // prove that the number does not leak into their texts.
    const Case cases[] {
        { "saved", "Automatic saving enabled — version 12", "الحفظ التلقائي مفعّل — الإصدار 12" },
        { "checking", "Checking the last local save…", "جارٍ التحقق من آخر حفظ محلي…" },
        { "local", "Local edits; waiting for Word to finish saving.",
            "تعديلات محلية؛ في انتظار اكتمال حفظ Word." },
        { "saving", "Saving a new case version…", "جارٍ حفظ إصدار جديد في القضية…" },
        { "offline", "Saved locally; will sync automatically when connected.",
            "التعديل محفوظ محليًا؛ سيُرفع تلقائيًا عند عودة الاتصال." },
        { "conflict", "A newer server version exists. Your local edits are retained without overwriting it.",
            "توجد نسخة أحدث على الخادم. احتفظنا بتعديلك المحلي ولم نستبدلها." },
        { "blocked", "Saving paused: check sign-in and document access. Local edits are retained.",
            "توقف الحفظ: تحقق من الدخول وصلاحية المستند. تعديلك المحلي محفوظ." },
        { "too_large",
            "Edited file exceeds 20 MB. The previous version is retained; reduce its size and save again.",
            "الملف المعدّل يتجاوز 20 MB. النسخة السابقة محفوظة؛ قلّل الحجم ثم احفظ مجددًا." },
        { "invalid",
            "The edited Word file could not be validated. Save it again; the previous version is retained.",
            "تعذر التحقق من ملف Word المعدّل. أعد الحفظ في Word؛ النسخة السابقة محفوظة." },
        { "server_rejected",
            "The server could not accept the save. Check storage capacity or policy; both copies are "
            "retained "
            "until it succeeds.",
            "تعذر قبول الحفظ على الخادم. تحقق من السعة وسياسة التخزين؛ النسختان محفوظتان حتى نجاح الحفظ." },
    };
    const Strings english(QStringLiteral("en"));
    const Strings arabic(QStringLiteral("ar"));
    for (const Case &c : cases) {
        // The state names are plain ASCII, so Latin-1 is enough for them. The expected texts hold
        // dashes, ellipses and Arabic letters and have to be decoded as UTF-8.
        const QString state = QLatin1String(c.state);
        EXPECT_EQ(wordAutoSaveStateText(english, state, 12), QString::fromUtf8(c.english)) << c.state;
        EXPECT_EQ(wordAutoSaveStateText(arabic, state, 12), QString::fromUtf8(c.arabic)) << c.state;
    }
}

TEST(WordAutoSaveTextsTest, AStateWithoutTextShowsNothing)
{
    // An unknown state has an empty key. Looking up a missing key in Strings gives a general
    // fallback word, so the empty text below means that an unknown state must be stopped before
    // such a lookup.
    EXPECT_TRUE(wordAutoSaveStateKey(QStringLiteral("unknown")).isEmpty());
    EXPECT_TRUE(wordAutoSaveStateText(Strings(QStringLiteral("en")), QStringLiteral("unknown"), 3).isEmpty());
}

} // namespace
} // namespace rarade
