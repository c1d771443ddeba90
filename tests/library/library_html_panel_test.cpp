// The library's HTML catalogue on a fake web view: what the panel runs in the page for the messages
// the page posts, the requests it sends for them, and what it shows over the page.
#include "app/library/library_html_panel.h"
#include "app/library/library_html_panel_place.h"
#include "app/library/library_panel_activity.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/ui/theme.h"
#include "tests/support/fake_chrome_view.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <memory>

namespace rarade::test {
namespace {

constexpr char cataloguePath[] = "/api/v1/zeziv/collected-library";
constexpr char settingsPath[] = "/api/v1/zeziv/collected-library/access-settings";
const QString startCall = QStringLiteral("window.libraryStart(");
const QString resultsCall = QStringLiteral("window.showLibraryResults(");

Json row(const char *id, const char *kind, const char *title = "قانون العمل")
{
    Json entry = Json::object();
    entry["id"] = id;
    entry["title"] = title;
    entry["kind"] = kind;
    return entry;
}

// The JSON argument of each call of the function that starts script, in order.
std::vector<Json> calls(const QStringList &scripts, const QString &call)
{
    std::vector<Json> found;
    for (const QString &script : scripts) {
        if (!script.startsWith(call)) {
            continue;
        }
        const qsizetype end = script.indexOf(QStringLiteral(");"), call.size());
        found.push_back(json::parse(script.mid(call.size(), end - call.size()).toUtf8()));
    }
    return found;
}

QString queryValue(const FakeRequest &request, const char *key)
{
    return QUrlQuery(QString::fromUtf8(request.query))
        .queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

class LibraryHtmlPanelTest : public PageTest {
protected:
    void SetUp() override
    {
        language_ = "ar";
        signIn(officeUser(Json::array({ "zeziv.read", "cases.read" })));
        // The page draws its six sections unless a test says otherwise.
        views_.answer = [this](const QString &script) {
            return script.startsWith(startCall) ? Json(*sectionsDrawn_) : Json();
        };
        Json catalogue = Json::object();
        catalogue["summary"] = Json { { "total", 3 } };
        catalogue["recent"] = Json::array({ row("r1", "law"), row("p1", "judicial_principle") });
        serve(catalogue, Json { { "principles_enabled", false } });
    }

    // The catalogue, the access settings, and the search and principles answers.
    void serve(Json catalogue, Json settings,
        Json found = Json { { "items", Json::array() }, { "total", 0 } }, int catalogueStatus = 200)
    {
        server_->route("GET", cataloguePath, [=](const FakeRequest &request) {
            const QString kind = queryValue(request, "kind");
            if (queryValue(request, "limit") == u"20" || kind == u"judicial_principle") {
                return jsonReply(found);
            }
            return jsonReply(catalogue, catalogueStatus);
        });
        server_->route("GET", settingsPath, jsonReply(settings));
    }

    LibraryHtmlPanelOptions options()
    {
        LibraryHtmlPanelOptions options;
        options.maker = views_.maker();
        options.callbacks.readEntry = [this](const Json &entry) { read_.push_back(entry); };
        options.callbacks.navigate = [this](const QString &key) { navigated_.append(key); };
        options.callbacks.openTools = [this] { opened_.append(QStringLiteral("tools")); };
        options.callbacks.openPrinciples = [this] { opened_.append(QStringLiteral("principles")); };
        options.callbacks.fallback = [this] { opened_.append(QStringLiteral("fallback")); };
        return options;
    }

    LibraryHtmlPanel &openPanel() { return open<LibraryHtmlPanel>(options()); }
    LibraryHtmlPanel &panel() const { return *static_cast<LibraryHtmlPanel *>(openedPage()); }

    void post(const Json &message) { views_.last()->post(message); }
    QStringList scripts() const { return views_.lastRecord().scripts; }
    std::vector<Json> payloads() const { return calls(scripts(), startCall); }
    std::vector<Json> results() const { return calls(scripts(), resultsCall); }

    // Says "ready" and waits for its refresh's last paint: paints of the loading state, the
    // catalogue, and the catalogue with its principles once the catalogue came.
    void ready(size_t paints = 3)
    {
        const size_t before = payloads().size();
        post(Json { { "action", "ready" } });
        ASSERT_TRUE(processUntil([&] { return payloads().size() >= before + paints; })) << payloads().size();
    }

    // Posts a search and waits for its answer.
    Json searched(Json message)
    {
        message["action"] = "search";
        const size_t before = results().size();
        post(message);
        EXPECT_TRUE(processUntil([&] { return results().size() > before; }));
        return results().empty() ? Json() : results().back();
    }

    QString shownFailure() const
    {
        auto *cover = panel().findChild<QWidget *>(QStringLiteral("library-failure"));
        return cover && cover->isVisible()
            ? panel().findChild<QLabel *>(QStringLiteral("library-failure-text"))->text()
            : QString();
    }

    FakeChromeViews views_;
    std::shared_ptr<int> sectionsDrawn_ = std::make_shared<int>(6);
    std::vector<Json> read_;
    QStringList navigated_;
    QStringList opened_;
};

TEST_F(LibraryHtmlPanelTest, MessagesThatAreNoObjectsOrComeWithoutTheLibraryAreIgnored)
{
    openPanel();
    for (const char *text : { "ready", "[{\"action\":\"ready\"}]", "\"ready\"", "{\"action\":", "7" }) {
        views_.last()->post(QString::fromUtf8(text));
    }
    settlesWithoutWaiting([] { return false; });
    EXPECT_TRUE(scripts().isEmpty());

    closePage();
    signIn(officeUser(Json::array({ "cases.read", "sessions.read" })));
    openPanel();
    ASSERT_TRUE(processUntil([this] { return requestsTo(cataloguePath).size() == 2; }));
    for (const char *action : { "ready", "tools", "principles", "retry" }) {
        post(Json { { "action", action } });
    }
    post(Json { { "action", "search" }, { "token", "t" }, { "q", "عمل" } });
    settlesWithoutWaiting([] { return false; });
    EXPECT_TRUE(scripts().isEmpty());
    EXPECT_TRUE(opened_.isEmpty());
    // Each panel's prefetch is the only request: nothing a message asked for was sent.
    EXPECT_EQ(requestsTo(cataloguePath).size(), 2u);
    EXPECT_TRUE(requestsTo(settingsPath).empty());
}

TEST_F(LibraryHtmlPanelTest, ReadOpensOnlyRowsHandedToThePage)
{
    openPanel();
    ready();
    for (const char *id : { "nowhere", "p1" }) {
        post(Json { { "action", "read" }, { "id", id } });
    }
    post(Json { { "action", "read" } });
    post(Json { { "action", "read" }, { "id", "r1" } });
    ASSERT_TRUE(processUntil([this] { return !read_.empty(); }));
    settlesWithoutWaiting([] { return false; });
    // The whole row as the server sent it, not the page's projection; the principle row never
    // reached the page while principles are off.
    ASSERT_EQ(read_.size(), 1u);
    EXPECT_EQ(read_.front(), row("r1", "law"));
}

TEST_F(LibraryHtmlPanelTest, SearchesSendOnlyCheckedFields)
{
    const QString longText(513, u'ق');
    const struct {
        const char *name;
        Json message;
        // Expected values; null: the key is not sent.
        Json q, kind, offset;
    } cases[] = {
        { "texts pass", Json { { "q", "عمل" }, { "kind", "law" }, { "offset", 20 } }, "عمل", "law", "20" },
        { "a 513-character q is left out", Json { { "q", json::toStd(longText) } }, nullptr, nullptr, "0" },
        { "512 characters pass", Json { { "q", json::toStd(longText.left(512)) }, { "offset", 0 } },
            json::toStd(longText.left(512)), nullptr, "0" },
        { "a negative offset is 0", Json { { "offset", -5 } }, nullptr, nullptr, "0" },
        { "an offset as text is 0", Json { { "offset", "5" } }, nullptr, nullptr, "0" },
        { "a fraction is 0", Json { { "offset", 2.5 } }, nullptr, nullptr, "0" },
        { "a number as q is left out", Json { { "q", 12 }, { "kind", true } }, nullptr, nullptr, "0" },
    };
    openPanel();
    ready();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Json message = c.message;
        message["token"] = c.name;
        const Json answer = searched(message);
        EXPECT_EQ(json::text(answer, "token"), QString::fromUtf8(c.name));
        const FakeRequest sent = requestsTo(cataloguePath).back();
        const QUrlQuery query(QString::fromUtf8(sent.query));
        const std::pair<const char *, Json> expectations[]
            = { { "q", c.q }, { "kind", c.kind }, { "offset", c.offset } };
        for (const auto &[key, expected] : expectations) {
            EXPECT_EQ(query.hasQueryItem(QString::fromLatin1(key)), !expected.is_null()) << key;
            if (!expected.is_null()) {
                EXPECT_EQ(queryValue(sent, key), json::fromStd(expected.get<std::string>())) << key;
            }
        }
        EXPECT_EQ(queryValue(sent, "limit"), QStringLiteral("20"));
    }
}

TEST_F(LibraryHtmlPanelTest, PrincipleSearchWhilePrinciplesAreOffSendsAndAnswersNothing)
{
    openPanel();
    ready();
    const size_t sent = requestsTo(cataloguePath).size();
    post(Json { { "action", "search" }, { "token", "p" }, { "kind", "judicial_principle" } });
    // An ordinary search after it answers; the principle one never does.
    const Json answer = searched(Json { { "token", "after" } });
    EXPECT_EQ(json::text(answer, "token"), QStringLiteral("after"));
    EXPECT_EQ(results().size(), 1u);
    EXPECT_EQ(requestsTo(cataloguePath).size(), sent + 1);
}

TEST_F(LibraryHtmlPanelTest, AFailedSearchAnswersItsTokenWithError)
{
    openPanel();
    ready();
    server_->route("GET", cataloguePath, jsonReply("{\"detail\":\"no\"}", 500));
    const Json answer = searched(Json { { "token", Json { { "n", 4 } } }, { "q", "عمل" } });
    EXPECT_EQ(answer, (Json { { "token", Json { { "n", 4 } } }, { "error", true } }));
}

TEST_F(LibraryHtmlPanelTest, ThePayloadCarriesProjectedRowsAndTheNavigationTheSessionMayUse)
{
    Json full = Json::object();
    // Out of order, with keys the page never sees.
    for (const char *key : { "page_number", "status", "title", "source_url", "id", "excerpt", "kind",
             "circuit", "match_scope", "identifier", "file_sha256", "announcement_only", "full_text_pending",
             "publishing_authority", "published_at", "source_entry_id" }) {
        full[key] = key;
    }
    full["id"] = 41;
    Json catalogue = Json::object();
    catalogue["summary"] = Json { { "by_kind", Json { { "law", 2 } } } };
    catalogue["recent"] = Json::array({ full, row("p1", "judicial_principle"), Json { { "id", nullptr } }, 7,
        Json { { "title", "no id" } } });
    serve(catalogue, Json { { "principles_enabled", false } });
    openPanel();
    ready();
    const Json payload = payloads().back();
    Json projected = Json::object();
    projected["id"] = 41;
    for (const char *key :
        { "title", "kind", "identifier", "publishing_authority", "excerpt", "circuit", "announcement_only",
            "full_text_pending", "published_at", "match_scope", "source_entry_id", "page_number" }) {
        projected[key] = key;
    }
    EXPECT_EQ(json::compact(payload.at("recent")), json::compact(Json::array({ projected })));
    EXPECT_EQ(payload.at("summary"), catalogue.at("summary"));
    EXPECT_EQ(payload.at("navigation"),
        (Json {
            { "dashboard", true }, { "cases", true }, { "notifications", true }, { "sessions", false } }));
    EXPECT_EQ(payload.at("loading"), false);
    EXPECT_TRUE(payload.at("error").is_null());
    EXPECT_EQ(payload.at("role"), "");
    // The full row stays on this side, by the text form of its id.
    post(Json { { "action", "read" }, { "id", 41 } });
    ASSERT_TRUE(processUntil([this] { return !read_.empty(); }));
    EXPECT_EQ(read_.front(), full);

    for (const char *key : { "sessions", "elsewhere", "cases" }) {
        post(Json { { "action", "navigate" }, { "key", key } });
    }
    ASSERT_TRUE(processUntil([this] { return !navigated_.isEmpty(); }));
    settlesWithoutWaiting([] { return false; });
    EXPECT_EQ(navigated_, QStringList { QStringLiteral("cases") });
}

TEST_F(LibraryHtmlPanelTest, PrinciplesOnKeepTheirRowsAndFeedThePayload)
{
    Json catalogue = Json::object();
    catalogue["recent"] = Json::array({ row("p1", "judicial_principle") });
    Json found = Json::object();
    found["items"] = Json::array({ row("p2", "judicial_principle") });
    found["total"] = 45;
    found["circuits"] = Json::array({ "المدنية" });
    serve(catalogue, Json { { "principles_enabled", true } }, found);
    openPanel();
    ready();
    const Json payload = payloads().back();
    EXPECT_EQ(payload.at("recent").size(), 1u);
    EXPECT_EQ(payload.at("principles"),
        (Json { { "items",
                    Json::array({ LibraryHtmlPanelController::project(row("p2", "judicial_principle")) }) },
            { "total", 45 }, { "enabled", true }, { "circuits", Json::array({ "المدنية" }) } }));
    const std::vector<FakeRequest> principles = requestsTo(cataloguePath);
    EXPECT_EQ(queryValue(principles.back(), "kind"), QStringLiteral("judicial_principle"));
    opened_.clear();
    post(Json { { "action", "principles" } });
    post(Json { { "action", "tools" } });
    ASSERT_TRUE(processUntil([this] { return opened_.size() == 2; }));
    EXPECT_EQ(opened_, (QStringList { QStringLiteral("principles"), QStringLiteral("tools") }));
}

TEST_F(LibraryHtmlPanelTest, CatalogueFailuresReachThePageAsItsError)
{
    const struct {
        const char *name;
        int status;
        bool offline;
        const char16_t *error;
    } cases[] = {
        { "a server fault", 503, false, u"تعذر تحميل فهرس المكتب (503)" },
        { "no server", 200, true, u"تعذر تحميل فهرس المكتب (offline)" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serve(Json::object(), Json { { "principles_enabled", true } }, Json::object(), c.status);
        if (c.offline) {
            server_.reset();
        }
        openPanel();
        // The error paint is the last: no access settings are asked after a failed catalogue.
        ready(2);
        const Json payload = payloads().back();
        EXPECT_EQ(json::text(payload, "error"), QString::fromUtf16(c.error));
        EXPECT_EQ(payload.at("recent"), Json::array());
        EXPECT_EQ(panel().controller().statusText(), QString::fromUtf16(c.error));
        EXPECT_TRUE(shownFailure().isEmpty());
        if (c.offline) {
            break;
        }
        EXPECT_TRUE(requestsTo(settingsPath).empty());
        closePage();
    }
}

TEST_F(LibraryHtmlPanelTest, AnAccessSettingsFailureTurnsPrinciplesOffAndLeavesTheCatalogue)
{
    server_->route("GET", settingsPath, jsonReply("{}", 500));
    openPanel();
    ready();
    const Json payload = payloads().back();
    EXPECT_TRUE(payload.at("error").is_null());
    EXPECT_EQ(payload.at("principles").at("enabled"), false);
    EXPECT_FALSE(panel().controller().principlesEnabled());
    EXPECT_EQ(panel().controller().statusText(), QStringLiteral("فهرس المكتب"));
}

TEST_F(LibraryHtmlPanelTest, TheFirstRefreshTakesThePrefetchAndOneTimerRefreshesLater)
{
    openPanel();
    // Sent before the page is even ready.
    ASSERT_TRUE(processUntil([this] { return requestsTo(cataloguePath).size() == 1; }));
    EXPECT_TRUE(scripts().isEmpty());
    // The page went in as text, with its section pictures written into it.
    ASSERT_EQ(views_.lastRecord().loads.size(), 1);
    const QString page = views_.lastRecord().loads.front();
    EXPECT_TRUE(page.contains(QStringLiteral("window.libraryStart")));
    EXPECT_FALSE(page.contains(QStringLiteral("__LIBRARY_ICONS__")));
    EXPECT_EQ(page.count(QStringLiteral("\"data:image/webp;base64,")), 6);
    ready();
    EXPECT_EQ(requestsTo(cataloguePath).size(), 1u);
    EXPECT_EQ(payloads().front().at("loading"), true);

    ready();
    ready();
    EXPECT_EQ(requestsTo(cataloguePath).size(), 3u);
    EXPECT_TRUE(panel().controller().refreshTimerMade());
    // Only the refresh timer is left: the watchdog went with the first "ready".
    EXPECT_EQ(time_.pendingTimers(), 1);
    const size_t paints = payloads().size();
    time_.advance(LibraryHtmlPanelController::refreshEvery);
    ASSERT_TRUE(processUntil([&] { return payloads().size() >= paints + 2; }));
    EXPECT_EQ(requestsTo(cataloguePath).size(), 4u);
    EXPECT_EQ(time_.pendingTimers(), 1);
}

TEST_F(LibraryHtmlPanelTest, ANewlyActivePanelRefreshesOnceAndFollowsTheTheme)
{
    auto holder = std::make_unique<QWidget>();
    auto *activity = new LibraryPanelActivity(holder.get(), false);
    auto *panel = new LibraryHtmlPanel(context(), options(), holder.get());
    holder->show();
    ready();
    const size_t sent = requestsTo(cataloguePath).size();
    // Inactive, the timer refreshes nothing.
    time_.advance(LibraryHtmlPanelController::refreshEvery);
    settlesWithoutWaiting([] { return false; });
    const size_t paints = payloads().size();
    activity->setActive(true);
    activity->setActive(true);
    ASSERT_TRUE(processUntil([&] { return payloads().size() >= paints + 2; }));
    EXPECT_EQ(requestsTo(cataloguePath).size(), sent + 1);
    EXPECT_TRUE(panel->controller().active());

    Theme dark = Theme::plain();
    dark.dark = true;
    Theme::set(holder.get(), dark);
    EXPECT_EQ(scripts().filter(QStringLiteral("classList.toggle(\"night\", true)")).size(), 1);
    EXPECT_TRUE(panel->controller().dark());
}

TEST_F(LibraryHtmlPanelTest, NoReadyInTimeShowsTheStageAndTimeout)
{
    LibraryHtmlPanel &shown = openPanel();
    EXPECT_TRUE(shown.findChild<QProgressBar *>(QStringLiteral("library-progress-bar"))->isVisible());
    time_.advance(LibraryHtmlPanelController::startLimit);
    EXPECT_EQ(shownFailure(), QStringLiteral("تعذر عرض المكتبة (load / timeout)"));
    EXPECT_FALSE(shown.findChild<QProgressBar *>(QStringLiteral("library-progress-bar"))->isVisible());

    // The way to the native index, as often as it is pressed: the host keeps it to once.
    QTest::mouseClick(shown.findChild<QPushButton *>(QStringLiteral("library-fallback")), Qt::LeftButton);
    EXPECT_EQ(opened_, QStringList { QStringLiteral("fallback") });
}

TEST_F(LibraryHtmlPanelTest, AStartThatDoesNotDrawItsSectionsFails)
{
    *sectionsDrawn_ = 5;
    LibraryHtmlPanel &shown = openPanel();
    post(Json { { "action", "ready" } });
    ASSERT_TRUE(processUntil([this] { return !shownFailure().isEmpty(); }));
    EXPECT_EQ(shownFailure(), QStringLiteral("تعذر عرض المكتبة (render / StateError)"));
    EXPECT_FALSE(shown.controller().rendered());
    EXPECT_FALSE(shown.controller().refreshTimerMade());
}

TEST_F(LibraryHtmlPanelTest, ALaterRefreshThatDoesNotDrawKeepsThePanel)
{
    LibraryHtmlPanel &shown = openPanel();
    ready();
    *sectionsDrawn_ = 5;
    const size_t paints = payloads().size();
    post(Json { { "action", "retry" } });
    ASSERT_TRUE(processUntil([&] { return payloads().size() > paints; }));
    settlesWithoutWaiting([] { return false; });
    EXPECT_TRUE(shownFailure().isEmpty());
    EXPECT_EQ(shown.view()->widget()->accessibleName(),
        QStringLiteral("المكتبة القانونية · ست بطاقات · فهرس المكتب"));
}

TEST_F(LibraryHtmlPanelTest, AViewThatFailsOrCannotBeMadeShowsItsStage)
{
    const struct {
        const char *name;
        bool refuse, failLoads;
        const char16_t *shown;
    } cases[] = {
        { "no view", true, false, u"تعذر عرض المكتبة (initialize / failed)" },
        { "a failed load", false, true, u"تعذر عرض المكتبة (load / failed)" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        views_.refuse = c.refuse;
        views_.failLoads = c.failLoads;
        openPanel();
        EXPECT_EQ(shownFailure(), QString::fromUtf16(c.shown));
        // The watchdog went with the failure.
        EXPECT_EQ(time_.pendingTimers(), 0);
        closePage();
    }
    views_.refuse = false;
    views_.failLoads = false;
    openPanel();
    ready();
    views_.last()->fail();
    EXPECT_EQ(shownFailure(), QStringLiteral("تعذر عرض المكتبة (render / failed)"));
}

TEST_F(LibraryHtmlPanelTest, ANewBranchAccessMakesANewPanel)
{
    auto &place = open<LibraryHtmlPanelPlace>(options());
    const QString first = place.key();
    EXPECT_EQ(first, LibraryHtmlPanel::key(*session_));
    ready();
    // A change that leaves the key as it was keeps the panel and its page.
    emit session_->changed();
    settlesWithoutWaiting([] { return false; });
    EXPECT_EQ(views_.made(), 1);

    server_->route("GET", "/api/v1/branches/unified/probe", jsonReply("{}", 403));
    ApiClient::GetOptions options;
    EXPECT_THROW(runToEnd(session_->api().get(QStringLiteral("/branches/unified/probe"), std::move(options))),
        ApiFailure);
    ASSERT_TRUE(processUntil([&] { return views_.made() == 2; }));
    EXPECT_NE(place.key(), first);
    EXPECT_EQ(place.key(), LibraryHtmlPanel::key(*session_));
    // The new panel starts from nothing: its own prefetch, no page drawn yet.
    EXPECT_FALSE(place.panel()->controller().rendered());
    EXPECT_TRUE(processUntil([&] { return views_.last() && views_.lastRecord().loads.size() == 1; }));
    EXPECT_TRUE(processUntil([&] { return place.findChildren<LibraryHtmlPanel *>().size() == 1; }));
}

} // namespace
} // namespace rarade::test
