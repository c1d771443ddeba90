/*
 * Tests the client profile page through a fake server: what it shows for each reader, how its
 * cases are paged, how details are saved, and what happens to late or broken answers. One overview
 * answer feeds the whole page, so most tests take the sample from overview(), change a field,
 * route it and open the page. Here show() returns without waiting, and a test calls loaded() when
 * it wants the read finished; this leaves room to look at the loading state or to hold an answer
 * back. Navigation to other pages is only recorded and then compared. The last fixture saves
 * pictures and checks just that loading ends.
 */
#include "app/clients/pages/client_profile_page.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/text_cut.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/page_test.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <atomic>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

const char *const uuid = "0b5c3c52-6a55-4a5e-9d6f-0a1b2c3d4e5f";

// The total is given apart from the single case listed, so a test can ask for several pages
// without building the cases. The empty nationality and lawyer name are there on purpose: the
// first shows as a dash, the second leaves no trace in the case's subtitle.
Json overview(qint64 total = 1)
{
    return Json { { "client",
                      { { "name", "Salim Al Harthy" }, { "phone", "+968 9123 4567" }, { "branch", "Muscat" },
                          { "preferred_language", "en" }, { "email", "salim@example.om" },
                          { "nationality", "" }, { "address", "Ruwi" }, { "notes", "Prefers calls" } } },
        { "cases",
            { { "items",
                  Json::array({ Json { { "id", "c1" }, { "number", "12/2026" }, { "court", "Primary Court" },
                      { "title", "Lease" }, { "assigned_lawyer_name", "" }, { "branch", "Muscat" },
                      { "status", "open" } } }) },
                { "total", total } } },
        { "case_counts", { { "total", 5 }, { "open", 2 }, { "on_hold", 1 }, { "closed", 2 } } },
        { "finance",
            { { "total_fees", "1250.500" }, { "received", "1000" }, { "outstanding", "250.500" } } } };
}

class ClientProfileTest : public test::PageTest {
protected:
    // The id goes into the path as it is, so an id that needs encoding has to be routed by hand.
    // Calling this again changes what the next read gets.
    void answer(const Json &body, const char *id = "k1")
    {
        server_->route("GET", QByteArray("/api/v1/clients/") + id + "/overview", jsonReply(body));
    }
    // Opens the page and returns at once; check loaded() before reading widgets that depend on the
    // answer.
    ClientProfilePage &show(const char *role = "OFFICE_OWNER",
        Json permissions = Json::array({ "clients.write", "documents.read" }),
        QString id = QStringLiteral("k1"))
    {
        signIn(officeUser(std::move(permissions), role));
        page_ = &open<ClientProfilePage>(std::move(id));
        return *page_;
    }
    // Tells only that loading ended, whether the read succeeded or failed.
    bool loaded() const
    {
        return processUntil([this] { return !page_->controller().loading(); });
    }
    template<class W = QWidget> W *find(const char *name) const
    {
        return page_->findChild<W *>(QString::fromLatin1(name));
    }
    // isHidden() reflects the widget's own hidden state, so the result does not depend on whether
    // its parents are on screen. A missing widget counts as not shown.
    bool shown(const char *name) const
    {
        auto *widget = find(name);
        return widget && !widget->isHidden();
    }
    QString text(const char *name) const
    {
        auto *label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // The value texts of a row of tiles, in order.
    QStringList tileTexts(const char *name) const
    {
        QStringList out;
        // The row is used without a null check, so call this only after a successful load.
        for (const QLabel *label : find(name)->findChildren<QLabel *>()) {
            out << label->text();
        }
        return out;
    }

    // Belongs to the open page; once that page is closed the pointer must not be used until show()
    // sets it again.
    ClientProfilePage *page_ = nullptr;
};

// A long fee, case number or case title shows as a line cut to text_cut's line length, its whole line
// in the tooltip; a long note still wraps up to the longer cut.
TEST_F(ClientProfileTest, LongOneLineValuesAreCutToALineAndKeptWhole)
{
    const std::string longText(5000, 'x');
    Json body = overview();
    // The court ends up in the case's title line and the case's own title in the subtitle, so both
    // fields are made long to reach both labels.
    body["finance"]["total_fees"] = longText;
    body["cases"]["items"][0]["court"] = longText;
    body["cases"]["items"][0]["title"] = longText;
    body["client"]["notes"] = longText;
    answer(body);
    show();
    ASSERT_TRUE(loaded());
    struct Case {
        const char *label;
        // The complete line with its caption and unit, because the cut is applied to the finished
        // line and not to the value alone.
        QString whole;
        qsizetype length;
    };
    const QString x = QString::fromStdString(longText);
    const Case cases[] = {
        { "fee-total_fees", QStringLiteral("Total fees: ") + x + QStringLiteral(" OMR"),
            text_cut::lineLength },
        { "caseTitle", QStringLiteral("12/2026 — ") + x, text_cut::lineLength },
        { "caseSubtitle", x + QStringLiteral(" · Muscat"), text_cut::lineLength },
        { "detail-notes", QStringLiteral("Notes: ") + x, text_cut::shownLength },
    };
    for (const Case &c : cases) {
        auto *label = find<QLabel>(c.label);
        ASSERT_NE(label, nullptr) << c.label;
        // The expected text comes from text_cut itself, so this checks which length each label
        // uses, not how a cut line looks.
        EXPECT_EQ(label->text(), text_cut::shown(c.whole, c.length)) << c.label;
        EXPECT_EQ(label->toolTip(), c.whole) << c.label;
    }
}

TEST_F(ClientProfileTest, ItReadsTheOverviewAndShowsIt)
{
    answer(overview());
    auto &page = show();
    ASSERT_TRUE(loaded());
    const auto reads = requestsTo("/api/v1/clients/k1/overview", "GET");
    ASSERT_EQ(reads.size(), 1u);
    const QUrlQuery query(QString::fromLatin1(reads[0].query));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("20"));

