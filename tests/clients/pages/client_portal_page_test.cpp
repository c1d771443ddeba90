/*
 * Drives the client portal page against a fake server and checks both what the widgets show and
 * which requests reach the server. The fixture routes an answer for the portal, the document list
 * and the changes; show() then signs in, opens the page and waits for its first read. A test
 * clicks a control, answers the password prompt if one comes, waits for loading to end, and
 * compares the recorded requests with the expected ones. Routes have to be in place before show(),
 * because opening the page already reads them. The request log grows through a whole test, so
 * table tests compare counts taken before and after, or look at the last entry.
 */
#include "app/clients/pages/client_portal_page.h"
#include "tests/modules/act_form_driving.h"
#include "tests/modules/module_test_support.h"
#include "tests/support/check_box_click.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;
using Prompt = detail::PortalPrompt;

// The client id holds "/": it must stay one segment of every path.
const char *const base = "/api/v1/clients/k%2F1/portal";

// The scope decides whether the page lists the record: the "case" default is listed, while
// "finance" is used for one that must be left out.
Json document(const char *id, const char *scope = "case")
{
    return Json { { "id", id }, { "name", std::string("Contract ") + id }, { "version", 3 },
        { "access_scope", scope } };
}

// Holds the standard answers and the helpers that click, answer prompts and read back requests. A
// test changes one answer by routing it again before show().
class ClientPortalTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Only d1 is in the "documents" map, so its switch starts on and d2's starts off.
        portal(Json { { "enabled", true }, { "registered", true }, { "documents", { { "d1", true } } },
            { "events",
                Json::array({ Json { { "action", "opened" }, { "created_at", "2026-01-02T10:00" } } }) } });
        documents(Json::array({ document("d1"), document("d2"), document("f1", "finance") }), 3);
        // Every change succeeds by default. A test that needs a refusal routes the same path again
        // with another status.
        for (const char *path :
            { "/api/v1/clients/k%2F1/portal/identity", "/api/v1/clients/k%2F1/portal/documents",
                "/api/v1/clients/k%2F1/portal/reset", "/api/v1/auth/reauth" }) {
            server_->route("POST", path, jsonReply("{}"));
        }
        server_->route("DELETE", base, jsonReply("{}"));
    }
    void portal(const Json &answer) { server_->route("GET", base, jsonReply(answer)); }
    void documents(const Json &items, qint64 total)
    {
        server_->route(
            "GET", "/api/v1/documents", jsonReply(Json { { "items", items }, { "total", total } }));
    }
    // Each call opens a new page, so a test that loops over rows ends each round with closePage().
    ClientPortalPage &show(const char *role = "OFFICE_OWNER")
    {
        signIn(officeUser(Json::array({ "documents.read" }), role));
        page_ = &open<ClientPortalPage>(QStringLiteral("k/1"));
        // An EXPECT, because googletest's ASSERT macros return without a value and cannot stand in
        // a function that returns a reference.
        EXPECT_TRUE(settled());
        return *page_;
    }
    // Waits for loading to end and returns false if it does not, so callers check the result
    // before they look at widgets.
    bool settled() const
    {
        return processUntil([this] { return !page_->controller().loading(); });
    }
    // Gives null when no child has that name, which lets the plain QWidget form serve as a test
    // for presence.
    template<class W = QWidget> W *find(const QString &name) const { return page_->findChild<W *>(name); }
    QPushButton *button(const char *name) const { return find<QPushButton>(QLatin1String(name)); }
    void click(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Answers the prompt shown now: the text, or a cancel when none.
    void answer(std::optional<QString> text)
    {
        // The prompt opens once the click's turn of the event loop has run its coroutine.
        ASSERT_TRUE(processUntil([] { return test::shownWindow<Prompt>() != nullptr; }));
        // An ASSERT that fails here leaves only this helper; the calling test goes on.
        Prompt *prompt = test::shownWindow<Prompt>();
        ASSERT_NE(prompt, nullptr);
        // An engaged but empty QString confirms an empty field, while nullopt presses cancel. The
        // two lead to different requests, so they must not be mixed up.
        if (text) {
            prompt->field()->setText(*text);
            QTest::mouseClick(
                prompt->findChild<QPushButton *>(QStringLiteral("promptConfirm")), Qt::LeftButton);
        } else {
            QTest::mouseClick(
                prompt->findChild<QPushButton *>(QStringLiteral("promptCancel")), Qt::LeftButton);
        }
        // Lets the page react to the closed prompt before returning. The civil id test relies on
        // this: it looks for the password prompt straight after its first answer.
        test::settleWidgets();
    }
    // Looks at the windows as they are now and does not wait, so settle the widgets first.
    // Visibility is tested too, since a closed prompt may still exist as a hidden window.
    bool promptShown() const
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<Prompt *>(widget) && widget->isVisible()) {
                return true;
            }
        }
        return false;
    }
    size_t reads() const { return requestsTo(base, "GET").size(); }
    // Parses every recorded body for the path and method since the test began. Json::parse throws
    // on a body that is not JSON, so a request sent without one fails the test.
    std::vector<Json> bodies(const QByteArray &path, const QByteArray &method) const
    {
        std::vector<Json> out;
        for (const test::FakeRequest &request : requestsTo(path, method)) {
            out.push_back(Json::parse(request.body.toStdString()));
        }
        return out;
    }

    // Set by show() and not cleared by closePage(), so use it only while that page is open.
    ClientPortalPage *page_ = nullptr;
};

