/*
 * Drives the support centre page over a scripted server and checks both what it asks for and what
 * it shows. Tests serve answers by path, open the page on the user's own requests or the central
 * queue, act through its widgets or controller, and wait with loadedSince until one more load has
 * ended. Requests and notices pile up during a test, so loops take a count or clear the notices
 * first. Since the page reads on opening, answers, sign-in and language are set before it.
 */
#include "tests/support_desk/support_center_test.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QTest>

#include <functional>

namespace rarade {
namespace {

using test::fullAccess;
using test::jsonReply;
using test::processUntil;
using test::settleWidgets;
using test::ticketsPage;

// Keeps the pairs in the order given, as the comparisons below check the order of the query as
// well as its values.
url::QueryItems items(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    url::QueryItems out;
    for (const auto &[key, value] : pairs) {
        out.emplace_back(QString::fromLatin1(key), QString::fromLatin1(value));
    }
    return out;
}

class SupportCenterQueryTest : public test::SupportCenterTest { };

// q is sent even when blank, while an unset filter is left out. A change of filter goes back to
// page 1, though the page was on 2.
TEST_F(SupportCenterQueryTest, TheTicketListsQueryFollowsTheViewSearchFiltersAndPage)
{
    // 45 tickets at 20 a page make 3 pages, so nextPage has somewhere to go.
    serve("/support/tickets", ticketsPage(Json::array(), 45));
    const struct {
        const char *name;
        bool central;
        std::function<void(SupportCenter &)> drive;
        url::QueryItems query;
    } cases[] = {
        { "blank search", false, nullptr,
            items({ { "scope", "mine" }, { "q", "" }, { "page", "1" }, { "page_size", "20" } }) },
        { "blanks only", false,
            [](SupportCenter &page) {
                page.searchField()->setText(QStringLiteral("   "));
                QTest::keyClick(page.searchField(), Qt::Key_Return);
            },
            items({ { "scope", "mine" }, { "q", "" }, { "page", "1" }, { "page_size", "20" } }) },
        { "a status on page 2", false,
            [this](SupportCenter &page) {
                // The filter is chosen while the load of page 2 is still under way; the last query
                // must carry page 1.
                page.controller().nextPage();
                choose("ticketStatus", 3);
            },
            items({ { "scope", "mine" }, { "q", "" }, { "page", "1" }, { "page_size", "20" },
                { "status", "DIAGNOSING" } }) },
        { "every filter", false,
            [this](SupportCenter &) {
                // Index 0 stands for all, so the real entries start at 1: here 7 is CLOSED, 1 is
                // P0 and 5 is sync. The three choices follow each other without a wait, and the
                // last query has to hold them all.
                choose("ticketStatus", 7);
                choose("ticketPriority", 1);
                choose("problemCategory", 5);
            },
            items({ { "scope", "mine" }, { "q", "" }, { "page", "1" }, { "page_size", "20" },
                { "status", "CLOSED" }, { "priority", "P0" }, { "category", "sync" } }) },
        { "a status, then all, from page 2", false,
            [this](SupportCenter &page) {
                choose("ticketStatus", 2);
                page.controller().nextPage();
                // Back to the first entry, which drops status from the query instead of sending it
                // blank.
                choose("ticketStatus", 0);
            },
            items({ { "scope", "mine" }, { "q", "" }, { "page", "1" }, { "page_size", "20" } }) },
        { "the central queue", true, nullptr,
            items({ { "scope", "central" }, { "q", "" }, { "page", "1" }, { "page_size", "20" } }) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SupportCenter &page = openCenter(c.central);
        // A case without a step checks the query of the opening load; an empty std::function must
        // not be called.
        if (c.drive) {
            c.drive(page);
            ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        }
        EXPECT_EQ(lastTicketQuery(), c.query);
        closePage();
    }
}

TEST_F(SupportCenterQueryTest, EnterSearchesFromPageOneAndTypingAloneSendsNothing)
{
    serve("/support/tickets", ticketsPage(Json::array(), 45));
    SupportCenter &page = openCenter(false);
    page.controller().nextPage();
    // The argument is the count of loads already seen: opening made 1, so this waits for the
    // second.
    ASSERT_TRUE(loadedSince(1));
    const size_t before = loads();
    QTest::keyClicks(page.searchField(), QStringLiteral("  4100 "));
    // Gives a load wrongly started by the typing time to show up before the count is compared.
    settleWidgets();
    EXPECT_EQ(loads(), before);
    // Items run scope, q, page, page_size, so index 2 is the page, still 2 from before the typing.
    EXPECT_EQ(lastTicketQuery()[2].second, QStringLiteral("2"));
    QTest::keyClick(page.searchField(), Qt::Key_Return);
    ASSERT_TRUE(loadedSince(before));
    // The blanks around 4100 are trimmed, and the new search begins at page 1.
    EXPECT_EQ(lastTicketQuery(),
        items({ { "scope", "mine" }, { "q", "4100" }, { "page", "1" }, { "page_size", "20" } }));
}

class SupportCenterLoadTest : public test::SupportCenterTest { };

TEST_F(SupportCenterLoadTest, OneLoadReadsOneAfterAnotherAndOnlyWhatTheAccessAllows)
{
    const QStringList common { QStringLiteral("/support/access"), QStringLiteral("/support/tickets"),
        QStringLiteral("/support/knowledge"), QStringLiteral("/diagnostics/reports") };
    // after lists the reads that follow the common four. A capability counts only as a JSON true:
    // with can_delegate given as 1 the grants are not read, and with can_knowledge_manage absent
    // the admin knowledge is not. On the user's own view even full access adds nothing.
    const struct {
        bool central;
        Json access;
        QStringList after;
    } cases[] = {
        { false, fullAccess(), {} },
        { true, fullAccess(),
            { QStringLiteral("/support/admin/metrics"), QStringLiteral("/support/admin/knowledge"),
                QStringLiteral("/support/admin/grants") } },
        { true, Json { { "can_manage", true }, { "can_delegate", true } },
            { QStringLiteral("/support/admin/metrics"), QStringLiteral("/support/admin/grants") } },
        { true, Json { { "can_manage", true }, { "can_knowledge_manage", true }, { "can_delegate", 1 } },
            { QStringLiteral("/support/admin/metrics"), QStringLiteral("/support/admin/knowledge") } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.access.dump());
        serve("/support/access", c.access);
        // Earlier cases' reads stay in the list, so mid(before) below leaves this page's reads, in
        // the order they were sent.
        const qsizetype before = readPaths().size();
        SupportCenter &page = openCenter(c.central);
        EXPECT_EQ(readPaths().mid(before), common + c.after);
        EXPECT_TRUE(page.errorText()->isHidden());
        // Without a capability neither its button nor its section shows.
        const bool knowledge = c.after.contains(QStringLiteral("/support/admin/knowledge"));
        const bool delegation = c.after.contains(QStringLiteral("/support/admin/grants"));
        EXPECT_EQ(button("newKnowledge") != nullptr, knowledge);
        EXPECT_EQ(button("delegateSupport") != nullptr, delegation);
        EXPECT_EQ(shownPiece(QStringLiteral("reviews")) != nullptr, knowledge);
        EXPECT_EQ(shownPiece(QStringLiteral("delegations")) != nullptr, delegation);
        // Maintenance needs no further capability in the queue, unlike the two sections above.
        EXPECT_EQ(button("secureMaintenance") != nullptr, c.central);
        closePage();
    }
}

TEST_F(SupportCenterLoadTest, AFilterChangeDuringALoadLeavesOnlyTheNewerLoadsResults)
{
    // The first load's tickets and the second load's solutions are held.
    auto ticketsAsked = std::make_shared<std::atomic<int>>(0);
    // The ticket's id and subject follow the query, so First can come only from the unfiltered
    // load and Second from the filtered one. The first request is held and later ones are answered
    // at once.
    server_->route("GET", "/api/v1/support/tickets", [ticketsAsked](const test::FakeRequest &request) {
        const bool first = ticketsAsked->fetch_add(1) == 0;
        const bool filtered = request.query.contains("status=NEW");
        test::FakeReply reply = jsonReply(ticketsPage(
            Json::array({ { { "id", filtered ? 2 : 1 }, { "subject", filtered ? "Second" : "First" } } }),
            1));
        reply.holdUntilReleased = first;
        return reply;
    });
    test::FakeReply held = jsonReply(Json::array());
    // Holds the second load after its tickets, so the stale answer can arrive while the newer load
    // is still running.
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/support/knowledge", held);

    // Opened by hand, since the first load can't end yet; page_ is set for the fixture's helpers.
    SupportCenter &page = open<SupportCenter>(false);
    page_ = &page;
    ASSERT_TRUE(processUntil([&] { return *ticketsAsked == 1; }));
    EXPECT_FALSE(page.refreshButton()->isEnabled());
    choose("ticketStatus", 1);
    // A knowledge request means the second load already has its tickets, as the reads go one after
    // another.
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/support/knowledge").size() == 1; }));

    // The stale answer arrives now. It must not add rows, end the loading state or enable Refresh.
    server_->release("/api/v1/support/tickets");
    settleWidgets(std::chrono::milliseconds(100));
    EXPECT_TRUE(page.controller().loading());
    EXPECT_FALSE(page.refreshButton()->isEnabled());
    // The newer load has its ticket by now, yet nothing is shown until all its reads are done.
    EXPECT_EQ(page.controller().tickets().rowCount(), 0);
    // Still one: the overtaken load stops instead of going on to its own knowledge read.
    EXPECT_EQ(requestsTo("/api/v1/support/knowledge").size(), 1u);

    server_->release("/api/v1/support/knowledge");
    ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
    EXPECT_TRUE(page.refreshButton()->isEnabled());
    EXPECT_TRUE(shownPiece(QStringLiteral("ticket-2")));
    // Looked up without regard to visibility: no ticket-1 exists, not even a hidden one.
    EXPECT_FALSE(page.findChild<QWidget *>(QStringLiteral("ticket-1")));
    EXPECT_EQ(texts("ticket-subject"), QStringList { QStringLiteral("Second") });
}

TEST_F(SupportCenterLoadTest, TheCentralQueueWithoutManagementIsRefusedAndReadsNothingMore)
{
    // The text "true", an absent key and false all refuse, and the other capabilities don't make
    // up for can_manage.
    const Json refused[] = { Json { { "can_manage", "true" }, { "can_knowledge_manage", true } },
        Json { { "can_delegate", true } }, Json { { "can_manage", false } } };
    for (const Json &access : refused) {
        SCOPED_TRACE(access.dump());
        serve("/support/access", access);
        const qsizetype before = readPaths().size();
        SupportCenter &page = openCenter(true);
        // The refusal comes from the access read itself, so the load ends after that one request.
        EXPECT_EQ(readPaths().mid(before), QStringList { QStringLiteral("/support/access") });
        EXPECT_TRUE(page.errorText()->isVisibleTo(&page));
        EXPECT_EQ(page.errorText()->text(), QStringLiteral("You do not have permission for this action."));
        for (const char *name : { "newKnowledge", "secureMaintenance", "delegateSupport", "newComplaint" }) {
            EXPECT_FALSE(button(name)) << name;
        }
        EXPECT_FALSE(shownPiece(QStringLiteral("metrics")));
        EXPECT_FALSE(shownPiece(QStringLiteral("reviews")));
        EXPECT_FALSE(shownPiece(QStringLiteral("delegations")));
        EXPECT_EQ(page.controller().tickets().rowCount(), 0);
        closePage();
    }
}

TEST_F(SupportCenterLoadTest, WrongShapesReadAsAnInvalidResponse)
{
    const QString invalid
        = QStringLiteral("The office server returned an invalid response. Refresh or contact support.");
    // Each case spoils one read: a list where an object belongs, or a total given as the text "3".
    const struct {
        const char *path;
        Json answer;
    } cases[] = {
        { "/support/access", Json::array() },
        { "/support/tickets", Json::array() },
        { "/support/tickets", ticketsPage(Json::array(), "3") },
        { "/support/admin/metrics", Json::array() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.dump());
        // Restores the good answers first, or the path spoiled by the previous case would fail
        // this one too.
        serveDefaults();
        serve(c.path, c.answer);
        SupportCenter &page = openCenter(true);
        EXPECT_EQ(page.errorText()->text(), invalid);
        // In the metrics case the tickets were answered properly and still don't show: a load that
        // fails shows none of its rows.
        EXPECT_EQ(page.controller().tickets().rowCount(), 0);
        closePage();
    }
}

class SupportCenterPagingTest : public test::SupportCenterTest { };

TEST_F(SupportCenterPagingTest, ThePagingRowFollowsTheTotal)
{
    // 20 tickets fill one page and hide the row; one more makes 2 pages. Totals far beyond the
    // range of int show 2147483647 pages, even 2^64 - 1, written out in the last case.
    const struct {
        const char *total;
        bool shown;
        QString text;
        bool next;
    } cases[] = {
        { "20", false, {}, false },
        { "21", true, QStringLiteral("1 / 2"), true },
        // Cut to 20.
        { "20.9", false, {}, false },
        { "1e308", true, QStringLiteral("1 / 2147483647"), true },
        { "18446744073709551615", true, QStringLiteral("1 / 2147483647"), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.total);
        // The total goes in as raw JSON text, so forms such as 20.9 and 1e308 reach the page
        // exactly as written.
        server_->route("GET", "/api/v1/support/tickets",
            jsonReply(QByteArray(R"({"items": [], "total": )") + c.total + "}"));
        SupportCenter &page = openCenter(false);
        EXPECT_TRUE(page.errorText()->isHidden());
        Pager *pager = page.pager();
        EXPECT_EQ(pager->isVisibleTo(&page), c.shown);
        // Text and buttons mean something only while the row shows.
        if (c.shown) {
            EXPECT_EQ(pager->text(), c.text);
            EXPECT_FALSE(pager->previousButton()->isEnabled());
            EXPECT_EQ(pager->nextButton()->isEnabled(), c.next);
            EXPECT_EQ(pager->previousButton()->text() + u'|' + pager->nextButton()->text(),
                QStringLiteral("Previous page|Next page"));
        }
        closePage();
    }
}

TEST_F(SupportCenterPagingTest, TheLastPageDisablesNextAndPreviousReturns)
{
    // 21 tickets at 20 a page, so page 2 is the last.
    serve("/support/tickets", ticketsPage(Json::array(), 21));
    SupportCenter &page = openCenter(false);
    QTest::mouseClick(page.pager()->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(loadedSince(1));
    EXPECT_EQ(lastTicketQuery()[2].second, QStringLiteral("2"));
    EXPECT_EQ(page.pager()->text(), QStringLiteral("2 / 2"));
    EXPECT_FALSE(page.pager()->nextButton()->isEnabled());
    EXPECT_TRUE(page.pager()->previousButton()->isEnabled());
    QTest::mouseClick(page.pager()->previousButton(), Qt::LeftButton);
    ASSERT_TRUE(loadedSince(2));
    EXPECT_EQ(lastTicketQuery()[2].second, QStringLiteral("1"));
}

class SupportCenterFiguresTest : public test::SupportCenterTest { };

TEST_F(SupportCenterFiguresTest, TheQueueFiguresAndTheirCategories)
{
    // The values differ in kind. Those written with a fraction or exponent show one decimal
    // (12.345 as 12.3, 1e3 as 1000.0, 0.05 as 0.1), the integer 7 and the text "9" show as they
    // are, and null or a missing key reads as unavailable.
    server_->route("GET", "/api/v1/support/admin/metrics",
        jsonReply(R"({"new": 12.345, "open": 1e3, "resolved": 7, "closed": null, "critical_sample": "9",
                      "average_response_seconds": 0.05, "category_counts": {"upload": 3, "SYNC": 1}})"));
    SupportCenter &page = openCenter(true);
    const auto &metrics = page.controller().metrics();
    QStringList shown;
    for (const auto &metric : metrics) {
        shown << metric.label + QStringLiteral(" = ") + metric.value;
    }
    const QString unavailable = QStringLiteral("UNAVAILABLE — unavailable on this platform");
    EXPECT_EQ(shown,
        QStringList({ QStringLiteral("New requests = 12.3"), QStringLiteral("Open requests = 1000.0"),
            QStringLiteral("Resolved requests = 7"), QStringLiteral("Closed requests = ") + unavailable,
            QStringLiteral("Critical requests (sample) = 9"),
            QStringLiteral("Overdue requests (sample) = ") + unavailable,
            QStringLiteral("Average response (seconds) = 0.1"),
            QStringLiteral("Average resolution (seconds) = ") + unavailable }));
    QWidget *tiles = shownPiece(QStringLiteral("metrics"));
    ASSERT_TRUE(tiles);
    QStringList drawn;
    // Checks that the tiles draw the controller's figures too; name and value are separate labels.
    for (QLabel *label : tiles->findChildren<QLabel *>()) {
        drawn << label->text();
    }
    EXPECT_TRUE(drawn.contains(QStringLiteral("12.3")) && drawn.contains(QStringLiteral("New requests")))
        << drawn.join(u'|').toStdString();

    QStringList chips;
    // Category keys match in either case: upload and SYNC both find their wording.
    for (auto *chip : page.findChildren<QAbstractButton *>(QStringLiteral("category-chip"))) {
        chips << chip->text();
    }
    EXPECT_EQ(chips, QStringList({ QStringLiteral("File upload: 3"), QStringLiteral("Synchronization: 1") }));
    EXPECT_EQ(texts("frequent-problems"), QStringList { QStringLiteral("Recurring problem categories") });
    EXPECT_EQ(texts("sample-hint"),
        QStringList {
            QStringLiteral("Timing and critical/overdue figures use the latest 1,000 authorized tickets.") });
}

TEST_F(SupportCenterFiguresTest, NoFiguresWithoutMetricsOrOutsideTheQueue)
{
    // An empty object gives no figures at all. One holding just an empty category list gives the 8
    // figures but no chips, and the user's own view shows none although the server has some.
    const struct {
        bool central;
        Json metrics;
    } cases[] = { { true, Json::object() }, { true, Json { { "category_counts", Json::array() } } },
        { false, Json { { "new", 3 }, { "category_counts", { { "upload", 1 } } } } } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.metrics.dump());
        serve("/support/admin/metrics", c.metrics);
        SupportCenter &page = openCenter(c.central);
        // The count is 8 or nothing: a missing figure is listed as unavailable, not dropped.
        EXPECT_EQ(page.controller().metrics().size(), c.metrics.empty() || !c.central ? 0u : 8u);
        EXPECT_FALSE(page.controller().categoryChips());
        EXPECT_FALSE(shownPiece(QStringLiteral("frequent-problems")));
        closePage();
    }
}

class SupportCenterCardsTest : public test::SupportCenterTest { };

// An opener that keeps the ticket open until closed completes.
Task<> heldOpen(std::shared_ptr<QStringList> opened, std::shared_ptr<Completion<>> closed, QString id)
{
    // Recorded before the wait, so the test can see the opening while the ticket is still open.
    // The parameters are taken by value and live in the coroutine until closed completes.
    opened->append(id);
    co_await *closed;
}

TEST_F(SupportCenterCardsTest, ATicketCardReadsItsLabels)
{
    // The first ticket has an id and nothing else: its subject is blank and the labels fall back
    // to New, P2 and Details. The ids 5 and "t-6" show that numbers and texts both name a card.
    serve("/support/tickets",
        ticketsPage(Json::array({ { { "id", 5 } },
                        { { "id", "t-6" }, { "subject", "Sync" }, { "status", "ESCALATED" },
                            { "priority", "P0" }, { "category", "SYNC" } } }),
            2));
    SupportCenter &page = openCenter(false);
    EXPECT_TRUE(shownPiece(QStringLiteral("ticket-5")));
    EXPECT_TRUE(shownPiece(QStringLiteral("ticket-t-6")));
    EXPECT_EQ(texts("ticket-subject"), QStringList({ QString(), QStringLiteral("Sync") }));
    EXPECT_EQ(texts("ticket-labels"),
        QStringList({ QStringLiteral("New · P2 — normal · Details"),
            QStringLiteral("Escalated · P0 — critical · Synchronization") }));
    EXPECT_TRUE(page.findChild<QLabel *>(QStringLiteral("no-tickets"))->isHidden());

    serve("/support/tickets", ticketsPage(Json::array(), 0));
    // Loads again with an empty list, so the notice appears in place of the cards that were there.
    page.controller().load();
    ASSERT_TRUE(loadedSince(1));
    EXPECT_TRUE(shownPiece<QLabel>(QStringLiteral("no-tickets")));
    EXPECT_EQ(shownPiece<QLabel>(QStringLiteral("no-tickets"))->text(),
        QStringLiteral("No support requests found"));
}

TEST_F(SupportCenterCardsTest, TappingATicketOpensItsDialogAndLoadsAfterItCloses)
{
    serve("/support/tickets/7", Json { { "subject", "Upload fails" } });
    SupportCenter &page = openCenter(false);
    QWidget *card = shownPiece(QStringLiteral("ticket-7"));
    ASSERT_TRUE(card);
    QTest::mouseClick(card, Qt::LeftButton);
    auto *dialog = test::shownWindow<SupportTicketDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->controller().ticketId(), QStringLiteral("7"));
    EXPECT_EQ(dialog->parentWidget(), &page);
    // Lets the dialog finish its own read before it is closed.
    ASSERT_TRUE(processUntil([&] { return !dialog->controller().busy(); }));
    // No reload while the dialog is open, and no navigation either: the ticket opens as a window
    // over the page.
    EXPECT_EQ(loads(), 1u);
    EXPECT_TRUE(navigator_.requests.empty());
    dialog->closeButton()->click();
    ASSERT_TRUE(loadedSince(1));
    // A second reload would show up here, so exactly one follows the closing.
    settleWidgets();
    EXPECT_EQ(loads(), 2u);
}

TEST_F(SupportCenterCardsTest, AGivenOpenerIsAwaitedBeforeTheReload)
{
    auto opened = std::make_shared<QStringList>();
    auto closed = std::make_shared<Completion<>>();
    SupportCenterOptions options;
    // Takes the place of the ticket dialog. The page has to await the returned task, which ends
    // when the test completes closed.
    options.openTicket
        = [opened, closed](QString id, DiagnoseTicket) { return heldOpen(opened, closed, std::move(id)); };
    // Opened directly to pass the options; loadedSince(0) then waits for the first load.
    page_ = &open<SupportCenter>(false, std::move(options));
    ASSERT_TRUE(loadedSince(0));
    QTest::mouseClick(shownPiece(QStringLiteral("ticket-7")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return !opened->isEmpty(); }));
    // Time for an early reload to show itself; the count must stay at 1 while the opener is
    // waiting.
    settleWidgets();
    EXPECT_EQ(*opened, QStringList { QStringLiteral("7") });
    EXPECT_EQ(loads(), 1u);
    closed->complete();
    EXPECT_TRUE(loadedSince(1));
}

class SupportCenterFilingTest : public test::SupportCenterTest { };

TEST_F(SupportCenterFilingTest, AComplaintIsPostedUnderTheFormsKeyThenNoticedAndLoaded)
{
    server_->route("POST", "/api/v1/support/tickets", jsonReply(R"({"id": 8})"));
    // The two buttons share one form and one path and differ in title and in the kind sent.
    const struct {
        const char *button;
        const char *title;
        const char *kind;
    } cases[] = { { "newComplaint", "Submit a complaint", "complaint" },
        { "newSuggestion", "Send a suggestion", "suggestion" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        notices_.clear();
        SupportCenter &page = openCenter(false);
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        EditDialog *dialog = form();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QLatin1String(c.title));
        EXPECT_EQ(test::fieldKeys(*dialog),
            QStringList(
                { QStringLiteral("subject"), QStringLiteral("category"), QStringLiteral("description") }));
        // Read while the form is open, to be compared with the header of the request it sends.
        const QString key = dialog->controller().idempotencyKey();
        const size_t before = loads();
        // The category is left alone, so general in the body is the form's default.
        ASSERT_TRUE(test::saveForm(dialog,
            { { QStringLiteral("subject"), QStringLiteral("Upload fails") },
                { QStringLiteral("description"), QStringLiteral("Step one") } }));
        ASSERT_TRUE(loadedSince(before));
        settleWidgets();
        EXPECT_EQ(loads(), before + 1);
        EXPECT_EQ(lastBody("/api/v1/support/tickets"),
            Json({ { "subject", "Upload fails" }, { "category", "general" }, { "description", "Step one" },
                { "kind", c.kind } }));
        EXPECT_EQ(
            requestsTo("/api/v1/support/tickets", "POST").back().header("Idempotency-Key"), key.toLatin1());
        EXPECT_EQ(notices_, QStringList { QStringLiteral("Request submitted. Track responses here.") });
        (void)page;
        closePage();
    }
}

TEST_F(SupportCenterFilingTest, ARefusedFilingStaysInItsFormAndNothingReloads)
{
    // The 503 is shown as a text in the form, which stays open; there is neither notice nor
    // reload.
    server_->route("POST", "/api/v1/support/tickets", jsonReply(R"({"error": {"code": "busy"}})", 503));
    openCenter(false);
    QTest::mouseClick(button("newComplaint"), Qt::LeftButton);
    EditDialog *dialog = form();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(test::saveForm(dialog,
        { { QStringLiteral("subject"), QStringLiteral("S") },
            { QStringLiteral("description"), QStringLiteral("D") } }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->controller().error(),
        QStringLiteral("This server operation is currently unavailable. Retry later or contact the office "
                       "administrator."));
    settleWidgets();
    EXPECT_EQ(loads(), 1u);
    EXPECT_TRUE(notices_.isEmpty());
    dialog->reject();
}

TEST_F(SupportCenterFilingTest, NoFilingWithoutTheWritePermissionNorInTheQueue)
{
    // One case lacks the permission, the other has it but opens the queue; filing needs both the
    // permission and the user's own view.
    const struct {
        Json permissions;
        bool central;
    } cases[] = { { Json::array(), false }, { Json::array({ "support.write" }), true } };
    for (const auto &c : cases) {
        // Signed in again before opening, so that the page is built with these permissions.
        signIn(officeUser(c.permissions));
        openCenter(c.central);
        EXPECT_FALSE(button("newComplaint"));
        EXPECT_FALSE(button("newSuggestion"));
        // The approved solutions are still read.
        EXPECT_EQ(page_->controller().solutions().rowCount(), 1);
        closePage();
    }
}

class SupportCenterKnowledgeTest : public test::SupportCenterTest { };

TEST_F(SupportCenterKnowledgeTest, SolutionsReadInTheUsersLanguage)
{
    for (const char *language : { "en", "ar" }) {
        language_ = language;
        openCenter(false);
        // std::string makes == compare the letters; two char pointers would compare addresses.
        EXPECT_EQ(texts("solution-reply"),
            QStringList { language == std::string("ar") ? QStringLiteral("انتظر الاتصال")
                                                        : QStringLiteral("Wait for the connection") });
        QLabel *headingLabel = page_->findChild<QLabel *>(QStringLiteral("solutions-heading"));
        ASSERT_TRUE(headingLabel);
        EXPECT_EQ(headingLabel->text(),
            language == std::string("ar") ? QStringLiteral("الحلول المعتمدة")
                                          : QStringLiteral("Approved solutions"));
        closePage();
    }
}

TEST_F(SupportCenterKnowledgeTest, ReviewsAndDelegationsShowWhatTheirRecordsSay)
{
    // Without approved the article counts as waiting, so 13 gets a review card and 14 doesn't. It
    // names no action either, and the card shows Contact support.
    serve("/support/admin/knowledge",
        Json::array({ { { "id", 13 }, { "title", "Pending" }, { "response_ar", "ع" }, { "response_en", "E" },
                          { "required_cause", "NETWORK" } },
            { { "id", 14 }, { "title", "Done" }, { "approved", true } } }));
    // A null scope covers all offices and a null revoked_at means the grant is active. User ids
    // come as a number or a text.
    serve("/support/admin/grants",
        Json::array({ { { "id", 301 }, { "user_id", 27 }, { "scope_tenant_id", nullptr },
                          { "support_role", "SUPPORT_ADMIN" }, { "revoked_at", nullptr } },
            { { "id", 302 }, { "user_id", "u-31" }, { "scope_tenant_id", "office-2" },
                { "support_role", "SUPPORT_AGENT" }, { "revoked_at", "2026-12-01T10:00:00Z" } } }));
    SupportCenter &page = openCenter(true);
    EXPECT_TRUE(page.findChild<QWidget *>(QStringLiteral("review-13")));
    EXPECT_FALSE(page.findChild<QWidget *>(QStringLiteral("review-14")));
    EXPECT_EQ(texts("review-cause"), QStringList { QStringLiteral("Required verified cause code: NETWORK") });
    EXPECT_EQ(texts("review-action"), QStringList { QStringLiteral("Suggested action: Contact support") });
    EXPECT_EQ(texts("review-english"), QStringList { QStringLiteral("E") });

    EXPECT_EQ(texts("grant-title"),
        QStringList(
            { QStringLiteral("Support administrator · 27"), QStringLiteral("Support agent · u-31") }));
    EXPECT_EQ(texts("grant-scope"),
        QStringList({ QStringLiteral("Office identifier (blank = all offices): All"),
            QStringLiteral("Office identifier (blank = all offices): office-2") }));
    QWidget *active = page.findChild<QWidget *>(QStringLiteral("grant-301"));
    QWidget *revoked = page.findChild<QWidget *>(QStringLiteral("grant-302"));
    ASSERT_TRUE(active && revoked);
    // Only an active grant can be revoked; the other carries the word Revoked instead of the
    // button.
    EXPECT_TRUE(active->findChild<QToolButton *>(QStringLiteral("revokeSupport")));
    EXPECT_FALSE(revoked->findChild<QToolButton *>(QStringLiteral("revokeSupport")));
    ASSERT_TRUE(revoked->findChild<QLabel *>(QStringLiteral("grant-revoked")));
    EXPECT_EQ(
        revoked->findChild<QLabel *>(QStringLiteral("grant-revoked"))->text(), QStringLiteral("Revoked"));
}

TEST_F(SupportCenterKnowledgeTest, SectionsWithoutRecordsStayAway)
{
    // There is a record, but an approved one, which leaves nothing to review.
    serve("/support/admin/knowledge",
        Json::array({ { { "id", 14 }, { "title", "Done" }, { "approved", true } } }));
    serve("/support/admin/grants", Json { { "items", Json::array() } });
    SupportCenter &page = openCenter(true);
    EXPECT_FALSE(shownPiece(QStringLiteral("reviews")));
    EXPECT_FALSE(shownPiece(QStringLiteral("delegations")));
    EXPECT_TRUE(shownPiece(QStringLiteral("solutions")));
    // The buttons stand on the capability alone.
    EXPECT_TRUE(button("newKnowledge"));
    EXPECT_TRUE(button("delegateSupport"));
    (void)page;
}

TEST_F(SupportCenterKnowledgeTest, GrantingSendsTheFilledFieldsThenSavesAndReloads)
{
    server_->route("POST", "/api/v1/support/admin/grants", jsonReply(R"({"id": 303})"));
    // A scope of blanks is left out of the body and so covers all offices; it is not sent as an
    // empty text.
    const struct {
        const char *scope;
        Json body;
    } cases[] = {
        { "  ", Json({ { "user_id", "27" }, { "support_role", "SUPPORT_AGENT" }, { "reason", "Cover" } }) },
        { "office-2",
            Json({ { "user_id", "27" }, { "scope_tenant_id", "office-2" },
                { "support_role", "SUPPORT_AGENT" }, { "reason", "Cover" } }) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scope);
        notices_.clear();
        openCenter(true);
        QTest::mouseClick(button("delegateSupport"), Qt::LeftButton);
        EditDialog *dialog = form();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Delegate support access"));
        EditDialogController &controller = dialog->controller();
        EXPECT_TRUE(controller.options().sensitive);
        EXPECT_EQ(controller.fields()[0].effectivePicker(), QStringLiteral("users"));
        // User and role are set through the controller, as a picker and a choice. The name is for
        // display: the body holds 27 and not Salim.
        controller.pick(test::fieldIndex(*dialog, "user_id"), QStringLiteral("27"), QStringLiteral("Salim"));
        controller.choose(test::fieldIndex(*dialog, "support_role"), QStringLiteral("SUPPORT_AGENT"));
        const size_t before = loads();
        ASSERT_TRUE(test::saveForm(dialog,
            { { QStringLiteral("scope_tenant_id"), QString::fromLatin1(c.scope) },
                { QStringLiteral("reason"), QStringLiteral("Cover") } }));
        ASSERT_TRUE(loadedSince(before));
        EXPECT_EQ(lastBody("/api/v1/support/admin/grants"), c.body);
        EXPECT_EQ(notices_, QStringList { QStringLiteral("Saved successfully") });
        closePage();
    }
}

TEST_F(SupportCenterKnowledgeTest, RevokingDeletesWithTheReasonAndReloadsWithoutANotice)
{
    // The reason travels in the body of the DELETE, and success shows no notice, unlike granting.
    server_->route("DELETE", "/api/v1/support/admin/grants/301", jsonReply(R"({"ok": true})"));
    SupportCenter &page = openCenter(true);
    QTest::mouseClick(page.findChild<QToolButton *>(QStringLiteral("revokeSupport")), Qt::LeftButton);
    EditDialog *dialog = form();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Revoke delegated support access"));
    EXPECT_TRUE(dialog->controller().options().sensitive);
    ASSERT_TRUE(test::saveForm(dialog, { { QStringLiteral("reason"), QStringLiteral("Left the team") } }));
    ASSERT_TRUE(loadedSince(1));
    EXPECT_EQ(
        lastBody("/api/v1/support/admin/grants/301", "DELETE"), Json({ { "reason", "Left the team" } }));
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(SupportCenterKnowledgeTest, ApprovalAsksThePasswordUnlessRecentAndPostsAnEmptyObject)
{
    server_->route("POST", "/api/v1/auth/reauth", jsonReply(R"({"ok": true})"));
    // Both ways run in one test, so the counts of reauth requests are compared with those before
    // each save.
    for (const bool recent : { true, false }) {
        SCOPED_TRACE(recent);
        confirmedRecently(recent);
        const QByteArray path = "/api/v1/support/admin/knowledge/13/approve";
        server_->route("POST", path, jsonReply(R"({"approved": true})"));
        SupportCenter &page = openCenter(true);
        QWidget *card = page.findChild<QWidget *>(QStringLiteral("review-13"));
        ASSERT_TRUE(card);
        // The card is unfolded first, the way a user reaches the button.
        card->findChild<QToolButton *>(QStringLiteral("expand"))->click();
        card->findChild<QPushButton *>(QStringLiteral("approveKnowledge"))->click();
        EditDialog *dialog = form();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Review and approve solution"));
        EXPECT_TRUE(dialog->controller().fields().empty());
        // The password is asked once the form has heard whether it was confirmed recently.
        ASSERT_TRUE(processUntil([&] { return dialog->controller().passwordShown() != recent; }));
        if (!recent) {
            dialog->controller().setPassword(QStringLiteral("secret"));
        }
        const size_t reauths = requestsTo("/api/v1/auth/reauth", "POST").size();
        const size_t before = loads();
        dialog->controller().save();
        // On failure the dialog's own error is printed, or nothing if it has none.
        ASSERT_TRUE(loadedSince(before)) << dialog->controller().error().value_or(QString()).toStdString();
        // The approval has no fields, and its body is an empty object, not an empty text.
        EXPECT_EQ(lastBody(path), Json::object());
        // One reauth request at most, and none after a recent confirmation.
        EXPECT_EQ(requestsTo("/api/v1/auth/reauth", "POST").size(), reauths + (recent ? 0 : 1));
        closePage();
    }
}

TEST_F(SupportCenterKnowledgeTest, AWrittenArticleOffersItsApprovalAndReloadsEitherWay)
{
    // answer is the reply to writing the article, and its id decides what follows. With a text or
    // a number an approval is offered, then confirmed or declined; without an id, or with null,
    // the flow ends there.
    const struct {
        const char *answer;
        bool offered;
        bool confirm;
    } cases[] = {
        { R"({"id": "a/b"})", true, true },
        { R"({"id": 21})", true, false },
        { R"({"ok": true})", false, false },
        { R"({"id": null})", false, false },
    };
    // The slash in a/b is escaped as %2F, so the id stays a single part of the path.
    server_->route("POST", "/api/v1/support/admin/knowledge/a%2Fb/approve", jsonReply(R"({})"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        server_->route("POST", "/api/v1/support/admin/knowledge", jsonReply(c.answer));
        openCenter(true);
        const size_t approvals = requestsTo("/api/v1/support/admin/knowledge/a%2Fb/approve", "POST").size();
        QTest::mouseClick(button("newKnowledge"), Qt::LeftButton);
        EditDialog *dialog = form();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Draft an approved solution"));
        const size_t before = loads();
        const QString formKey = dialog->controller().idempotencyKey();
        // Category, cause and action are not filled in, so the body below shows their defaults.
        ASSERT_TRUE(test::saveForm(dialog,
            { { QStringLiteral("title"), QStringLiteral("Offline") },
                { QStringLiteral("response_ar"), QStringLiteral("انتظر") },
                { QStringLiteral("response_en"), QStringLiteral("Wait") } }));
        EXPECT_EQ(lastBody("/api/v1/support/admin/knowledge"),
            Json({ { "title", "Offline" }, { "category", "GENERAL" }, { "response_ar", "انتظر" },
                { "response_en", "Wait" }, { "required_cause", "UNKNOWN" },
                { "action_code", "CONTACT_SUPPORT" } }));
        // Written without the form's key: the client's own.
        EXPECT_NE(requestsTo("/api/v1/support/admin/knowledge", "POST").back().header("Idempotency-Key"),
            std::optional<QByteArray>(formKey.toLatin1()));
        if (c.offered) {
            // The second form opens by itself after the first is saved.
            EditDialog *approval = test::shownWindow<EditDialog>();
            ASSERT_TRUE(approval);
            ASSERT_EQ(approval->windowTitle(), QStringLiteral("Review and approve solution"));
            if (c.confirm) {
                ASSERT_TRUE(test::saveForm(approval, {}));
            } else {
                // Declining sends no approval, yet the list still reloads once, as the article has
                // been written.
                approval->reject();
            }
            ASSERT_TRUE(loadedSince(before));
            settleWidgets();
            EXPECT_EQ(loads(), before + 1);
        } else {
            // Leaves time for a reload to turn up; without an id the count stays where it was.
            settleWidgets(std::chrono::milliseconds(100));
            EXPECT_EQ(loads(), before);
        }
        EXPECT_EQ(requestsTo("/api/v1/support/admin/knowledge/a%2Fb/approve", "POST").size(),
            approvals + (c.confirm ? 1u : 0u));
        closePage();
    }
}

TEST_F(SupportCenterKnowledgeTest, ARefusedIdFailsInTheFormAndSendsNothing)
{
    // As a path segment, .. would mean the parent folder, so the form refuses it before a request
    // is sent.
    serve("/support/admin/knowledge", Json::array({ { { "id", ".." }, { "title", "Odd" } } }));
    SupportCenter &page = openCenter(true);
    page.controller().approveArticle(QStringLiteral(".."));
    EditDialog *dialog = form();
    ASSERT_TRUE(dialog);
    // Counted once the form is open, so the loop below looks at what the save attempt brought.
    const size_t sent = server_->requests().size();
    EXPECT_FALSE(test::saveForm(dialog, {}));
    // Only the form's own question whether the password was confirmed recently.
    for (size_t i = sent; i < server_->requests().size(); ++i) {
        EXPECT_EQ(server_->requests()[i].path, "/api/v1/auth/reauth-status");
    }
    EXPECT_EQ(dialog->controller().error(),
        QStringLiteral("The office server returned an invalid response. Refresh or contact support."));
    dialog->reject();
    settleWidgets();
    EXPECT_EQ(loads(), 1u);
}

TEST_F(SupportCenterKnowledgeTest, MaintenanceOpensOnTheStaffSide)
{
    SupportCenter &page = openCenter(true);
    QTest::mouseClick(button("secureMaintenance"), Qt::LeftButton);
    settleWidgets();
    ASSERT_EQ(navigator_.requests.size(), 1u);
    // The page hands the navigator a target and its arguments, with the title already in the
    // user's language.
    EXPECT_EQ(navigator_.requests[0].target, QStringLiteral("MaintenancePage"));
    EXPECT_EQ(navigator_.requests[0].args,
        Json({ { "staff_side", true }, { "title", "Secure technical maintenance" } }));
    (void)page;
}

TEST_F(SupportCenterKnowledgeTest, TheDemoOfficeAnswersEveryReadOfTheQueue)
{
    openPublicDemoAsOwner();
    page_ = &open<SupportCenter>(true);
    ASSERT_TRUE(processUntil([&] { return !page_->controller().loading(); }));
    EXPECT_TRUE(page_->errorText()->isHidden()) << page_->errorText()->text().toStdString();
    // A full first page of 20; with the 3 on the next page the demo office has 23 tickets.
    EXPECT_EQ(page_->controller().tickets().rowCount(), 20);
    EXPECT_EQ(page_->pager()->text(), QStringLiteral("1 / 2"));
    EXPECT_EQ(page_->controller().metrics().size(), 8u);
    EXPECT_GT(page_->controller().solutions().rowCount(), 0);
    EXPECT_GT(page_->controller().reviews().rowCount(), 0);
    EXPECT_GT(page_->controller().grants().rowCount(), 0);
    page_->controller().nextPage();
    ASSERT_TRUE(processUntil([&] { return !page_->controller().loading(); }));
    EXPECT_EQ(page_->controller().tickets().rowCount(), 3);
}

TEST_F(SupportCenterKnowledgeTest, BothViewsLayOutRightToLeftInArabic)
{
    language_ = "ar";
    // Figures and a category are served so that the queue's tiles and chips are laid out as well.
    serve("/support/admin/metrics", Json { { "new", 3 }, { "category_counts", { { "upload", 2 } } } });
    for (const bool central : { false, true }) {
        SCOPED_TRACE(central);
        SupportCenter &page = openCenter(central);
        EXPECT_TRUE(test::laidOutRightToLeft(&page));
        EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("title"))->text(),
            central ? QStringLiteral("إدارة الدعم المركزي") : QStringLiteral("الاقتراحات والشكاوى"));
        closePage();
    }
}

} // namespace
} // namespace rarade