    EXPECT_EQ(text("detail-email"), QStringLiteral("Email: salim@example.om"));
    EXPECT_EQ(text("detail-nationality"), QStringLiteral("Nationality: —"));
    EXPECT_EQ(text("detail-notes"), QStringLiteral("Notes: Prefers calls"));
    EXPECT_TRUE(tileTexts("detailTiles").contains(QStringLiteral("English")));
    // 3 is 2 open plus 1 on hold. None of the counts in the answer is 3, so a tile showing a raw
    // count cannot satisfy this.
    EXPECT_TRUE(tileTexts("caseTiles").contains(QStringLiteral("3"))) << "active is open + on hold";
    EXPECT_EQ(text("fee-total_fees"), QStringLiteral("Total fees: 1250.500 OMR"));
    EXPECT_EQ(text("fee-outstanding"), QStringLiteral("Outstanding: 250.500 OMR"));
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("caseTitle"))->text(),
        QStringLiteral("12/2026 — Primary Court"));
    EXPECT_EQ(text("caseSubtitle"), QStringLiteral("Lease · Muscat"));
    // One case fits on one page, so no pager is shown.
    EXPECT_FALSE(shown("pager"));
    EXPECT_TRUE(shown("client-edit-details"));
    EXPECT_TRUE(shown("client-portal"));
}