// Revokes the links once per row, with the role and the prompt's answer deciding what is sent. A
// written change must be followed by exactly one new read of the portal, and a cancelled one by
// none.
TEST_F(ClientPortalTest, EachChangeGoesThroughThePasswordThenTheWriteThenTheReload)
{
    struct Row {
        const char *name;
        const char *role;
        std::optional<QString> password; // none: the prompt is cancelled
        std::vector<Json> reauth;
        bool written;
    };
    const std::vector<Row> rows = {
        { "platform owner: no prompt, no re-check", "PLATFORM_OWNER", std::nullopt, {}, true },
        { "cancelled prompt sends nothing", "OFFICE_OWNER", std::nullopt, {}, false },
        { "password as typed, untrimmed", "LAWYER", QStringLiteral(" s3cret "),
            { Json { { "password", " s3cret " } } }, true },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        show(row.role);
        // Counted after show(), so the read that opens the page is not taken for the reload.
        const size_t before = reads();
        const size_t reauthBefore = bodies("/api/v1/auth/reauth", "POST").size();
        const size_t deletesBefore = bodies(base, "DELETE").size();
        click("revokeLinks");
        if (std::string_view(row.role) == "PLATFORM_OWNER") {
            // Gives an unwanted prompt time to appear; without it the check below could pass too
            // early. answer() would not do here, as it fails when no prompt comes.
            test::settleWidgets();
            EXPECT_FALSE(promptShown());
        } else {
            answer(row.password);
        }
        ASSERT_TRUE(settled());
        const auto reauth = bodies("/api/v1/auth/reauth", "POST");
        // Skips what earlier rows sent. In the third row no password was sent before, so the slice
        // starts at 0, but the platform owner's DELETE is already logged, so the deletes are cut
        // from index 1.
        EXPECT_EQ(std::vector<Json>(reauth.begin() + long(reauthBefore), reauth.end()), row.reauth);
        const auto deletes = bodies(base, "DELETE");
        EXPECT_EQ(std::vector<Json>(deletes.begin() + long(deletesBefore), deletes.end()),
            row.written ? std::vector<Json> { Json::object() } : std::vector<Json> {});
        EXPECT_EQ(reads(), before + (row.written ? 1 : 0));
        closePage();
    }
}

