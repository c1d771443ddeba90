// A maintenance request's history: its first read, the events it shows, paging by the raw count,
// the sessions, and its failures.
#include "app/office/maintenance_history_page.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/pager.h"
#include "tests/office/muscat_time.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Opens MaintenanceHistoryPage against a fake server and checks what its labels, pager and
// requests show. A test sets the reply with answer() or a route, calls show() to open the page and
// wait for its first read, then looks labels up by object name. The reply must be in place before
// show(), because opening the page starts the read. Tests that open several pages close each one
// before the next.
constexpr const char *historyPath = "/api/v1/maintenance/requests/r-7/history";

// count events, every third of an action the page does not know.
Json events(int count)
{
    Json items = Json::array();
    // Indexes 2, 5, 8 and so on get the unknown action: 50 events hold 16 of them and 34 known
    // ones, while 2 events hold none.
    for (int i = 0; i < count; ++i) {
        items.push_back({ { "action", i % 3 == 2 ? "maintenance.unknown" : "maintenance.action" },
            { "created_at", "2026-01-05T10:30:00Z" } });
    }
    return items;
}

class MaintenanceHistoryTest : public test::PageTest {
protected:
    void answer(Json body) { server_->route("GET", historyPath, jsonReply(std::move(body))); }
    MaintenanceHistoryPage &show(const char *id = "r-7")
    {
        page_ = &open<MaintenanceHistoryPage>(QString::fromLatin1(id));
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // method that returns a reference.
        EXPECT_TRUE(processUntil([&] { return !page_->controller().loading(); }));
        return *page_;
    }
    QStringList texts(const char *name) const
    {
        QStringList out;
        // Hidden labels are found too, so a text listed here is not proof that it can be seen;
        // visible() checks that.
        for (QLabel *label : page_->findChildren<QLabel *>(QLatin1String(name))) {
            out << label->text();
        }
        return out;
    }
    bool visible(const char *name) const
    {
        // The label must exist even while hidden, as the lookup result is used without a null
        // check.
        return page_->findChild<QLabel *>(QLatin1String(name))->isVisible();
    }

    MaintenanceHistoryPage *page_ = nullptr;
};

TEST_F(MaintenanceHistoryTest, TheFirstReadShowsKnownEventsAndTheSessions)
{
    // The middle event has an unknown action and must leave no line. The last one has no
    // created_at, so its time reads as a dash.
    Json items = Json::array({ { { "action", "maintenance.request" },
                                   { "created_at", "2026-01-05T10:30:00Z" } },
        { { "action", "maintenance.screenshot" } }, { { "action", "maintenance.authorization.revoked" } } });
    // Here the sessions come wrapped in an object with items; a later test sends them as a bare
    // array, and the page reads both.
    answer({ { "items", items },
        { "sessions",
            { { "items",
                Json::array({ { { "staff_identifier", "support.k" }, { "started_at", "2026-01-05T10:31:00Z" },
                    { "expires_at", "2026-01-05T11:01:00Z" },
                    { "last_activity_at", "2026-01-05T10:40:00Z" } } }) } } } });
    show();
    EXPECT_EQ(page_->windowTitle(), QStringLiteral("Maintenance and audit history"));
    const auto sent = requestsTo(historyPath, "GET");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().query, QByteArray("offset=0&limit=50"));
    EXPECT_EQ(texts("eventLabel"),
        (QStringList { QStringLiteral("Technical maintenance requested"),
            QStringLiteral("Technical authorization revoked") }));
    // Times are shown four hours ahead of UTC, so 10:30Z reads 14:30. Two entries, not three, show
    // that the unknown event leaves no time either.
    EXPECT_EQ(texts("eventTime"), (QStringList { QStringLiteral("2026-01-05 14:30"), QStringLiteral("—") }));
    EXPECT_FALSE(visible("noResults"));
    EXPECT_EQ(texts("staff"), QStringList { QStringLiteral("Support staff: support.k") });
    EXPECT_EQ(texts("started"), QStringList { QStringLiteral("Started at: 2026-01-05 14:31") });
    EXPECT_EQ(texts("revoked"), QStringList { QStringLiteral("Revoked at: —") });
    EXPECT_EQ(
        texts("lastActivity"), QStringList { QStringLiteral("Last technical activity: 2026-01-05 14:40") });
}