// Each row changes a fresh sample and names the role and permissions that read it. Editing, the
// portal button and the fees are decided separately: a secretary may edit but sees neither of the
// other two, while a lawyer gets the portal alone.
TEST_F(ClientProfileTest, WhatEachReaderSees)
{
    struct Case {
        const char *name;
        const char *role;
        Json permissions;
        std::function<void(Json &)> change;
        bool edit, portal, fees, sharedNote;
        const char *language;
        const char *email;
    };
    const auto none = [](Json &) {};
    const Case cases[] = {
        { "the owner", "OFFICE_OWNER", Json::array({ "clients.write" }), none, true, true, true, false,
            "English", "Email: salim@example.om" },
        { "a shared read-only client", "OFFICE_OWNER", Json::array({ "clients.write" }),
            [](Json &o) { o["client"]["shared_read_only"] = true; }, false, false, true, true, "English",
            "Email: salim@example.om" },
        { "a secretary", "SECRETARY", Json::array({ "clients.write" }), none, true, false, false, false,
            "English", "Email: salim@example.om" },
        { "a lawyer, though the answer has fees", "LAWYER", Json::array(), none, false, true, false, false,
            "English", "Email: salim@example.om" },
        { "an owner without fees in the answer", "OFFICE_OWNER", Json::array({ "clients.write" }),
            [](Json &o) { o.erase("finance"); }, true, true, false, false, "English",
            "Email: salim@example.om" },
        { "an unknown language and no e-mail", "OFFICE_OWNER", Json::array(),
            [](Json &o) {
                // A language code the page does not know falls back to Arabic, as a missing one
                // does. An empty e-mail drops its line, unlike an empty nationality, which keeps
                // the line with a dash.
                o["client"]["preferred_language"] = "xx";
                o["client"]["email"] = "";
            },
            false, true, true, false, "العربية", "<none>" },
        { "no language at all", "OFFICE_OWNER", Json::array(),
            [](Json &o) { o["client"].erase("preferred_language"); }, false, true, true, false, "العربية",
            "Email: salim@example.om" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Json body = overview();
        c.change(body);
        answer(body);
        show(c.role, c.permissions);
        ASSERT_TRUE(loaded());
        EXPECT_EQ(shown("client-edit-details"), c.edit);
        EXPECT_EQ(shown("client-portal"), c.portal);
        // The card must not exist at all; a hidden one would still be found and fail this.
        EXPECT_EQ(find("feesCard") != nullptr, c.fees);
        EXPECT_EQ(text("sharedNote"),
            c.sharedNote ? QStringLiteral(
                "Shared client details are read-only. Cases and attachments keep their permissions.")
                         : QStringLiteral("<none>"));
        EXPECT_TRUE(tileTexts("detailTiles").contains(QString::fromUtf8(c.language)));
        EXPECT_EQ(text("detail-email"), QString::fromUtf8(c.email));
        closePage();
    }
}

TEST_F(ClientProfileTest, NoEditBeforeAFirstSuccessfulRead)
{
    // Valid JSON of the wrong shape: an array where an object is needed has to end as a failed
    // read.
    server_->route("GET", "/api/v1/clients/k1/overview", jsonReply(R"([1, 2])"));
    show();
    EXPECT_FALSE(shown("client-edit-details")) << "while loading";
    ASSERT_TRUE(loaded());
    EXPECT_FALSE(shown("client-edit-details"));
    auto *error = find<ErrorCard>("errorCard");
    ASSERT_NE(error, nullptr);
    QStringList texts;
    for (const QLabel *label : error->findChildren<QLabel *>()) {
        texts << label->text();
    }
    EXPECT_TRUE(texts.contains(
        QStringLiteral("The office server returned an invalid response. Refresh or contact support.")))
        << texts.join(u'|').toStdString();

    // Routed before the retry is clicked, so the second read gets a good answer.
    answer(overview());
    auto *retry = error->findChild<QPushButton *>();
    ASSERT_NE(retry, nullptr);
    QTest::mouseClick(retry, Qt::LeftButton);
    // Both conditions are needed: a vanished card alone does not say that the new read has
    // finished, and the edit button is checked right after.
    ASSERT_TRUE(processUntil([&] { return find("errorCard") == nullptr && !page_->controller().loading(); }));
    EXPECT_TRUE(shown("client-edit-details"));
}

// Follows the pager from absent to its last page, then the two ways out of the profile. 20 cases
// fill exactly one page and need no pager; 21 make two.
TEST_F(ClientProfileTest, TheCasesPage)
{
    answer(overview(20));
    show();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(find("pager"), nullptr);

    answer(overview(21));
    QTest::mouseClick(find<QToolButton>("refresh"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return find<Pager>("pager") != nullptr; }));
    auto *pager = find<Pager>("pager");
    EXPECT_EQ(pager->text(), QStringLiteral("1 / 2"));
    EXPECT_FALSE(pager->previousButton()->isEnabled());
    EXPECT_TRUE(pager->nextButton()->isEnabled());
    QTest::mouseClick(pager->nextButton(), Qt::LeftButton);
    // The pager is looked up again each time, so the check does not depend on the old widget
    // surviving the read.
    ASSERT_TRUE(
        processUntil([&] { return find<Pager>("pager") && find<Pager>("pager")->text() == u"2 / 2"_qs; }));
    EXPECT_TRUE(find<Pager>("pager")->previousButton()->isEnabled());
    EXPECT_FALSE(find<Pager>("pager")->nextButton()->isEnabled());
    const QUrlQuery query(QString::fromLatin1(requestsTo("/api/v1/clients/k1/overview").back().query));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));

    // A case opens its page; when it closes the same page is read again.
    const size_t reads = requestsTo("/api/v1/clients/k1/overview").size();
    ASSERT_TRUE(processUntil([&] { return find("case-c1") != nullptr; }));
    QTest::mouseClick(find("case-c1"), Qt::LeftButton);
    // Nothing is closed by hand here: the fake navigator records the request, and the page's one
    // further read shows that it took the case page as finished.
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/clients/k1/overview").size() == reads + 1; }));
    ASSERT_FALSE(navigator_.requests.empty());
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("CasePage"));
    EXPECT_EQ(navigator_.requests.back().args, (Json { { "case_id", "c1" } }));
    const QUrlQuery again(QString::fromLatin1(requestsTo("/api/v1/clients/k1/overview").back().query));
    EXPECT_EQ(again.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));

    // Waits out the read that followed the case before the next click.
    ASSERT_TRUE(loaded());
    QTest::mouseClick(find<QToolButton>("client-portal"), Qt::LeftButton);
    // back() needs a non-empty list, which the check after the case click has already made sure
    // of.
    ASSERT_TRUE(processUntil([&] { return navigator_.requests.back().target == u"ClientPortalPage"_qs; }));
    EXPECT_EQ(navigator_.requests.back().args, (Json { { "client_id", "k1" } }));
}

