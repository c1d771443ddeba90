// The usage agreement's editor against the platform server: an edit that hides the preview until it
// is saved, the save and publish bodies, refusals that keep what was typed, and an answer short of
// an operator text that changes nothing.
#include "app/platform/owner/agreement_editor.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/json_reply.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;

// The page loads from the first path with GET, saves with PUT to the draft path and publishes with
// POST to the last one.
constexpr char agreementPath[] = "/api/v1/platform/usage-agreement";
constexpr char draftPath[] = "/api/v1/platform/usage-agreement/draft";
constexpr char publishPath[] = "/api/v1/platform/usage-agreement/publish";
// A widget that took this for rich text would show a bold x and an image. The Arabic test expects
// the characters back one for one.
constexpr char markup[] = "<b>x</b><img src=qrc:/assets/brand/zirore_vavoz_logo.png>";

// Builds the record the server answers with. The revision also goes into both agreement texts and
// the digest, so a test can tell which answer is on view: agreement(5) brings "Agreement text 5"
// and "digest-5".
Json agreement(int revision, const std::string &name = "Rarade Technologies LLC")
{
    Json record = Json::object();
    record["revision"] = revision;
    record["operator"] = Json { { "operator_zeziv_name", name }, { "commercial_registration", "1234567" },
        { "registration_country", "Oman" }, { "registered_address", "Muscat, Al Khuwair" },
        { "official_email", "legal@rarade.om" } };
    record["preview"] = Json { { "text_ar", "نص الاتفاقية رقم " + std::to_string(revision) },
        { "text_en", "Agreement text " + std::to_string(revision) }, { "privacy_text", "Privacy text" },
        { "sha256", "digest-" + std::to_string(revision) } };
    // Null stands for a draft that was not published yet, which the page shows as "Awaiting
    // publication". Tests that need a published one put an object with a version here.
    record["published"] = nullptr;
    // An empty list, not an absent one: the page allows publishing only when it knows that nothing
    // is missing.
    record["missing_fields"] = Json::array();
    return record;
}

// Serves revision 4 to a page that opens, unless a test routes the GET anew before that. The
// helpers drive the page through its widgets and read back what it shows and what it sent.
class AgreementEditorPage : public test::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        server_->route("GET", agreementPath, test::jsonReply(agreement(4)));
    }
    AgreementEditor &openLoaded()
    {
        // The wait expects exactly one GET, so this helper suits the first page a test opens. The
        // count is tested before idle, so a page that has not asked yet does not pass for a loaded
        // one.
        AgreementEditor &page = open<AgreementEditor>();
        EXPECT_TRUE(processUntil([&] { return requestsTo(agreementPath, "GET").size() == 1 && idle(page); }));
        test::settleWidgets();
        return page;
    }
    static bool idle(AgreementEditor &page)
    {
        // Not a plain query: it processes events until the controller stops loading, and gives
        // false if that does not come about.
        return processUntil([&] { return !page.controller().loading(); });
    }
    static void type(AgreementEditor &page, size_t field, const QString &text)
    {
        // Selecting first makes the keys replace the old text instead of adding to it. An empty
        // text sends no keys and so leaves the field as it was.
        page.input(field)->selectAll();
        QTest::keyClicks(page.input(field), text);
    }
    static void press(AgreementEditor &page, QPushButton *button)
    {
        // A click on a disabled button does nothing, so the state is checked first and a failure
        // names the button. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        // The click starts a request, so the helper returns only after its answer has been
        // handled.
        ASSERT_TRUE(idle(page));
        test::settleWidgets();
    }
    static QString message(const AgreementEditor &page)
    {
        const QLabel *label = test::labelNamed(&page, "agreement-message");
        // A missing label and a hidden one both give an empty string, so comparing with QString()
        // means that no message is on view.
        return label && label->isVisibleTo(&page) ? label->text() : QString();
    }
    // True only when the preview, the tick box and the publish button are visible together. False
    // does not say which one is hidden, so a test of hiding looks at each.
    static bool previewShown(const AgreementEditor &page)
    {
        return page.preview()->isVisibleTo(&page) && page.confirmBox()->isVisibleTo(&page)
            && page.publishButton()->isVisibleTo(&page);
    }
    // Field order as the tests use it: 0 is the name, 1 the commercial registration, 2 the
    // country, 3 the address and 4 the official e-mail.
    static QStringList inputs(const AgreementEditor &page)
    {
        QStringList texts;
        for (size_t i = 0; i < agreement_editor::fieldCount; ++i) {
            texts << page.input(i)->text();
        }
        return texts;
    }
    Json lastBody(const char *path, const char *method) const
    {
        // At least one request with this path and method must have arrived, because back() needs a
        // non-empty list.
        return Json::parse(requestsTo(path, method).back().body.toStdString());
    }
};