TEST_F(MaintenanceHistoryTest, NextFollowsTheRawCountOfAPageAndThePagerCountsPages)
{
    struct Case {
        int events;
        bool next;
    };
    // The limit is 50, so a page of 50 may have a successor and one of 49 may not. With 50 events
    // only 34 labels are drawn, yet next stays enabled: the raw count decides, not the drawn one.
    for (const Case &item : { Case { 50, true }, Case { 49, false }, Case { 0, false } }) {
        SCOPED_TRACE(item.events);
        answer({ { "items", events(item.events) } });
        show();
        EXPECT_EQ(page_->pager()->nextButton()->isEnabled(), item.next);
        EXPECT_FALSE(page_->pager()->previousButton()->isEnabled());
        EXPECT_EQ(texts("eventLabel").size(), item.events - item.events / 3);
        closePage();
    }

    answer({ { "items", events(50) } });
    show();
    // The route ignores the query and answers 50 events each time, so next can be pressed again.
    // Offset 100 with a limit of 50 is page 3.
    for (const char *query : { "offset=50&limit=50", "offset=100&limit=50" }) {
        page_->pager()->nextButton()->click();
        // Waits for the end of loading as well as for the query, so the next click meets a page
        // that has settled.
        ASSERT_TRUE(processUntil(
            [&] { return requestsTo(historyPath).back().query == query && !page_->controller().loading(); }));
    }
    EXPECT_EQ(page_->pager()->pageLabel()->text(), QStringLiteral("3"));
    EXPECT_TRUE(page_->pager()->nextButton()->isEnabled()) << "a full last page still offers the next";
    page_->pager()->previousButton()->click();
    ASSERT_TRUE(processUntil([&] { return requestsTo(historyPath).back().query == "offset=50&limit=50"; }));
}

TEST_F(MaintenanceHistoryTest, AnEmptyHistoryAndAFailedOneAreToldApart)
{
    answer(
        { { "items", Json::array() }, { "sessions", Json::array({ { { "staff_identifier", "s-1" } } }) } });
    show();
    EXPECT_TRUE(visible("noResults"));
    EXPECT_EQ(texts("noResults"), QStringList { QStringLiteral("No matching records") });
    EXPECT_EQ(texts("staff"), QStringList { QStringLiteral("Support staff: s-1") });
    EXPECT_FALSE(visible("error"));
    closePage();

    struct Case {
        const char *name;
        const char *id;
        test::FakeReply reply;
        const char *error;
    };
    // The three failures differ in where they arise: a refused status, a body that is an array,
    // and an id that cannot form a path. The last has a valid reply waiting, so its error can only
    // come from the id.
    for (const Case &item : { Case { "refused", "r-7", jsonReply(R"({"detail":"no"})", 403),
                                  "You do not have permission for this action." },
             Case { "not an object", "r-7", jsonReply(R"([])"),
                 "The office server returned an invalid response. Refresh or contact support." },
             Case { "no path", "..", jsonReply("{}"),
                 "The office server returned an invalid response. Refresh or contact support." } }) {
        SCOPED_TRACE(item.name);
        server_->route("GET", historyPath, item.reply);
        const int before = server_->requestCount();
        show(item.id);
        EXPECT_TRUE(visible("error"));
        EXPECT_EQ(texts("error"), QStringList { QLatin1String(item.error) });
        EXPECT_FALSE(visible("noResults"));
        EXPECT_TRUE(texts("staff").isEmpty());
        // For this id the error must appear without any request having left.
        if (QLatin1String(item.id) == u"..") {
            EXPECT_EQ(server_->requestCount(), before);
        }
        closePage();
    }
}

TEST_F(MaintenanceHistoryTest, InArabicTheHistoryReadsRightToLeftWithTimesLeftToRight)
{
    language_ = "ar";
    // Two events stay below the first unknown index, so both are drawn and the front label is the
    // known action's Arabic text.
    answer({ { "items", events(2) } });
    show();
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    QLabel *time = page_->findChild<QLabel *>(QStringLiteral("eventTime"));
    ASSERT_NE(time, nullptr);
    // The time is wrapped in a left-to-right isolate, which keeps the surrounding Arabic from
    // reordering its date and hour.
    EXPECT_EQ(time->text(), isolatedLeftToRight(QStringLiteral("2026-01-05 14:30")));
    EXPECT_EQ(texts("eventLabel").front(), QStringLiteral("إجراء فني مخول"));
}

} // namespace
} // namespace rarade