// Holds the first answer back, lets a refresh overtake it, then releases it. The page must keep
// "Second" although "First" arrives later.
TEST_F(ClientProfileTest, OnlyTheLatestReadShows)
{
    // The first read is answered last, after the refresh's.
    auto count = std::make_shared<std::atomic<int>>(0);
    server_->route("GET", "/api/v1/clients/k1/overview", [count](const test::FakeRequest &) {
        Json body = overview();
        const bool first = ++*count == 1;
        body["client"]["name"] = first ? "First" : "Second";
        test::FakeReply reply = jsonReply(body);
        reply.holdUntilReleased = first;
        return reply;
    });
    show();
    // The first request must have reached the server before the refresh, or the counter could not
    // tell which read is the old one.
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/clients/k1/overview").size() == 1; }));
    QTest::mouseClick(find<QToolButton>("refresh"), Qt::LeftButton);
    // Loading ends with the refresh's answer while the first read is still held, so it follows the
    // newest read only.
    ASSERT_TRUE(loaded());
    const auto name = [&] {
        auto *section = find("detailSection");
        return section ? section->findChild<QLabel *>()->text() : QString();
    };
    EXPECT_EQ(name(), QStringLiteral("Second"));
    const quint64 generation = page_->controller().generation();
    // One finished read is the refresh; the held one has not been counted yet.
    ASSERT_EQ(page_->controller().finishedReads(), 1);
    server_->release("/api/v1/clients/k1/overview");
    // Waits until the late answer has really been handled. Without this the name would still read
    // "Second" simply because nothing had come yet.
    ASSERT_TRUE(processUntil([&] { return page_->controller().finishedReads() == 2; }));
    test::settleWidgets();
    EXPECT_EQ(name(), QStringLiteral("Second")) << "the older answer is dropped";
    EXPECT_EQ(page_->controller().generation(), generation);
}