// Follows one draft from load through edit to save. The preview belongs to saved text, so it
// leaves the page with the first edit and returns with the server's answer to the save.
TEST_F(AgreementEditorPage, AnEditHidesThePreviewUntilTheSavedDraftBringsANewOne)
{
    AgreementEditor &page = openLoaded();
    EXPECT_EQ(page.windowTitle(), u"Usage agreement");
    EXPECT_EQ(test::labelNamed(&page, "agreement-status")->text(), u"Awaiting publication");
    EXPECT_EQ(page.input(0)->text(), u"Rarade Technologies LLC");
    // The preview joins the agreement in the page's language and the privacy text with an empty
    // line between them.
    EXPECT_EQ(page.preview()->toPlainText(), u"Agreement text 4\n\nPrivacy text");
    EXPECT_TRUE(page.preview()->isReadOnly());
    EXPECT_TRUE(previewShown(page));
    // Nothing was edited yet, so there is nothing to save.
    EXPECT_FALSE(page.saveButton()->isEnabled());
    EXPECT_FALSE(page.publishButton()->isEnabled()) << "not yet ticked";

    // The spaces around both texts are typed on purpose: the body below must carry them trimmed.
    type(page, 0, QStringLiteral("  Rarade Tech  "));
    type(page, 4, QStringLiteral("office@rarade.om "));
    test::settleWidgets();
    // Checked one by one, since previewShown would already be false with a single one of them
    // hidden.
    EXPECT_FALSE(page.preview()->isVisibleTo(&page));
    EXPECT_FALSE(page.confirmBox()->isVisibleTo(&page));
    EXPECT_FALSE(page.publishButton()->isVisibleTo(&page));
    EXPECT_TRUE(page.saveButton()->isEnabled());

    Json saved = agreement(5, "Rarade Tech");
    server_->route("PUT", draftPath, test::jsonReply(saved));
    press(page, page.saveButton());
    const Json body = lastBody(draftPath, "PUT");
    // The names are compared as a list, so their order counts as well. The expected order is not
    // alphabetical, which needs a Json type that keeps members as they were inserted.
    std::vector<std::string> keys;
    for (const auto &item : body.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys,
        (std::vector<std::string> { "expected_revision", "operator_zeziv_name", "commercial_registration",
            "registration_country", "registered_address", "official_email" }));
    // The revision named is the one the edit started from, 4, not the 5 that the answer brings.
    EXPECT_EQ(body["expected_revision"], 4);
    EXPECT_EQ(body["operator_zeziv_name"], "Rarade Tech");
    EXPECT_EQ(body["official_email"], "office@rarade.om");
    // This field was not touched, yet it is sent: a save carries the five operator texts and not
    // just the changed ones.
    EXPECT_EQ(body["registration_country"], "Oman");
    EXPECT_FALSE(requestsTo(draftPath, "PUT").back().header("Idempotency-Key").has_value());
    EXPECT_TRUE(previewShown(page));
    EXPECT_FALSE(page.confirmBox()->isChecked());
    EXPECT_EQ(page.preview()->toPlainText(), u"Agreement text 5\n\nPrivacy text");
    EXPECT_EQ(page.input(4)->text(), u"legal@rarade.om") << "the inputs are the answer's";
    EXPECT_FALSE(page.saveButton()->isEnabled());
}

