/*
 * Drives the office share page against canned server replies. The fixture signs in an office user,
 * routes the templates, one client, the preview and the send, and opens the page with a password
 * callback that counts its calls. Tests pick a template row, press send and answer the
 * confirmation, which shows the body from the preview reply. They then compare the recorded
 * requests, the error label and the notices. A test that needs another reply must set its route
 * before the step that triggers the request.
 */
#include "app/clients/sharing/office_share_page.h"
#include "app/net/api/api_failure.h"
#include "app/ui/failure_texts.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

const QByteArray templatesPath = "/api/v1/channels/whatsapp/assistant/templates";
const QByteArray previewPath = "/api/v1/channels/whatsapp/assistant/sharing/preview";
const QByteArray sendPath = "/api/v1/channels/whatsapp/assistant/sharing/send";

// Builds an entry that the page accepts; SetUp spoils one field at a time to get entries that it
// drops. A null label leaves display_name out, which brings in the fallback to the key.
Json usableTemplate(const char *key, const char *label)
{
    Json item { { "template_key", key }, { "status", "approved" }, { "category", "utility" },
        { "variables", Json::array({ "client_name", "secure_link" }) } };
    if (label) {
        item["display_name"] = label;
    }
    return item;
}

class OfficeSharePageTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        signIn(officeUser());
        // Four entries that must not be listed, each wrong in one respect: category, status, a
        // variable list without secure_link, and no variable list at all.
        Json wrongCategory = usableTemplate("marketing", "Offer");
        wrongCategory["category"] = "marketing";
        Json draft = usableTemplate("draft", "Draft");
        draft["status"] = "pending";
        Json noLink = usableTemplate("nolink", "No link");
        noLink["variables"] = Json::array({ "client_name" });
        Json noVariables = usableTemplate("novars", "No variables");
        noVariables.erase("variables");
        // doc_link comes twice with different labels, to show that a key gets one row. Row 0 is
        // then doc_link and row 1 is plain, which chooseTemplate() callers rely on.
        server_->route("GET", templatesPath,
            jsonReply(Json { { "items",
                Json::array({ usableTemplate("doc_link", "Document link (ar)"), wrongCategory, draft, noLink,
                    noVariables, usableTemplate("plain", nullptr),
                    usableTemplate("doc_link", "Document link") }) } }));
        // The client id c/1 holds a slash, so it has to travel as c%2F1; unescaped it would read
        // as two path segments.
        server_->route("GET", "/api/v1/clients/c%2F1", jsonReply(R"({"id":"c/1","name":"Salim Al-Harthi"})"));
        // The revisions and the hash are expected back, unchanged, in the send request.
        server_->route("POST", previewPath,
            jsonReply(R"({"items":[{"body":"Dear Salim, your document: https://portal/x"}],)"
                      R"("template_revisions":{"doc_link":4},"preview_hash":"h-1"})"));
        server_->route("POST", sendPath, jsonReply("{}"));
    }
    OfficeSharePage &show(Json document = Json { { "id", "d1" }, { "version", 3 }, { "client_id", "c/1" } })
    {
        // Counts the call before it may throw, so a refused password is counted too.
        OfficeSharePage &page = open<OfficeSharePage>(language_ == std::string("ar"), u"Lease.pdf"_s,
            std::move(document), QString(), [this](QWidget *, PageContext) -> Task<bool> {
                ++passwordChecks_;
                if (refusePassword_) {
                    throw ApiFailure::unauthorized();
                }
                co_return true;
            });
        // Waits for loading to finish, so that callers can read the list and the labels at once.
        EXPECT_TRUE(processUntil([&page] { return !page.controller().busy(); }));
        return page;
    }
    // Gives null unless a child has both this object name and the type W.
    template<class W = QWidget> W *find(OfficeSharePage &page, const char *key)
    {
        return page.findChild<W *>(QLatin1String(key));
    }
    void chooseTemplate(OfficeSharePage &page, int row)
    {
        auto *list = find<QListWidget>(page, "office-share-templates");
        // visualItemRect() answers in viewport coordinates, so the click goes to the viewport and
        // not to the list itself.
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }
    // Presses send and answers the confirmation.
    void sendAndConfirm(OfficeSharePage &page, bool confirm)
    {
        QTest::mouseClick(find<QPushButton>(page, "office-share-send"), Qt::LeftButton);
        auto *confirmation = test::shownWindow<QDialog>("officeShareConfirm");
        // A fatal assertion leaves this helper alone; the calling test goes on with its next
        // statement.
        ASSERT_NE(confirmation, nullptr);
        EXPECT_EQ(confirmation->findChild<QLabel *>(u"office-share-confirm-body"_s)->text(),
            u"Dear Salim, your document: https://portal/x"_s);
        QTest::mouseClick(confirmation->findChild<QPushButton *>(QLatin1String(
                              confirm ? "office-share-confirm-send" : "office-share-confirm-cancel")),
            Qt::LeftButton);
    }
    // Returns the field names in the order they stand in the body. The retry test expects
    // request_id first and expected_version last, which is not alphabetical, so it needs Json to
    // keep insertion order.
    static std::vector<std::string> keysOf(const Json &body)
    {
        std::vector<std::string> keys;
        for (const auto &[key, value] : body.items()) {
            keys.push_back(key);
        }
        return keys;
    }

    int passwordChecks_ = 0;
    // Read when the password callback runs, not when it is created.
    bool refusePassword_ = false;
};

