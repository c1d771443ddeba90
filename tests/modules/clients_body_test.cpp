/*
 * Opens the clients module page against a fake server and checks its register by clicking the
 * widgets and reading their labels, found by object name. The answer supplies the client list and,
 * when present, a "directory" with cases, sessions and summaries that feed the metrics and the
 * linked cases. A test routes the answer, opens the page and waits for it to settle before it
 * touches a widget. Further tests cover a timed refresh, a demo session that replaces the
 * signed-in user, and pictures in two languages and widths.
 */
#include "app/clients/directory/client_directory.h"
#include "app/modules/module_page.h"
#include "app/net/demo/demo_office_session.h"
#include "tests/modules/module_test_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

// The clients module's body: the client register over the list answer and its "directory".
namespace rarade {
namespace {

using test::jsonReply;
using test::listAnswer;
using test::processUntil;

// Ids run from k1 to kn. Odd numbers get an e-mail address and even ones an empty string, so of 20
// clients 10 lack one and the missingDetails filter has rows to show.
Json clients(int n)
{
    Json items = Json::array();
    for (int i = 1; i <= n; ++i) {
        items.push_back(Json { { "id", "k" + std::to_string(i) }, { "name", "Client " + std::to_string(i) },
            { "phone", "+968 9000 000" + std::to_string(i % 10) },
            { "email", i % 2 ? "c@example.om" : "" } });
    }
    return items;
}

class ClientsBodyTest : public test::PageTest {
protected:
    // Signs in before opening, since the page is built with the rights of the session. Routes must
    // be set by then, because opening starts the load.
    ModulePage &show(Json permissions = Json::array({ "cases.read", "cases.write", "clients.read" }))
    {
        signIn(officeUser(std::move(permissions)));
        ModulePageOptions options;
        // Both answers are fixed to true, so the outcome does not hinge on whether the test's
        // window is really in front.
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        page_ = &open<ModulePage>(QStringLiteral("clients"), std::move(options), NamedPageFactory {});
        return *page_;
    }
    // Waits for the background load as well as the first one, so it also serves after a timed
    // refresh.
    bool settled()
    {
        return processUntil(
            [this] { return !page_->state().loading() && !page_->state().backgroundLoading(); });
    }
    template<class W> W *find(const QString &name) const { return page_->findChild<W *>(name); }
    // A missing label gives a marker text, so a comparison fails with a readable message instead
    // of dereferencing null.
    QString text(const char *name) const
    {
        auto *label = find<QLabel>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

    ModulePage *page_ = nullptr;
};

TEST_F(ClientsBodyTest, TheRegisterShowsTheAnswerAndItsDirectory)
{
    Json answer = listAnswer(clients(3), 3);
    // k1's summary counts 2 open cases and the list has one open case for k2, together the 3
    // expected below. Sessions are null rather than empty, and the hearings metric then shows a
    // dash and not a zero.
    answer["directory"] = Json { { "cases",
                                     Json::array({ Json { { "id", "c1" }, { "client_id", "k2" },
                                         { "status", "open" }, { "number", "7/2026" } } }) },
        { "sessions", nullptr }, { "summaries", Json { { "k1", { { "open_cases", 2 } } } } } };
    server_->route("GET", "/api/v1/clients", jsonReply(answer));
    auto &page = show();
    ASSERT_TRUE(settled());
    ASSERT_NE(page.clientDirectory(), nullptr);
    EXPECT_EQ(find<QWidget>(QStringLiteral("records-clients")), nullptr) << "no interim record table";
    EXPECT_EQ(text("metric-openCases"), QStringLiteral("3"));
    EXPECT_EQ(text("metric-upcomingHearings"), QStringLiteral("—"));
    EXPECT_NE(find<QWidget>(QStringLiteral("newCase")), nullptr);
    EXPECT_NE(find<QWidget>(QStringLiteral("archive")), nullptr);

    // Selecting a row shows that client and keeps what was typed in the search field.
    page.searchField()->setText(QStringLiteral("Sal"));
    test::settleWidgets();
    QTest::mouseClick(find<QWidget>(QStringLiteral("client-k2")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return text("detailName") == QStringLiteral("Client 2"); }));
    EXPECT_EQ(page.state().selectedClientId(), QStringLiteral("k2"));
    EXPECT_EQ(page.searchField()->text(), QStringLiteral("Sal"));