// The cases' paging ends with the page: an answer that comes after it closed changes nothing (clean
// under the sanitizers).
TEST_F(ClientProfileTest, AnAnswerAfterThePageClosedTouchesNothing)
{
    // 45 cases would make three pages, so the late answer is one that would have brought a pager.
    test::FakeReply reply = jsonReply(overview(45));
    reply.holdUntilReleased = true;
    server_->route("GET", "/api/v1/clients/k1/overview", std::move(reply));
    show();
    // The page may close only after its request is at the server; otherwise there would be no late
    // answer to test.
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/clients/k1/overview").size() == 1; }));
    closePage();
    page_ = nullptr;
    server_->release("/api/v1/clients/k1/overview");
    // Runs the event loop so that the released answer can arrive while no page is open.
    test::settleWidgets();
    EXPECT_EQ(openedPage(), nullptr);
    EXPECT_TRUE(navigator_.requests.empty());
}

// A slash in the id must travel as %2F, both when reading and when saving; sent raw, "a/b" would
// become two segments and address another path.
TEST_F(ClientProfileTest, TheIdIsOneSegmentOfThePath)
{
    server_->route("GET", "/api/v1/clients/a%2Fb/overview", jsonReply(overview()));
    server_->route("PATCH", "/api/v1/clients/a%2Fb", jsonReply("{}"));
    show("OFFICE_OWNER", Json::array({ "clients.write" }), QStringLiteral("a/b"));
    ASSERT_TRUE(loaded());
    EXPECT_EQ(requestsTo("/api/v1/clients/a/b/overview").size(), 0u);
    EXPECT_EQ(requestsTo("/api/v1/clients/a%2Fb/overview", "GET").size(), 1u);
    EXPECT_EQ(text("detail-notes"), QStringLiteral("Notes: Prefers calls"));

    QTest::mouseClick(find<QToolButton>("client-edit-details"), Qt::LeftButton);
    auto *dialog = test::shownWindow<EditDialog>();
    ASSERT_NE(dialog, nullptr);
    // Saved with no field changed, and the PATCH is still sent.
    EXPECT_TRUE(test::saveForm(dialog, {}));
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/clients/a%2Fb", "PATCH").size() == 1; }));

    closePage();
    show("OFFICE_OWNER", Json::array(), QStringLiteral(".."));
    ASSERT_TRUE(loaded());
    EXPECT_NE(find("errorCard"), nullptr) << "an id that is no segment reaches no resource";
    // Resolved as a relative path, "clients/../overview" would become this one, so a request here
    // would show that ".." had been let through.
    EXPECT_EQ(server_->requestCount("/api/v1/overview"), 0);
}

// Checks the form's fields and then the exact body. Fields that were not touched are sent too, so
// the whole object is compared.
TEST_F(ClientProfileTest, SavingTheDetails)
{
    server_->route("GET", QByteArray("/api/v1/clients/") + uuid + "/overview", jsonReply(overview()));
    server_->route("PATCH", QByteArray("/api/v1/clients/") + uuid, jsonReply("{}"));
    show("OFFICE_OWNER", Json::array({ "clients.write" }), QString::fromLatin1(uuid));
    ASSERT_TRUE(loaded());
    QTest::mouseClick(find<QToolButton>("client-edit-details"), Qt::LeftButton);
    auto *dialog = test::shownWindow<EditDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(test::fieldKeys(*dialog).join(u','),
        QStringLiteral("name,phone,preferred_language,email,nationality,address,notes"));
    // Index 2 is the preferred language, by the field order checked just above.
    const FieldSpec &language = dialog->controller().fields()[2];
    ASSERT_TRUE(language.options);
    EXPECT_EQ(language.options->size(), 5u);
    EXPECT_EQ(language.initial, QStringLiteral("en"));
    const size_t reads = requestsTo(QByteArray("/api/v1/clients/") + uuid + "/overview").size();

    EXPECT_TRUE(test::saveForm(dialog, { { u"email"_qs, u""_qs }, { u"notes"_qs, u"  "_qs } }));
    const auto patches = requestsTo(QByteArray("/api/v1/clients/") + uuid, "PATCH");
    ASSERT_EQ(patches.size(), 1u);
    const Json body = json::parse(patches[0].body);
    // Blank input is not treated alike: a cleared e-mail is sent as null, while notes of two
    // spaces are trimmed to an empty string. The untouched empty nationality stays an empty
    // string.
    EXPECT_EQ(body,
        (Json { { "name", "Salim Al Harthy" }, { "phone", "+968 9123 4567" }, { "preferred_language", "en" },
            { "address", "Ruwi" }, { "email", nullptr }, { "nationality", "" }, { "notes", "" } }));
    EXPECT_TRUE(patches[0].header("Idempotency-Key").has_value()) << "the road's journal gives the key";
    // A successful save brings exactly one new read of the overview.
    ASSERT_TRUE(processUntil(
        [&] { return requestsTo(QByteArray("/api/v1/clients/") + uuid + "/overview").size() == reads + 1; }));
}