TEST_F(OfficeSharePageTest, ListsUsableTemplatesOncePerKeyAndReadsTheClientThroughAnEncodedPath)
{
    OfficeSharePage &page = show();
    auto *list = find<QListWidget>(page, "office-share-templates");
    QStringList labels;
    for (int i = 0; i < list->count(); ++i) {
        labels.append(list->item(i)->text());
    }
    // Seven entries come down to two rows: four are unusable, and the two doc_link entries share a
    // row that carries the later label. The entry without a display name shows its key.
    EXPECT_EQ(labels, (QStringList { u"Document link"_s, u"plain"_s }));
    EXPECT_EQ(requestsTo("/api/v1/clients/c%2F1", "GET").size(), 1u);
    EXPECT_EQ(find<QPushButton>(page, "office-share-client")->text(), u"Salim Al-Harthi"_s);
    EXPECT_TRUE(find(page, "office-share-no-templates")->isHidden());
    EXPECT_FALSE(find<QPushButton>(page, "office-share-send")->isEnabled()) << "no template chosen yet";
    chooseTemplate(page, 1);
    EXPECT_EQ(page.controller().templateKey(), u"plain"_s);
    EXPECT_TRUE(find<QPushButton>(page, "office-share-send")->isEnabled());
}

TEST_F(OfficeSharePageTest, WithoutAClientItAsksForOneAndCannotSend)
{
    // Without client_id there is nobody to fetch or name, and a chosen template alone does not
    // enable send.
    OfficeSharePage &page = show(Json { { "id", "d1" }, { "version", 3 } });
    EXPECT_EQ(find<QPushButton>(page, "office-share-client")->text(), u"Choose client"_s);
    chooseTemplate(page, 0);
    EXPECT_FALSE(find<QPushButton>(page, "office-share-send")->isEnabled());
    EXPECT_TRUE(requestsTo("/api/v1/clients/c%2F1").empty());
}