    QTest::mouseClick(find<QPushButton>(QStringLiteral("openProfile")), Qt::LeftButton);
    // The push may come after the click returns, so the request is awaited rather than read at
    // once.
    ASSERT_TRUE(processUntil([&] { return !navigator_.requests.empty(); }));
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("ClientProfilePage"));
    EXPECT_EQ(navigator_.requests.back().args, (Json { { "client_id", "k2" } }));
    // Lets any load finish before the next click, so that the click does not land on a widget
    // about to be replaced.
    ASSERT_TRUE(settled());
    QTest::mouseClick(find<QWidget>(QStringLiteral("linkedCase-c1")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return navigator_.requests.size() >= 2; }));
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("CasePage"));
    EXPECT_EQ(navigator_.requests.back().args, (Json { { "case_id", "c1" } }));
    ASSERT_TRUE(settled());
    QTest::mouseClick(find<QPushButton>(QStringLiteral("archive")), Qt::LeftButton);
    EXPECT_EQ(navigator_.requests.back().kind, test::NavigationRequest::Kind::choose);
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("archive"));
}

TEST_F(ClientsBodyTest, RightsDecideTheCaseActions)
{
    server_->route("GET", "/api/v1/clients", jsonReply(listAnswer(clients(1), 1)));
    // Without cases.read and cases.write the register itself still opens, but the buttons for a
    // new case and the archive are absent.
    show(Json::array({ "clients.read" }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(find<QWidget>(QStringLiteral("newCase")), nullptr);
    EXPECT_EQ(find<QWidget>(QStringLiteral("archive")), nullptr);
    EXPECT_EQ(text("noCaseData"), QStringLiteral("Case data unavailable")) << "the answer has no directory";
}

TEST_F(ClientsBodyTest, TheRefreshKeepsTheFilterScrollAndFocus)
{
    server_->route("GET", "/api/v1/clients", jsonReply(listAnswer(clients(20), 20)));
    auto &page = show();
    ASSERT_TRUE(settled());
    ClientDirectory *directory = page.clientDirectory();
    QTest::mouseClick(
        directory->findChild<QWidget *>(QStringLiteral("filter-missingDetails")), Qt::LeftButton);
    ASSERT_EQ(directory->filter(), ClientFilter::missingDetails);
    auto *bar = page.findChild<QScrollArea *>(QStringLiteral("moduleScroll"))->verticalScrollBar();
    // setValue clamps to the maximum, so the layout must have grown past 300 first or the position
    // would silently end up lower.
    ASSERT_TRUE(processUntil([&] { return bar->maximum() > 300; }));
    bar->setValue(300);
    page.searchField()->setFocus();
    page.searchField()->setText(QStringLiteral("abc"));
    // setText leaves the cursor at the end, position 3; moving it to 1 makes a refresh that sets
    // the text again show up.
    page.searchField()->setCursorPosition(1);
    // Noted before the clock moves, so that exactly one further request can be asked for.
    const auto requests = server_->requestCount("/api/v1/clients");

    // Moves the test clock by one interval, which fires the refresh without any real waiting.
    time_.advance(ModulePageState::refreshInterval);
    ASSERT_TRUE(settled());
    ASSERT_EQ(server_->requestCount("/api/v1/clients"), requests + 1);
    // Compares pointers: the register has to be updated in place, as a rebuilt one would lose its
    // filter and scroll position.
    EXPECT_EQ(page.clientDirectory(), directory) << "the same register";
    EXPECT_EQ(directory->filter(), ClientFilter::missingDetails);
    EXPECT_TRUE(page.searchField()->hasFocus());
    EXPECT_EQ(page.searchField()->cursorPosition(), 1);
    // The content may be laid out afresh after the refresh, so the range is awaited again before
    // the position is read.
    ASSERT_TRUE(processUntil([&] { return bar->maximum() > 300; }));
    EXPECT_EQ(bar->value(), 300);
}

class DemoClientsBodyTest : public ClientsBodyTest {
protected:
    // A task that finishes at once, for the callback the demo session requires.
    static Task<> done() { co_return; }
};

TEST_F(DemoClientsBodyTest, TheDemoOwnersClients)
{
    // Takes the place of signIn, which is why show() is not used here: it would sign in an office
    // user. Clock and timers both come from time_, so the session follows the test's time.
    session_ = std::make_unique<PublicDemoOfficeSession>([] { return done(); },
        PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
    ModulePageOptions options;
    options.applicationActive = [] { return true; };
    options.topmost = [] { return true; };
    page_ = &open<ModulePage>(QStringLiteral("clients"), std::move(options), NamedPageFactory {});
    ASSERT_TRUE(settled());
    // One page of 20 is loaded out of 32 clients.
    EXPECT_EQ(text("clientFoot"), QStringLiteral("Showing: 20 / 32"));
    EXPECT_EQ(text("metric-missingDetails"), QStringLiteral("20"));
    EXPECT_EQ(text("noCaseData"), QStringLiteral("Case data unavailable"));
}

// The register for a person to look at: a body of 1,280 and of 700, in both languages.
class ClientsScreenshots : public test::ScreenshotTest { };

TEST_F(ClientsScreenshots, Register)
{
    Json items = clients(8);
    items[0]["name"] = "سالم بن خلفان الحارثي";
    items[0]["branch"] = "مسقط";
    items[1]["shared_read_only"] = true;
    // The total of 57 is larger than the 8 rows sent, so the picture shows a register with more to
    // load.
    Json answer = listAnswer(items, 57);
    // The session points to case c1 and the case to client k1, which links the hearing to the
    // first client. The second case is closed, so both kinds of status appear.
    answer["directory"] = Json {
        { "cases",
            Json::array({ Json { { "id", "c1" }, { "client_id", "k1" }, { "status", "open" },
                              { "number", "112/2026" }, { "title", "Lease dispute" },
                              { "court", "Primary Court, Muscat" } },
                Json { { "id", "c2" }, { "client_id", "k1" }, { "status", "closed" }, { "number", "9/2025" },
                    { "title", "Labour claim" }, { "court", "Appeal Court" } } }) },
        { "sessions",
            Json::array({ Json { { "case_id", "c1" }, { "scheduled_at", "2026-01-12T09:00:00+04:00" },
                { "status", "scheduled" } } }) },
        { "summaries", Json::object() }
    };
    server_->route("GET", "/api/v1/clients", jsonReply(answer));
    for (const auto &[language, width] : { std::pair { "ar", 1280 }, std::pair { "en", 1280 },
             std::pair { "ar", 700 }, std::pair { "en", 700 } }) {
        // Set before the page opens, because the page is built in the current language.
        language_ = language;
        signIn(officeUser(Json::array({ "cases.read", "cases.write", "clients.read" })));
        ModulePageOptions options;
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        auto &page = open<ModulePage>(QStringLiteral("clients"), std::move(options), NamedPageFactory {});
        // The body's margins are 28 on each side from a page of 700.
        page.window()->resize(width + 56 + 16, 1000);
        ASSERT_TRUE(processUntil([&] { return !page.state().loading(); }));
        // Width and language both enter the name, as in clients-register-700-ar, so the four
        // pictures stay apart.
        save(
            *page.window(), QStringLiteral("clients-register-%1-%2").arg(width).arg(QLatin1String(language)));
        closePage();
    }
}

} // namespace
} // namespace rarade