// After a 422 the form reports failure, the PATCH is not repeated and the profile is not read
// again.
TEST_F(ClientProfileTest, ARefusedSaveKeepsTheDialog)
{
    answer(overview());
    server_->route("PATCH", "/api/v1/clients/k1",
        jsonReply(R"({"error": {"code": "validation_failed", "message": "no"}})", 422));
    show("OFFICE_OWNER", Json::array({ "clients.write" }));
    ASSERT_TRUE(loaded());
    QTest::mouseClick(find<QToolButton>("client-edit-details"), Qt::LeftButton);
    auto *dialog = test::shownWindow<EditDialog>();
    ASSERT_NE(dialog, nullptr);
    const size_t reads = requestsTo("/api/v1/clients/k1/overview").size();
    EXPECT_FALSE(test::saveForm(dialog, { { u"name"_qs, u"Salim"_qs } }));
    EXPECT_EQ(requestsTo("/api/v1/clients/k1", "PATCH").size(), 1u);
    // Gives an unwanted reload the chance to show up before the reads are counted.
    test::settleWidgets();
    EXPECT_EQ(requestsTo("/api/v1/clients/k1/overview").size(), reads);
    // The refused save left the dialog open, so the test closes it.
    dialog->reject();
}

TEST_F(ClientProfileTest, ArabicReadsRightToLeft)
{
    answer(overview());
    language_ = "ar";
    show();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    EXPECT_TRUE(test::firstColumnOnTheRight(find("profileTitle"), find("refresh")));
    // In Arabic the amount stands between U+2066 and U+2069, a left-to-right isolate, so that the
    // number and "OMR" keep their order inside the right-to-left line.
    EXPECT_EQ(text("fee-total_fees"),
        QStringLiteral("إجمالي الأتعاب: ") + QChar(0x2066) + QStringLiteral("1250.500 OMR") + QChar(0x2069));
}

// The profile for a person to look at: an owner's with fees, and a shared client's.
class ProfileScreenshots : public test::ScreenshotTest { };

// Saves four pictures, two languages times owner and shared, under names such as
// client-profile-shared-ar. How they look is left to the person viewing them.
TEST_F(ProfileScreenshots, OwnerAndSharedClient)
{
    for (const char *language : { "ar", "en" }) {
        for (const bool shared : { false, true }) {
            language_ = language;
            // 34 cases make two pages, which brings the pager into the picture.
            Json body = overview(34);
            if (std::string_view(language) == "ar") {
                body["client"]["name"] = "سالم بن خلفان الحارثي";
                body["client"]["address"] = "روي، مسقط";
            }
            if (shared) {
                body["client"]["shared_read_only"] = true;
            }
            server_->route("GET", "/api/v1/clients/k1/overview", jsonReply(body));
            signIn(officeUser(Json::array({ "clients.write", "documents.read" })));
            auto &page = open<ClientProfilePage>(QStringLiteral("k1"));
            // One fixed size keeps the pictures comparable with each other.
            page.window()->resize(1100, 1000);
            ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
            save(*page.window(),
                QStringLiteral("client-profile-%1-%2")
                    .arg(shared ? u"shared"_qs : u"owner"_qs, QLatin1String(language)));
            closePage();
        }
    }
}

} // namespace
} // namespace rarade