// Publishing needs two things at once: the owner's tick and a list of missing fields that is there
// and empty.
TEST_F(AgreementEditorPage, PublishingWaitsForTheTickAndNothingMissing)
{
    const struct {
        const char *what;
        // The last case holds a null instead of a list. It counts as not ready, just like a list
        // with an entry, so an answer without the list cannot open the way to publishing.
        Json missing;
        bool enabled;
    } cases[] = {
        { "nothing missing", Json::array(), true },
        { "an address missing", Json::array({ "registered_address" }), false },
        { "no list", Json(), false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        closePage();
        Json record = agreement(4);
        record["missing_fields"] = c.missing;
        // The route has to be set before the page opens, because opening sends the GET.
        server_->route("GET", agreementPath, test::jsonReply(record));
        AgreementEditor &page = open<AgreementEditor>();
        ASSERT_TRUE(processUntil([&] { return page.controller().record().has_value(); }));
        test::settleWidgets();
        EXPECT_FALSE(page.publishButton()->isEnabled());
        page.confirmBox()->click();
        // The box itself can be ticked in each case; only the button depends on the missing
        // fields.
        EXPECT_EQ(page.publishButton()->isEnabled(), c.enabled);
        // Taking the tick away must disable the button again, whatever the record says.
        page.confirmBox()->click();
        EXPECT_FALSE(page.publishButton()->isEnabled());
    }
}

// The publish body ties the confirmation to what was on view: the revision and digest of the
// loaded record, here 4 and "digest-4", and the tick as "confirmed".
TEST_F(AgreementEditorPage, APublishNamesThePreviewedRevisionAndDigest)
{
    AgreementEditor &page = openLoaded();
    // The answer keeps revision 4 and the same preview, so the cleared tick at the end follows
    // from the publish alone and not from a new text.
    Json published = agreement(4);
    published["published"] = Json { { "version", "2026.1" } };
    server_->route("POST", publishPath, test::jsonReply(published));
    page.confirmBox()->click();
    press(page, page.publishButton());
    EXPECT_EQ(lastBody(publishPath, "POST"),
        Json::parse(R"({"expected_revision": 4, "preview_sha256": "digest-4", "confirmed": true})"));
    EXPECT_FALSE(requestsTo(publishPath, "POST").back().header("Idempotency-Key").has_value());
    EXPECT_EQ(test::labelNamed(&page, "agreement-status")->text(), u"Published version 2026.1");
    EXPECT_FALSE(page.confirmBox()->isChecked()) << "a confirmation never outlives its preview";
}

// After a refusal the owner can simply press again: typed text, tick and enabled button stay, and
// the message tells why. Both actions are tried with a conflict and with another failure.
TEST_F(AgreementEditorPage, ARefusalKeepsTheInputsAndFlags)
{
    const struct {
        const char *what;
        bool publish;
        int status;
        // Only status 409 has a text of its own. 403 and 500 share the general one.
        QString text;
    } cases[] = {
        { "a save in conflict", false, 409, u"Draft changed. Refresh before publishing."_qs },
        { "a refused save", false, 403, u"Check the operator details and sign in again if needed."_qs },
        { "a publish in conflict", true, 409, u"Draft changed. Refresh before publishing."_qs },
        { "a publish the server cannot take", true, 500,
            u"Check the operator details and sign in again if needed."_qs },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        closePage();
        // Just the call under test is refused. The GET keeps the route from SetUp, so each page
        // still loads revision 4.
        server_->route(c.publish ? "POST" : "PUT", c.publish ? publishPath : draftPath,
            test::jsonReply(R"({"error": "refused"})", c.status));
        AgreementEditor &page = open<AgreementEditor>();
        ASSERT_TRUE(processUntil([&] { return page.controller().record().has_value(); }));
        test::settleWidgets();
        if (c.publish) {
            page.confirmBox()->click();
            press(page, page.publishButton());
            // A successful publish clears this tick; a refused one must not.
            EXPECT_TRUE(page.confirmBox()->isChecked());
            EXPECT_TRUE(page.publishButton()->isEnabled());
        } else {
            type(page, 1, QStringLiteral("7654321"));
            press(page, page.saveButton());
            EXPECT_EQ(page.input(1)->text(), u"7654321");
            EXPECT_TRUE(page.controller().edited());
            EXPECT_TRUE(page.saveButton()->isEnabled());
            EXPECT_FALSE(page.preview()->isVisibleTo(&page));
        }
        EXPECT_EQ(message(page), c.text);
        // The record stays at the loaded revision, so a second try names the same one as the
        // first.
        EXPECT_EQ(page.controller().record()->revision, 4);
    }
}

// An answer is taken whole or not at all. One missing or mistyped operator text leaves the record,
// the inputs and the edited state as they were.
TEST_F(AgreementEditorPage, AnAnswerShortOfAnOperatorTextChangesNothing)
{
    AgreementEditor &page = openLoaded();
    // Both the revision and the name differ from the loaded record, so taking over even a part of
    // this answer would show in the checks.
    Json partial = agreement(5, "Other Operator");
    partial["operator"].erase("official_email");
    server_->route("PUT", draftPath, test::jsonReply(partial));
    type(page, 0, QStringLiteral("Typed name"));
    press(page, page.saveButton());
    EXPECT_EQ(inputs(page),
        (QStringList {
            u"Typed name"_qs, u"1234567"_qs, u"Oman"_qs, u"Muscat, Al Khuwair"_qs, u"legal@rarade.om"_qs }))
        << "no input took the answer's values";
    EXPECT_EQ(page.controller().record()->revision, 4);
    EXPECT_TRUE(page.controller().edited());
    // Unlike a refusal, such an answer brings no message; the page just stops loading.
    EXPECT_EQ(message(page), QString());
    EXPECT_FALSE(page.controller().loading());

    // The next save still names the record the inputs were edited from.
    server_->route("PUT", draftPath, test::jsonReply(agreement(6, "Typed name")));
    press(page, page.saveButton());
    EXPECT_EQ(lastBody(draftPath, "PUT")["expected_revision"], 4);
    EXPECT_EQ(lastBody(draftPath, "PUT")["operator_zeziv_name"], "Typed name");

    // A number in place of a text is treated like a missing one. The answer still says revision 5,
    // so the 6 from the last save shows that the refresh took nothing from it.
    partial["operator"]["official_email"] = 12;
    server_->route("GET", agreementPath, test::jsonReply(partial));
    press(page, page.refreshButton());
    EXPECT_EQ(page.controller().record()->revision, 6);
    EXPECT_EQ(page.preview()->toPlainText(), u"Agreement text 6\n\nPrivacy text");
    EXPECT_EQ(page.input(0)->text(), u"Typed name");
}

// One request at a time is kept in two places: the widgets are disabled, and the controller itself
// starts nothing new while it is loading.
TEST_F(AgreementEditorPage, WhileARequestRunsTheControlsWaitAndNoOtherStarts)
{
    AgreementEditor &page = openLoaded();
    // Ticked beforehand, so the publish button is enabled when the refresh starts and its being
    // disabled later comes from the running request.
    page.confirmBox()->click();
    test::FakeReply held = test::jsonReply(agreement(5));
    // The server holds this answer back until releaseAll, which keeps the page in its loading
    // state for the checks in between.
    held.holdUntilReleased = true;
    server_->route("GET", agreementPath, held);
    QTest::mouseClick(page.refreshButton(), Qt::LeftButton);
    // The first GET was the one from openLoaded, so the refresh makes it two.
    ASSERT_TRUE(processUntil([&] { return requestsTo(agreementPath, "GET").size() == 2; }));
    test::settleWidgets();
    QList<QWidget *> controls { page.refreshButton(), page.confirmBox(), page.publishButton(),
        page.saveButton() };
    for (size_t i = 0; i < agreement_editor::fieldCount; ++i) {
        controls << page.input(i);
    }
    for (QWidget *control : controls) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
    using Mode = AgreementEditorController::Mode;
    // Goes past the disabled buttons straight to the controller. Each mode must be turned down
    // there, so the request counts below stay at two, zero and zero.
    for (Mode mode : { Mode::load, Mode::save, Mode::publish }) {
        page.controller().run(page.controller().update(mode));
    }
    test::settleWidgets();
    EXPECT_EQ(requestsTo(agreementPath, "GET").size(), 2u);
    // No method is given, so a request of whatever kind to this path would count.
    EXPECT_TRUE(requestsTo(draftPath).empty());
    EXPECT_TRUE(requestsTo(publishPath).empty());
    server_->releaseAll();
    ASSERT_TRUE(idle(page));
    test::settleWidgets();
    EXPECT_EQ(page.controller().record()->revision, 5);
    EXPECT_TRUE(page.refreshButton()->isEnabled());
    EXPECT_FALSE(page.confirmBox()->isChecked()) << "the new preview starts unticked";
}

TEST_F(AgreementEditorPage, ThePreviewShowsItsCharactersAndTheArabicFaceReadsRightToLeft)
{
    // The language has to be chosen before the page is opened.
    language_ = "ar";
    Json record = agreement(4, markup);
    // In Arabic the preview takes text_ar, so the markup has to stand there as well as in the
    // operator name.
    record["preview"]["text_ar"] = markup;
    // The version is a number here and a text in the publish test. Only the start of the status
    // line is compared, so the way the number is written stays open.
    record["published"] = Json { { "version", 3 } };
    server_->route("GET", agreementPath, test::jsonReply(record));
    AgreementEditor &page = openLoaded();
    EXPECT_EQ(page.windowTitle(), u"اتفاقية الاستخدام");
    EXPECT_EQ(page.preview()->toPlainText(), QString::fromUtf8(markup) + u"\n\nPrivacy text"_qs);
    EXPECT_EQ(page.input(0)->text(), QString::fromUtf8(markup));
    EXPECT_EQ(page.publishButton()->text(), u"نشر الاتفاقية");
    EXPECT_TRUE(test::labelNamed(&page, "agreement-status")->text().startsWith(u"الإصدار المنشور "));
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    // Maps the button's left edge to page coordinates. Beyond half the width means it sits on the
    // right, where a right-to-left layout begins.
    EXPECT_GT(page.refreshButton()->mapTo(&page, QPoint(0, 0)).x(), page.width() / 2)
        << "refresh heads the column at the right";
}

// Signs in as a platform owner and serves an agreement of several lines, so the pictures show how
// a longer text wraps and reads in each language.
class AgreementEditorScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) {
            return;
        }
        signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
        Json record = agreement(4);
        record["preview"]["text_ar"] = "اتفاقية استخدام منصة زيزيف\n١. تقدم الخدمة شركة رارادي للتقنية.\n"
                                       "٢. تحفظ بيانات المكاتب على خوادم داخل سلطنة عمان.";
        record["preview"]["text_en"] = "Zeziv platform usage agreement\n1. The service is provided by Rarade "
                                       "Technologies LLC.\n2. Office data is kept on servers in Oman.";
        server_->route("GET", agreementPath, test::jsonReply(record));
    }
};

// Takes two pictures per language, one as loaded and one after an edit. It checks only that the
// record arrived; the look is left to a person.
TEST_F(AgreementEditorScreenshots, PreviewAndEdit)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        AgreementEditor &page = open<AgreementEditor>();
        page.window()->resize(1000, 900);
        ASSERT_TRUE(processUntil([&] { return page.controller().record().has_value(); }));
        save(*page.window(), QStringLiteral("agreement-preview-%1").arg(QLatin1String(language)));
        page.input(0)->selectAll();
        // Typing is enough to reach the edited state. Nothing is saved, so no draft route is
        // needed.
        QTest::keyClicks(page.input(0), QStringLiteral("Rarade Tech"));
        save(*page.window(), QStringLiteral("agreement-edited-%1").arg(QLatin1String(language)));
        // The page is closed before the next round, which opens another in the other language.
        closePage();
    }
}

} // namespace
} // namespace rarade