TEST_F(OfficeSharePageTest, PreviewThenSendWithTheSameRequestIdAcrossARetry)
{
    OfficeSharePage &page = show();
    chooseTemplate(page, 0);
    // Takes the place of the route from SetUp, so the first attempt is refused; the success reply
    // is put back before the retry.
    server_->route("POST", sendPath, jsonReply(R"({"message":"consent missing"})", 422));
    sendAndConfirm(page, true);
    // Waits for the error and for the end of the work, because the retry clicks send again right
    // after.
    ASSERT_TRUE(
        processUntil([&] { return page.controller().error().has_value() && !page.controller().busy(); }));
    // The label shows the page's own text, not the "consent missing" from the reply.
    EXPECT_EQ(find<QLabel>(page, "office-share-error")->text(),
        u"Sharing incomplete; check office connection, client consent, language template and portal access."_s);
    EXPECT_TRUE(notices_.isEmpty());

    server_->route("POST", sendPath, jsonReply("{}"));
    sendAndConfirm(page, true);
    // The reference page must not be used from here on.
    ASSERT_TRUE(processUntil([&] { return openedPage() == nullptr; })) << "the page closes itself";
    EXPECT_EQ(notices_, QStringList { u"Sharing queued for office WhatsApp"_s });

    const auto previews = requestsTo(previewPath, "POST");
    const auto sends = requestsTo(sendPath, "POST");
    // The retry asks for a new preview and a new confirmation, so there are two requests of either
    // kind.
    ASSERT_EQ(previews.size(), 2u);
    ASSERT_EQ(sends.size(), 2u);
    const Json preview = json::parse(previews[0].body);
    EXPECT_EQ(keysOf(preview),
        (std::vector<std::string> {
            "request_id", "client_id", "template_key", "text", "document_id", "expected_version" }));
    // request_id is not known beforehand, so it is compared with itself here and checked
    // separately below.
    EXPECT_EQ(preview,
        (Json { { "request_id", preview["request_id"] }, { "client_id", "c/1" },
            { "template_key", "doc_link" }, { "text", "" }, { "document_id", "d1" },
            { "expected_version", 3 } }));
    // A send is the preview body plus the two values from the preview reply, appended in this
    // order; keysOf() checks the order as well.
    Json expectedSend = preview;
    expectedSend["template_revisions"] = Json { { "doc_link", 4 } };
    expectedSend["expected_preview_hash"] = "h-1";
    for (const auto &sent : sends) {
        const Json body = json::parse(sent.body);
        EXPECT_EQ(body, expectedSend);
        EXPECT_EQ(keysOf(body), keysOf(expectedSend));
        // What ties the attempts together is request_id in the body, not a header.
        EXPECT_FALSE(sent.header("Idempotency-Key").has_value());
    }
    EXPECT_EQ(json::parse(previews[1].body)["request_id"], preview["request_id"]);
    EXPECT_EQ(preview["request_id"].get<std::string>().size(), 36u);
}

TEST_F(OfficeSharePageTest, ACancelledConfirmationSendsNothingAndSaysNothing)
{
    OfficeSharePage &page = show();
    chooseTemplate(page, 0);
    sendAndConfirm(page, false);
    // The preview goes out before the confirmation opens, so one is expected even after a cancel.
    ASSERT_TRUE(
        processUntil([&] { return !page.controller().busy() && requestsTo(previewPath).size() == 1; }));
    EXPECT_TRUE(test::settlesWithoutWaiting(
        [&] { return find<QPushButton>(page, "office-share-send")->isEnabled(); }));
    EXPECT_TRUE(requestsTo(sendPath).empty());
    EXPECT_FALSE(page.controller().error().has_value());
}

TEST_F(OfficeSharePageTest, ARefusedPasswordShowsItsReasonAndSendsNoPreview)
{
    refusePassword_ = true;
    OfficeSharePage &page = show();
    chooseTemplate(page, 0);
    QTest::mouseClick(find<QPushButton>(page, "office-share-send"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return page.controller().error().has_value(); }));
    // Looks the text up from the same failure instead of spelling it out. The check for emptiness
    // keeps two blank texts from passing as a match.
    const QString expected = forms::failureText(context().strings(), ApiFailure::unauthorized());
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(find<QLabel>(page, "office-share-error")->text(), expected);
    EXPECT_FALSE(find<QLabel>(page, "office-share-error")->isHidden());
    EXPECT_FALSE(page.controller().busy());
    EXPECT_EQ(passwordChecks_, 1);
    EXPECT_TRUE(requestsTo(previewPath).empty());
}

TEST_F(OfficeSharePageTest, AnUnreadableLoadSaysSoAndArabicReadsRightToLeft)
{
    // The language and the failing route have to be in place before show(), which derives the
    // page's Arabic flag from language_ and waits until loading is over.
    language_ = "ar";
    signIn(officeUser());
    server_->route("GET", templatesPath, jsonReply("{}", 500));
    OfficeSharePage &page = show();
    EXPECT_EQ(find<QLabel>(page, "office-share-error")->text(), u"تعذر تجهيز المشاركة من المكتب"_s);
    // The document names c/1 and its route still answers, yet the button asks for a client: a
    // failed template load leaves no client shown.
    EXPECT_EQ(find<QPushButton>(page, "office-share-client")->text(), u"اختيار العميل"_s);
    EXPECT_FALSE(find<QPushButton>(page, "office-share-send")->isEnabled());
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
}

} // namespace
} // namespace rarade