// The page does not judge the password itself: an empty one goes to the server, and the 403 then
// keeps the reset from being sent.
TEST_F(ClientPortalTest, AnEmptyPasswordIsSentAndItsRefusalStopsTheChange)
{
    server_->route("POST", "/api/v1/auth/reauth", jsonReply(R"({"detail": "wrong password"})", 403));
    show();
    click("resetCredentials");
    // A present but empty text, so the prompt is confirmed and not cancelled.
    answer(QString());
    ASSERT_TRUE(settled());
    EXPECT_EQ(bodies("/api/v1/auth/reauth", "POST"), (std::vector<Json> { Json { { "password", "" } } }));
    EXPECT_TRUE(requestsTo("/api/v1/clients/k%2F1/portal/reset").empty());
    auto *error = find<QLabel>(QStringLiteral("errorText"));
    EXPECT_FALSE(error->isHidden());
    EXPECT_FALSE(error->text().isEmpty());
    EXPECT_EQ(error->text(), page_->controller().errorText().value_or(QString()));
    EXPECT_TRUE(find(QStringLiteral("document-d1"))) << "the page shown before stays";
}

// The flow has two prompts. Blanks in the first end it before the password is asked for; a real id
// leads on to the password and then to the write.
TEST_F(ClientPortalTest, TheCivilIdIsAskedFirstAndSentTrimmed)
{
    show();
    click("registerIdentity");
    answer(QStringLiteral("   "));
    EXPECT_FALSE(promptShown()) << "no password is asked for blanks";
    EXPECT_TRUE(requestsTo("/api/v1/auth/reauth").empty());

    click("registerIdentity");
    Prompt *civil = test::shownWindow<Prompt>();
    ASSERT_NE(civil, nullptr);
    EXPECT_EQ(civil->field()->echoMode(), QLineEdit::Normal);
    answer(QStringLiteral(" 8123456 "));
    Prompt *password = test::shownWindow<Prompt>();
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->windowTitle(), QStringLiteral("Confirm your password"));
    EXPECT_EQ(password->field()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(
        password->field()->inputMethodHints().testFlags(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText));
    answer(QStringLiteral("pw"));
    ASSERT_TRUE(settled());
    // The id loses its outer spaces, so " 8123456 " is sent as "8123456", unlike the password,
    // which is sent as typed.
    EXPECT_EQ(bodies("/api/v1/clients/k%2F1/portal/identity", "POST"),
        (std::vector<Json> { Json { { "civil_id", "8123456" } } }));
}

