/*
 * Checks how a saved panel layout, read from a fake server, turns into the personal dashboard's
 * panels. Four tests open the whole page through openWith, which sets the layout reply before the
 * page opens and waits until the controller has stopped loading. The other three build the panels
 * or their controller directly, to look at heights, at an answer that comes too late and at a
 * change of account. What is on screen is judged by the object names of the panel frames,
 * "compact-panel-" plus the panel id.
 */
#include "app/dashboard/personal/personal_dashboard_panels.h"
#include "tests/dashboard/approved_dashboard_test_support.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

// The last test signs in its second account with these same permissions, so there only the role
// and the user id differ.
const Json owner = Json::array({ "cases.read", "sessions.read", "tasks.read", "documents.read" });
constexpr char layoutPath[] = "/api/v1/office/personal/dashboard";

// Builds a layout answer with the panels in the order given. The version is a Json and not an int
// so that a test can send a wrong type, such as the text "3". The list starts as an array so that
// no panels gives [] and not null.
Json savedLayout(std::initializer_list<std::pair<const char *, bool>> panels, Json version = 3)
{
    Json list = Json::array();
    for (const auto &[id, visible] : panels) {
        list.push_back(Json { { "id", id }, { "visible", visible } });
    }
    return Json { { "version", std::move(version) }, { "panels", std::move(list) } };
}

// Eight panels, all visible. The refusal test edits this answer by position, so the order matters:
// index 3 is resume and index 7 is intercom.
Json defaultAnswer()
{
    return savedLayout({ { "attention", true }, { "todaySessions", true }, { "appointments", true },
        { "resume", true }, { "calendar", true }, { "recentDocuments", true }, { "priorityCases", true },
        { "intercom", true } });
}

class PersonalPanelsTest : public test::ApprovedDashboardTest {
protected:
    // The owner's page at 1280 with this answer for the saved layout.
    PersonalDashboardPanels &openWith(test::FakeReply reply)
    {
        signInAs("OFFICE_OWNER", owner);
        routeReads(Json::object());
        server_->route("GET", layoutPath, std::move(reply));
        openAt(1280);
        auto *group = find<PersonalDashboardPanels>("personal-dashboard-panels");
        EXPECT_NE(group, nullptr);
        // A refused or failed read must end the loading as well, since the refusal cases also open
        // through here.
        EXPECT_TRUE(test::processUntil([group] { return !group->controller()->loading(); }));
        settle();
        return *group;
    }
    // The ids come out in the order of knownIds, not in the order on screen, so a test of the
    // saved order has to compare positions. A frame that exists but is hidden is left out.
    static QStringList shownIds(const QWidget &group)
    {
        QStringList ids;
        for (const QString &id : personal_panels::knownIds()) {
            const QWidget *frame = group.findChild<QWidget *>(QStringLiteral("compact-panel-") + id);
            if (frame && frame->isVisible()) {
                ids << id;
            }
        }
        return ids;
    }
};

