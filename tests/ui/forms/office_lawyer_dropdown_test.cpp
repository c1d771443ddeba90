// The lawyer field: the user list read 100 at a time to its total and never past 100 pages, who is
// offered, a selection that is not offered, the account changing under the load, the field's
// validation, and its Arabic layout.
#include "app/ui/forms/office_lawyer_dropdown.h"

#include "tests/support/page_test.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

#include <atomic>

namespace rarade {
namespace {

using test::FakeReply;
using test::FakeRequest;
using test::jsonReply;
using test::processUntil;

// Each route and request count in the suite is keyed by this path alone. The page number travels
// in the query string, so the route handler has to read it from there.
const QByteArray usersPath = "/api/v1/users";
const QString loadError = QStringLiteral("Could not load office lawyers; retry");
const QString chooseLawyer = QStringLiteral("Choose the assigned lawyer");

// Passing std::nullopt for `active` leaves `is_active` out of the record, which is a different
// input from false. The load test below uses both.
Json user(int id, const char *role = "LAWYER", std::optional<bool> active = true)
{
    Json record = Json { { "id", id }, { "name", "User " + std::to_string(id) }, { "role", role } };
    if (active) {
        record["is_active"] = *active;
    }
    return record;
}

int pageOf(const FakeRequest &request)
{
    // A query without a page gives an empty value, and toInt() then gives 0, not 1.
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QStringLiteral("page")).toInt();
}

class OfficeLawyersTest : public test::PageTest {
protected:
    // Serves `count` lawyers 100 a page under this total.
    void serveLawyers(int count, qint64 total)
    {
        server_->route("GET", usersPath, [count, total](const FakeRequest &request) {
            Json items = Json::array();
            // Ids run on from page to page and stop at `count`. With 250 lawyers page 2 gives 101
            // to 200, page 3 gives 201 to 250, and page 4 would start at 301, past the bound, and
            // come back empty.
            for (int id = (pageOf(request) - 1) * 100 + 1; id <= std::min(count, pageOf(request) * 100);
                 ++id) {
                items.push_back(user(id));
            }
            // The total is sent as given, even when it disagrees with `count`, so a test can
            // promise more users than it serves.
            return jsonReply(Json { { "items", items }, { "total", total } });
        });
    }
    // Runs a whole load before returning, so the caller sees the final state. It can't be used
    // while a reply is held back, since the wait would run out.
    std::unique_ptr<OfficeLawyersController> loaded(std::optional<QString> initial = std::nullopt)
    {
        auto controller = std::make_unique<OfficeLawyersController>(context(), std::move(initial));
        controller->setShown(true);
        controller->load();
        EXPECT_TRUE(processUntil([&] { return !controller->loading(); }));
        return controller;
    }
    QStringList offeredIds(const OfficeLawyersController &controller) const
    {
        QStringList ids;
        for (int row = 0; row < controller.lawyers().rowCount(); ++row) {
            // A record without an integer id is listed as -1, so it shows up in the comparison
            // instead of vanishing.
            ids << QString::number(json::integer(controller.lawyers().record(row), "id").value_or(-1));
        }
        return ids;
    }
};

TEST_F(OfficeLawyersTest, ReadsPagesOfAHundredUpToTheTotal)
{
    serveLawyers(250, 250);
    auto controller = loaded();
    const auto requests = requestsTo(usersPath);
    // The size is asserted, not just expected, because the loop below indexes three requests.
    ASSERT_EQ(requests.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(
            requests[size_t(i)].query, QByteArray("page=") + QByteArray::number(i + 1) + "&page_size=100");
    }
    EXPECT_EQ(controller->lawyers().rowCount(), 250);
    EXPECT_FALSE(controller->error());
    EXPECT_EQ(controller->helpText(), QString());
}

TEST_F(OfficeLawyersTest, OffersOnlyActiveLawyersAndTheOwner)
{
    // One record for each reason to be left out: a role that is not offered, `is_active` false,
    // and `is_active` absent.
    Json users = Json::array({ user(1), user(2, "SECRETARY"), user(3, "HR"), user(4, "FINANCE"),
        user(5, "LAWYER", false), user(6, "LAWYER", std::nullopt), user(7, "OFFICE_OWNER") });
    users[0]["is_active"] = true;
    Json inactiveAsText = user(8);
    // The text "true" is not a boolean, so user 8 is not offered either.
    inactiveAsText["is_active"] = "true";
    users.push_back(inactiveAsText);
    // The total of 8 matches the seven records above plus the one added, so the list counts as
    // complete after one page.
    server_->route("GET", usersPath, jsonReply(Json { { "items", users }, { "total", 8 } }));
    auto controller = loaded(QStringLiteral("2"));
    EXPECT_EQ(offeredIds(*controller), (QStringList { QStringLiteral("1"), QStringLiteral("7") }));
    // A secretary chosen before is no longer chosen, so a required field fails.
    EXPECT_FALSE(controller->selected());
    EXPECT_EQ(controller->validate(true), chooseLawyer);
    // The same empty selection passes when the field is optional.
    EXPECT_FALSE(controller->validate(false));
    EXPECT_TRUE(controller->choose(QStringLiteral("7")));
    EXPECT_FALSE(controller->validate(true));
    // A refused choice returns false and leaves the earlier one standing: 7 is still selected
    // afterwards.
    EXPECT_FALSE(controller->choose(QStringLiteral("2")));
    EXPECT_EQ(controller->selected(), QStringLiteral("7"));
}

TEST_F(OfficeLawyersTest, AnIncompleteOrEndlessListIsAFailureWithNoPartialList)
{
    struct Case {
        const char *name;
        int served;
        qint64 total;
        int requests;
    };
    // In the first case page 1 brings 100 of 120 and page 2 starts at id 101, past the 100 served,
    // so it is empty and the load stops. In the second each page is full, but 100 pages bring only
    // 10,000 of 1,000,000, and the page limit ends the load.
    const Case cases[] = {
        { "an empty second page short of the total", 100, 120, 2 },
        { "full pages toward a total never reached", 1000000, 1000000, 100 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The server's record of requests keeps growing over the cases, so each case counts only
        // what it added.
        const int before = int(requestsTo(usersPath).size());
        serveLawyers(c.served, c.total);
        auto controller = loaded(QStringLiteral("1"));
        EXPECT_EQ(int(requestsTo(usersPath).size()) - before, c.requests);
        EXPECT_EQ(controller->error(), loadError);
        // The users read before the failure are dropped as well, which is why id 1, served on the
        // first page, can't be chosen below.
        EXPECT_EQ(controller->lawyers().rowCount(), 0);
        EXPECT_FALSE(controller->choose(QStringLiteral("1")));
        EXPECT_EQ(controller->validate(true), chooseLawyer);
    }
}

TEST_F(OfficeLawyersTest, ASignInDuringTheLoadGetsTheErrorNotTheUsers)
{
    FakeReply held = jsonReply(Json { { "items", Json::array({ user(1) }) }, { "total", 1 } });
    held.holdUntilReleased = true;
    server_->route("GET", usersPath, held);
    // Built by hand because loaded() waits for the load to end, and this reply stays held until
    // the token has changed.
    OfficeLawyersController controller(context(), std::nullopt);
    controller.setShown(true);
    controller.load();
    EXPECT_EQ(controller.validate(true), chooseLawyer);
    EXPECT_EQ(controller.helpText(), QStringLiteral("Loading office lawyers…"));
    // The request has to reach the server under the first token before the token changes;
    // otherwise the whole load would belong to the new sign-in and nothing would be tested.
    ASSERT_TRUE(processUntil([&] { return requestsTo(usersPath).size() == 1; }));
    // A new sign-in: the same server and office under another token.
    session_->api().setToken(QStringLiteral("tok-other"));
    server_->release(usersPath);
    ASSERT_TRUE(processUntil([&] { return !controller.loading(); }));
    EXPECT_EQ(controller.error(), loadError);
    EXPECT_EQ(controller.lawyers().rowCount(), 0);
}

TEST_F(OfficeLawyersTest, TheFieldLoadsWhenShownRetriesAndReportsAChoice)
{
    // The first load fails, which brings up the retry button with the error as its text and
    // disables the menu.
    server_->route("GET", usersPath, jsonReply("{}", 500));
    QString chosenId, chosenName;
    auto &field = open<OfficeLawyerDropdown>(
        QStringLiteral("Assignee"), true, std::nullopt, [&](const QString &id, const QString &name) {
            chosenId = id;
            chosenName = name;
        });
    auto *retry = field.findChild<QPushButton *>(QStringLiteral("retry"));
    ASSERT_TRUE(processUntil([&] { return retry->isVisible(); }));
    EXPECT_EQ(retry->text(), loadError);
    EXPECT_FALSE(field.menu()->isEnabled());

    // The route is replaced before the click, so the retry meets the good reply.
    server_->route(
        "GET", usersPath, jsonReply(Json { { "items", Json::array({ user(3), user(4) }) }, { "total", 2 } }));
    retry->click();
    // Two users give exactly two entries: the menu holds no extra row for "nothing chosen", and
    // validation below still reports a missing choice.
    ASSERT_TRUE(processUntil([&] { return field.menu()->count() == 2; }));
    EXPECT_FALSE(retry->isVisible());
    EXPECT_TRUE(field.menu()->isEnabled());
    EXPECT_EQ(field.validate(), chooseLawyer);
    field.menu()->setCurrentIndex(1);
    // Setting the index from code doesn't emit activated(), which Qt keeps for the user's own
    // choice, so the test emits it. Row 1 is the second user, id 4.
    Q_EMIT field.menu()->activated(1);
    EXPECT_EQ(chosenId, QStringLiteral("4"));
    EXPECT_EQ(chosenName, QStringLiteral("User 4"));
    EXPECT_FALSE(field.validate());
}

TEST_F(OfficeLawyersTest, AnEmptyOfficeSaysSoAndArabicReadsRightToLeft)
{
    // Set before the field is opened, so that it is built in Arabic.
    language_ = "ar";
    server_->route("GET", usersPath, jsonReply(Json { { "items", Json::array() }, { "total", 0 } }));
    auto &field = open<OfficeLawyerDropdown>(QStringLiteral("المحامي"), false, std::nullopt, nullptr);
    auto *help = field.findChild<QLabel *>(QStringLiteral("help"));
    ASSERT_TRUE(processUntil([&] { return !field.controller().loading(); }));
    // A total of 0 is reached by the first, empty page. That makes it a finished load with a help
    // text, unlike the empty page short of its total above.
    EXPECT_EQ(requestsTo(usersPath).size(), 1u);
    EXPECT_EQ(help->text(), QStringLiteral("لا يوجد محامون نشطون في المكتب"));
    EXPECT_TRUE(test::laidOutRightToLeft(&field));
}

} // namespace
} // namespace rarade