// "enabled" opens link revoking and the document switches, "registered" opens the reset, and
// registering an identity stays possible in every row. The document list has its own route, so the
// switches exist even when the portal's answer is empty.
TEST_F(ClientPortalTest, ThePortalsFlagsGateItsControls)
{
    struct Row {
        const char *name;
        Json portal;
        bool revoke;
        bool reset;
    };
    const std::vector<Row> rows = {
        { "all on", Json { { "enabled", true }, { "registered", true } }, true, true },
        { "disabled", Json { { "enabled", false }, { "registered", true } }, false, true },
        { "flags missing", Json::object(), false, false },
        { "only true counts", Json { { "enabled", "true" }, { "registered", 1 } }, false, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        portal(row.portal);
        show();
        EXPECT_TRUE(button("registerIdentity")->isEnabled());
        EXPECT_EQ(button("revokeLinks")->isEnabled(), row.revoke);
        EXPECT_EQ(button("resetCredentials")->isEnabled(), row.reset);
        for (const char *id : { "publish-d1", "publish-d2" }) {
            auto *toggle = find<QCheckBox>(QLatin1String(id));
            ASSERT_NE(toggle, nullptr);
            EXPECT_EQ(toggle->isEnabled(), row.revoke) << id;
            EXPECT_FALSE(toggle->isChecked()) << "no \"documents\": every switch off";
        }
        EXPECT_FALSE(find(QStringLiteral("event-0"))) << "no \"events\": no activity";
        closePage();
    }
}

TEST_F(ClientPortalTest, CaseDocumentsAreListedAndASwitchPublishesAfterTheReload)
{
    show();
    EXPECT_TRUE(find(QStringLiteral("document-d1")));
    EXPECT_TRUE(find(QStringLiteral("document-d2")));
    EXPECT_FALSE(find(QStringLiteral("document-f1"))) << "a finance document is not listed";
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("publish-d1"))->isChecked());
    auto *d2 = find<QCheckBox>(QStringLiteral("publish-d2"));
    EXPECT_FALSE(d2->isChecked());
    auto *event = find(QStringLiteral("event-0"));
    ASSERT_NE(event, nullptr);
    QStringList texts;
    for (auto *label : event->findChildren<QLabel *>()) {
        texts << label->text();
    }
    EXPECT_EQ(texts, (QStringList { QStringLiteral("opened"), QStringLiteral("2026-01-02T10:00") }));

    const auto queries = requestsTo("/api/v1/documents", "GET");
    ASSERT_FALSE(queries.empty());
    // The id with its slash comes back whole as "k/1" once the query is decoded.
    EXPECT_EQ(test::decodedQuery(queries.back()),
        (std::vector<std::pair<QString, QString>> { { QStringLiteral("client_id"), QStringLiteral("k/1") },
            { QStringLiteral("page"), QStringLiteral("1") },
            { QStringLiteral("page_size"), QStringLiteral("20") } }));

    // The switch shows the server's state and not the click, so it stays off while the password
    // prompt is open.
    test::clickIndicator(d2);
    EXPECT_FALSE(d2->isChecked()) << "unchanged until the portal is read again";
    answer(QStringLiteral("pw"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(bodies("/api/v1/clients/k%2F1/portal/documents", "POST"),
        (std::vector<Json> { Json { { "document_id", "d2" }, { "publish", true } } }));
}

// The rows come through the controller's model: a number shows as JSON writes it, and the switch
// sends the record's own id, a number as a number.
TEST_F(ClientPortalTest, ADocumentRowShowsItsVersionAndPublishesItsOwnId)
{
    struct Row {
        const char *name;
        Json id;
        const char *key;
    };
    // Both rows differ in the id's JSON type: 9 and "9" are unequal as Json but would give the
    // same widget name, so the body comparison is what tells them apart.
    for (const Row &row : { Row { "text id", Json("d9"), "d9" }, Row { "number id", Json(9), "9" } }) {
        SCOPED_TRACE(row.name);
        documents(Json::array({ Json {
                      { "id", row.id }, { "name", "Deed" }, { "version", 4 }, { "access_scope", "case" } } }),
            1);
        show();
        auto *line = find(QStringLiteral("document-") + QLatin1String(row.key));
        ASSERT_NE(line, nullptr);
        QStringList texts;
        for (auto *label : line->findChildren<QLabel *>()) {
            texts << label->text();
        }
        EXPECT_EQ(texts, (QStringList { QStringLiteral("Deed"), QStringLiteral("Version 4") }));
        test::clickIndicator(find<QCheckBox>(QStringLiteral("publish-") + QLatin1String(row.key)));
        answer(QStringLiteral("pw"));
        ASSERT_TRUE(settled());
        // The log still holds the first row's request in the second round, so only the last body
        // belongs to this row.
        const std::vector<Json> sent = bodies("/api/v1/clients/k%2F1/portal/documents", "POST");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), (Json { { "document_id", row.id }, { "publish", true } }));
        closePage();
    }
}

// With 20 records a page, a total of 40 ends at page 2 and 41 leaves one record for page 3. Each
// answer holds a single document, so a short page must not be what turns "next" off.
TEST_F(ClientPortalTest, NextFollowsTheServersTotal)
{
    struct Row {
        qint64 total;
        bool next;
    };
    for (const Row &row : { Row { 40, false }, Row { 41, true } }) {
        SCOPED_TRACE(row.total);
        documents(Json::array({ document("d1") }), row.total);
        show();
        EXPECT_FALSE(button("previous")->isEnabled());
        ASSERT_TRUE(button("next")->isEnabled());
        click("next");
        ASSERT_TRUE(settled());
        EXPECT_EQ(page_->controller().page(), 2);
        EXPECT_EQ(find<QLabel>(QStringLiteral("pageNumber"))->text(), QStringLiteral("2"));
        EXPECT_TRUE(button("previous")->isEnabled());
        EXPECT_EQ(button("next")->isEnabled(), row.next);
        closePage();
    }
}

TEST_F(ClientPortalTest, ArabicReadsRightToLeft)
{
    // Set before show(), so that the page is built in Arabic from the start.
    language_ = "ar";
    show();
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    EXPECT_EQ(button("revokeLinks")->text(), QStringLiteral("إيقاف الروابط"));
}

} // namespace
} // namespace rarade
