/*
 * Checks the functions that turn a failure, a record or a form value into the text a user reads.
 * Failures are built by one helper and passed with a language's Strings to the general, sign-in or
 * document preview function, and the result is compared word for word. The sign-in and preview
 * functions go on to the general rules when their own do not apply, so a change to those rules
 * shows in several tests. Office overrides are state shared by the process, and the fixture clears
 * them after each of its tests. The later tests need no fixture, as they install no overrides.
 */
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade::forms {
namespace {

// These two are built before a test runs, yet overrides installed inside a test show in their
// texts. A text is therefore looked up when it is asked for, not copied when Strings is made.
const Strings kArabic { QStringLiteral("ar") };
const Strings kEnglish { QStringLiteral("en") };

// The designated initializers passed as details must follow the member order of Details, here
// messageKey, traceId, status, fields, or they do not compile. The code is read as Latin-1, so it
// has to stay plain ASCII.
ApiFailure failure(const char *code, ApiFailure::Details details = {})
{
    return ApiFailure(QString::fromLatin1(code), std::move(details));
}

// TearDown runs after a failed assertion too, so an office text installed by one test cannot
// change what the next one reads.
class FailureTextsTest : public ::testing::Test {
protected:
    void TearDown() override { Strings::clearOfficeOverrides(); }
};

// The order checked is message key, the code's own text, the status, then the general text. A rule
// that applies ends the search even when a later one would say something more precise.
TEST_F(FailureTextsTest, FirstApplicableRuleDecides)
{
    struct Case {
        const char *name;
        ApiFailure failure;
        const char *english;
    };
    // Several rows set two rules against each other. "forbidden" with status 404 must give the
    // permission text, not the one for 404. The message key "nope" is in no catalog and gives
    // "Details"; it does not fall back to the text of the code "offline".
    const Case cases[] = {
        { "message key wins over code", failure("offline", { .messageKey = QStringLiteral("saved") }),
            "Saved successfully" },
        { "unknown message key", failure("offline", { .messageKey = QStringLiteral("nope") }), "Details" },
        { "fixed code text", failure("local_write_uncertain", { .status = 500 }),
            "The connection ended before saving was confirmed. Retry from this window; the operation will "
            "not be "
            "duplicated." },
        { "code row wins over status", failure("forbidden", { .status = 404 }),
            "You do not have permission for this action." },
        { "code row", failure("fileTooLarge"), "Use PDF, DOCX, PNG or JPEG, up to 16 MiB per manual file." },
        { "status 404", failure("gone", { .status = 404 }),
            "This record is unavailable or outside your authorized access." },
        { "status 429", failure("slow_down", { .status = 429 }),
            "Too many attempts. Wait a few minutes before trying again." },
        { "status 409", failure("x", { .status = 409 }),
            "The record has changed or this action is already recorded. Refresh and review before "
            "retrying." },
        { "unknown code and status", failure("teapot", { .status = 500 }),
            "The request could not be completed." },
        { "nothing known", failure("operationUnavailable"), "The request could not be completed." },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(failureText(kEnglish, c.failure), QString::fromUtf8(c.english)) << c.name;
    }
    // Without a message key the same code "offline" reaches its own text, here in Arabic.
    EXPECT_EQ(failureText(kArabic, failure("offline")),
        QString::fromUtf8("تعذّر الاتصال بخادم المكتب. تحقق من الاتصال ثم أعد المحاولة."));
}

// An override replaces a catalog text wherever the rules arrive at it, while texts fixed by code
// keep their wording.
TEST_F(FailureTextsTest, OverridesReachCatalogTextsButNotFixedOnes)
{
    Strings::installOfficeOverrides(Json::parse(R"({"en": {"offline": "Office offline", "error": "Oops"}})"));
    EXPECT_EQ(failureText(kEnglish, failure("offline")), QStringLiteral("Office offline"));
    // "teapot" has no text of its own and carries no status, so it ends at the general text, which
    // is the catalog entry "error" and now reads "Oops".
    EXPECT_EQ(failureText(kEnglish, failure("teapot")), QStringLiteral("Oops"));
    EXPECT_EQ(failureText(kEnglish, failure("write_saved_pending")),
        QStringLiteral("An encrypted copy is saved on this device pending confirmation. It will retry when "
                       "connected."));
    EXPECT_EQ(failureText(kArabic, failure("write_saved_pending")),
        QString::fromUtf8(
            "حُفظت نسخة مشفّرة من التغيير على هذا الجهاز بانتظار تأكيد الحفظ. ستُعاد المحاولة عند الاتصال."));
}

// Status 422 selects the sign-in wording. Known fields are named in the order the failure lists
// them, unknown ones are left out, and with none left the sentence without fields is used.
TEST_F(FailureTextsTest, SignInFailureNamesTheRejectedFields)
{
    struct Case {
        const char *name;
        ApiFailure failure;
        bool arabic;
        const char *text;
    };
    // The trace rows sit on the edge of the rule: "abc-123" has seven characters and is dropped,
    // "abc-1234" has eight and is added on a line of its own. "abcd_1234" is long enough but is
    // dropped for its underscore. With status 401 the general rules give the text.
    const Case cases[] = {
        { "known and unknown field",
            failure("validation",
                { .status = 422, .fields = { QStringLiteral("password"), QStringLiteral("colour") } }),
            false, "The server rejected these sign-in fields (password field)." },
        { "order of the list",
            failure("validation",
                { .status = 422,
                    .fields
                    = { QStringLiteral("os"), QStringLiteral("tenant_id"), QStringLiteral("email") } }),
            true,
            "رفض الخادم بيانات تسجيل الدخول في الحقول التالية (نوع نظام التشغيل، رقم المكتب، اسم "
            "المستخدم)." },
        { "no known field", failure("validation", { .status = 422, .fields = { QStringLiteral("colour") } }),
            false, "The server rejected the sign-in request without identifying the field." },
        { "seven-character trace",
            failure("validation", { .traceId = QStringLiteral("abc-123"), .status = 422 }), false,
            "The server rejected the sign-in request without identifying the field." },
        { "eight-character trace",
            failure("validation", { .traceId = QStringLiteral("abc-1234"), .status = 422 }), false,
            "The server rejected the sign-in request without identifying the field.\nReference abc-1234" },
        { "arabic reference",
            failure("validation", { .traceId = QStringLiteral("TRACE0001"), .status = 422 }), true,
            "رفض الخادم بيانات طلب تسجيل الدخول دون تحديد الحقل المرفوض.\nرقم المتابعة TRACE0001" },
        { "trace with a foreign character",
            failure("validation", { .traceId = QStringLiteral("abcd_1234"), .status = 422 }), false,
            "The server rejected the sign-in request without identifying the field." },
        { "not 422 reads as failure text", failure("invalid_credentials", { .status = 401 }), false,
            "Check your sign-in details." },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(loginFailureText(c.arabic ? kArabic : kEnglish, c.failure), QString::fromUtf8(c.text))
            << c.name;
    }
}

TEST_F(FailureTextsTest, DocumentCodeWinsOverMessageKey)
{
    // Both a document code and a known message key are set, and the general rules would pick the
    // key. The trace "T-000001" has exactly eight characters, so the reference line is expected
    // too.
    const ApiFailure integrity = failure("document_integrity_failed",
        { .messageKey = QStringLiteral("offline"), .traceId = QStringLiteral("T-000001") });
    EXPECT_EQ(documentPreviewFailureText(kEnglish, integrity),
        QStringLiteral("The document failed its integrity check. Ask your office administrator to check the "
                       "stored copy.\nReference T-000001"));
    EXPECT_EQ(documentPreviewFailureText(kArabic, failure("document_cloud_unavailable")),
        QString::fromUtf8("تعذر الوصول مؤقتًا إلى النسخة المحفوظة في التخزين السحابي."));
    // "other" is no document code, so the general rules take over and the message key decides.
    EXPECT_EQ(
        documentPreviewFailureText(kEnglish, failure("other", { .messageKey = QStringLiteral("saved") })),
        QStringLiteral("Saved successfully"));
}

// A member that is present but has no usable text still ends the search, so a record with an empty
// name is untitled even though display_name is filled. Null counts as absent and lets the search
// go on.
TEST(RecordTitleTest, FirstPresentMemberDecides)
{
    struct Case {
        const char *record;
        const char *title;
    };
    // The number 42 wins over the title "Lease" and is written as text. A list or an object under
    // a title member gives the untitled text, and an id alone is never used as a title.
    const Case cases[] = {
        { R"({"name": "", "display_name": "Ali"})", "سجل بدون اسم" },
        { R"({"number": 42, "title": "Lease"})", "42" },
        { R"({"name": null, "display_name": "Ali"})", "Ali" },
        { R"({"filename": "deed.pdf", "email": "a@b.om"})", "deed.pdf" },
        { R"({"id": 7})", "سجل بدون اسم" },
        { R"({"case_number": "123/2024"})", "123/2024" },
        { R"({"name": ["X", 7], "title": "Lease"})", "سجل بدون اسم" },
        { R"({"number": {"year": 2024}})", "سجل بدون اسم" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(recordTitle(Json::parse(c.record)), QString::fromUtf8(c.title)) << c.record;
    }
}

// The two forms differ when a value has no text form: a field starts empty, a list or card shows a
// dash. An empty text does have a text form, so it stays empty in both.
TEST(TextFormTest, OnlyTextsNumbersAndBooleansHaveATextForm)
{
    struct Case {
        const char *name;
        const char *record; // the value under "v", or none
        const char *text; // what a form field starts from
        const char *shown; // what a list or a card shows
    };
    const Case cases[] = {
        { "text", R"({"v": "12/2024"})", "12/2024", "12/2024" },
        { "empty text", R"({"v": ""})", "", "" },
        { "integer", R"({"v": 7})", "7", "7" },
        { "real", R"({"v": 2.5})", "2.5", "2.5" },
        { "boolean", R"({"v": true})", "true", "true" },
        { "null", R"({"v": null})", "", "—" },
        { "absent", R"({})", "", "—" },
        { "object", R"({"v": {"name": "Salim"}})", "", "—" },
        { "list", R"({"v": ["X", 7]})", "", "—" },
        { "empty list", R"({"v": []})", "", "—" },
    };
    for (const Case &c : cases) {
        const Json record = Json::parse(c.record);
        // For the record {} there is no "v" to point at, so both functions also have to accept a
        // null pointer.
        const Json *value = json::find(record, "v");
        EXPECT_EQ(textForm(value), QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(shownForm(value), QString::fromUtf8(c.shown)) << c.name;
    }
}

// A form label may be a catalog key or text that is already readable. "cases" is a key and becomes
// "Cases"; "Hearing date" is not one and comes back unchanged, as does an Arabic label in an
// English form.
TEST(FormDisplayLabelTest, KeysAreTranslatedLabelsPassThrough)
{
    const Strings english(QStringLiteral("en"));
    EXPECT_EQ(formDisplayLabel(english, QStringLiteral("cases")), QStringLiteral("Cases"));
    EXPECT_EQ(formDisplayLabel(english, QString::fromUtf8("تاريخ الجلسة القادمة")),
        QString::fromUtf8("تاريخ الجلسة القادمة"));
    EXPECT_EQ(formDisplayLabel(english, QStringLiteral("Hearing date")), QStringLiteral("Hearing date"));
}

} // namespace
} // namespace rarade::forms