TEST_F(PersonalPanelsTest, ARefusedLayoutKeepsTheDefaultPanelsAndOffersToReadAgain)
{
    // Each answer breaks one thing in a good layout. For example, renaming index 7 to calendar
    // keeps eight entries but gives calendar twice and no intercom.
    Json seven = defaultAnswer();
    seven["panels"].erase(seven["panels"].begin());
    Json nine = defaultAnswer();
    nine["panels"].push_back(Json { { "id", "intercom" }, { "visible", true } });
    Json twice = defaultAnswer();
    twice["panels"][7]["id"] = "calendar";
    Json news = defaultAnswer();
    news["panels"][3]["id"] = "news";
    Json noVersion = defaultAnswer();
    noVersion.erase("version");
    struct Case {
        const char *name;
        test::FakeReply reply;
    };
    // The 3.0 row is written as raw text because the parser then yields a floating-point number,
    // not the integer that savedLayout would send.
    const Case cases[] = {
        { "seven panels", test::jsonReply(seven) },
        { "nine panels", test::jsonReply(nine) },
        { "calendar twice", test::jsonReply(twice) },
        { "news in place of resume", test::jsonReply(news) },
        { "version missing", test::jsonReply(noVersion) },
        { "version as text", test::jsonReply(savedLayout({}, "3")) },
        { "version 3.0", test::jsonReply(R"({"version": 3.0, "panels": []})") },
        { "a server failure", test::jsonReply(R"({"detail": "down"})", 503) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PersonalDashboardPanels &group = openWith(c.reply);
        ASSERT_TRUE(group.retry()->isVisible());
        EXPECT_EQ(group.retry()->text(), QStringLiteral("Saved layout unavailable; showing default panels."));
        EXPECT_EQ(shownIds(group), personal_panels::knownIds());
        // Counted after the page has opened, because the server is shared by all the cases; the
        // retry must add exactly one read to this number.
        const int reads = server_->requestCount(layoutPath);
        server_->route("GET", layoutPath, test::jsonReply(defaultAnswer()));
        QTest::mouseClick(group.retry(), Qt::LeftButton);
        // The count rises when the request arrives, which is before its answer has been handled,
        // so a second wait for the loading follows.
        ASSERT_TRUE(test::processUntil([&] { return server_->requestCount(layoutPath) == reads + 1; }));
        ASSERT_TRUE(test::processUntil([&] { return !group.controller()->loading(); }));
        // A good answer takes the message away.
        EXPECT_FALSE(group.controller()->errorText().has_value());
    }
}

TEST_F(PersonalPanelsTest, TheArabicMessageAndColumnsStartOnTheRight)
{
    // Set before the page opens, so that the page is built in Arabic.
    language_ = "ar";
    // An answer with neither version nor panels is refused like the cases above, which brings up
    // the message.
    PersonalDashboardPanels &group = openWith(test::jsonReply(R"({"items": [], "total": 0})"));
    EXPECT_EQ(group.retry()->text(), QStringLiteral("تعذر تحميل ترتيبك المحفوظ؛ تُعرض اللوحات الأساسية."));
    EXPECT_TRUE(
        test::firstColumnOnTheRight(group.findChild<QWidget *>(QStringLiteral("compact-panel-attention")),
            group.findChild<QWidget *>(QStringLiteral("compact-panel-todaySessions"))));
}

TEST_F(PersonalPanelsTest, TheSavedLayoutDecidesWhatShowsButTheFourCorePanelsStay)
{
    PersonalDashboardPanels &group = openWith(test::jsonReply(savedLayout({ { "intercom", true },
        { "attention", false }, { "resume", false }, { "todaySessions", true }, { "appointments", false },
        { "calendar", true }, { "recentDocuments", true }, { "priorityCases", false } })));
    EXPECT_FALSE(group.retry()->isVisible());
    // Sorted because shownIds follows knownIds. Attention and appointments were saved as false and
    // still show; resume and priorityCases were saved as false and are gone.
    QStringList shown = shownIds(group);
    shown.sort();
    EXPECT_EQ(shown,
        (QStringList { QStringLiteral("appointments"), QStringLiteral("attention"),
            QStringLiteral("calendar"), QStringLiteral("intercom"), QStringLiteral("recentDocuments"),
            QStringLiteral("todaySessions") }));
    // In the saved order: the intercom comes first, in the first column at the top.
    const QWidget *intercom = group.findChild<QWidget *>(QStringLiteral("compact-panel-intercom"));
    // The same y puts both panels in one row, and the smaller x puts the intercom before attention
    // in a left-to-right page.
    EXPECT_EQ(intercom->y(), group.findChild<QWidget *>(QStringLiteral("compact-panel-attention"))->y());
    EXPECT_LT(intercom->x(), group.findChild<QWidget *>(QStringLiteral("compact-panel-attention"))->x());
}

TEST_F(PersonalPanelsTest, TheLayoutIsReadOnceForTheAccountWhateverRedrawsThePage)
{
    openWith(test::jsonReply(defaultAnswer()));
    // Changing the month and then the day makes the page redraw twice; the count of one read shows
    // that the layout outlives both.
    page_->state().setCalendarMonth(QDate(2026, 5, 1));
    settle();
    page_->state().setSelectedDay(QDate(2026, 5, 3));
    settle();
    EXPECT_EQ(server_->requestCount(layoutPath), 1);
    EXPECT_NE(find<PersonalDashboardPanels>("personal-dashboard-panels"), nullptr);
}

TEST_F(PersonalPanelsTest, PanelsAreDrawnAtTheirHeightsAndAMissingViewLeavesItsRoom)
{
    signInAs("OFFICE_OWNER", owner);
    auto *controller = new PersonalPanelsController(context(), false, QStringLiteral("k"));
    std::unique_ptr<QObject> owned(controller);
    std::map<QString, QWidget *> views;
    for (const QString &id : personal_panels::knownIds()) {
        // Resume gets no entry in the map, so its frame has to be drawn without a view.
        if (id != QLatin1String("resume")) {
            views.emplace(id, new QLabel(id));
        }
    }
    QWidget &group = piece(
        [&](QWidget *window) {
            // The views are moved out of the map here, so this builder can run only once.
            return new PersonalDashboardPanels(context(), controller, std::move(views), false, {}, window);
        },
        1200);
    struct Case {
        const char *id;
        int height;
    };
    for (const Case c : { Case { "priorityCases", 184 }, Case { "calendar", 362 }, Case { "intercom", 144 },
             Case { "recentDocuments", 170 }, Case { "resume", 170 } }) {
        const QWidget *frame
            = group.findChild<QWidget *>(QStringLiteral("compact-panel-") + QLatin1String(c.id));
        ASSERT_NE(frame, nullptr) << c.id;
        EXPECT_EQ(frame->height(), c.height) << c.id;
    }
    const QWidget *resume = group.findChild<QWidget *>(QStringLiteral("compact-panel-resume"));
    // The search goes through all levels, so an empty result means that nothing at all was put
    // into the frame, though it kept its 170 pixels.
    EXPECT_TRUE(resume->findChildren<QWidget *>().isEmpty());
    // The user's own day sits in the agenda's card.
    EXPECT_NE(group.findChild<QWidget *>(QStringLiteral("personal-agenda-card")), nullptr);
}

TEST_F(PersonalPanelsTest, AnAnswerAfterTheGroupWentChangesNothing)
{
    signInAs("OFFICE_OWNER", owner);
    test::FakeReply held = test::jsonReply(savedLayout({ { "attention", true } }, 3));
    held.holdUntilReleased = true;
    server_->route("GET", layoutPath, held);
    auto holder = std::make_unique<QObject>();
    // The holder owns the controller, so deleting the holder deletes it at once, without a turn of
    // the event loop.
    PersonalPanelsController *group = PersonalPanelsController::of(holder.get(), context(), false);
    group->start();
    ASSERT_TRUE(server_->waitForRequests(1));
    // The page goes while the read is held: the group goes with it and its read is dropped.
    QPointer<PersonalPanelsController> first = group;
    holder.reset();
    EXPECT_TRUE(first.isNull());
    // The held answer is let go only now, and settle gives it time to arrive. There is no value
    // left to compare: the test passes if nothing touches the deleted controller.
    server_->releaseAll();
    settle();
}

TEST_F(PersonalPanelsTest, AnotherAccountGetsAGroupOfItsOwn)
{
    signInAs("OFFICE_OWNER", owner);
    QObject holder;
    PersonalPanelsController *first = PersonalPanelsController::of(&holder, context(), false);
    EXPECT_EQ(PersonalPanelsController::of(&holder, context(), false), first);
    // A guarded pointer is needed because a new controller could be given the old one's address,
    // so comparing raw pointers would prove nothing.
    QPointer<PersonalPanelsController> kept = first;
    Json other = officeUser(owner, "LAWYER");
    other["user"]["id"] = "another-user";
    signIn(other);
    // The holder stays the same and only the user id has changed. By the time this call returns,
    // the first controller must be gone.
    PersonalPanelsController *second = PersonalPanelsController::of(&holder, context(), false);
    EXPECT_TRUE(kept.isNull());
    EXPECT_TRUE(second->key().endsWith(QStringLiteral(":another-user")));
}

} // namespace
} // namespace rarade
