// The unified case browser: what its reads send, its paging of twenty, the branch colours, the rows
// of each kind and the finance button.
#include "tests/branches/unified_browser_test.h"

#include "app/branches/unified_branch_colour.h"
#include "app/branches/unified_finance_browser.h"
#include "app/net/session/app_session.h"

#include <QTest>

namespace rarade {
namespace {

using test::caseRows;
using test::jsonReply;
using test::processUntil;
using test::queryValue;
using test::unifiedCasesPath;

// Drives the unified browser as a user would, by clicks, typed text and controller calls, and
// checks both the widgets and the requests that reached the fake server. A test first sets the
// route's answer, then opens the page with openBrowser, which waits for the opening load, and
// calls idle after each later step before reading rows or offsets. The server's request list keeps
// growing during a test, so checks look at its last entry or compare with a count taken earlier.
// Tests that open several pages close one before opening the next.
class UnifiedCaseBrowserTest : public test::UnifiedBrowserTest { };

TEST_F(UnifiedCaseBrowserTest, ASearchSendsItsTrimmedTextFromTheFirstPage)
{
    // The same full page of twenty answers at every offset, so Next stays enabled and two clicks
    // lead from offset 0 through 20 to 40.
    server_->route("GET", unifiedCasesPath, jsonReply(caseRows(20)));
    UnifiedCaseBrowser &page = openBrowser();
    const auto first = listReads();
    ASSERT_EQ(first.size(), 1u);
    // An unsent key would give no value at all, so this holds only when search is sent and empty.
    EXPECT_EQ(queryValue(first[0], "search"), QString());
    EXPECT_EQ(queryValue(first[0], "limit"), u"20"_qs);
    EXPECT_EQ(queryValue(first[0], "offset"), u"0"_qs);
    page.list().nextButton()->click();
    ASSERT_TRUE(idle(page.controller()));
    page.list().nextButton()->click();
    ASSERT_TRUE(idle(page.controller()));
    EXPECT_EQ(queryValue(listReads().back(), "offset"), u"40"_qs);

    QLineEdit *search = page.list().searchField();
    ASSERT_TRUE(search);
    // Only the outer spaces go; the one between the letters belongs to the search. The page stands
    // at offset 40 here, so the 0 checked below shows that a search starts over.
    search->setText(u"  a b "_qs);
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(idle(page.controller()));
    const test::FakeRequest sent = listReads().back();
    EXPECT_EQ(queryValue(sent, "search"), u"a b"_qs);
    EXPECT_EQ(queryValue(sent, "limit"), u"20"_qs);
    EXPECT_EQ(queryValue(sent, "offset"), u"0"_qs);
}

TEST_F(UnifiedCaseBrowserTest, ClientsAndSessionsAreNotSearchedAndTitledByTheirKind)
{
    const struct {
        const char *kind;
        const char *path;
        const char *title;
    } cases[] = {
        { "clients", "/api/v1/branches/unified/clients", "Clients · Branch linking" },
        { "sessions", "/api/v1/branches/unified/sessions", "Sessions · Branch linking" },
        { "cases", "/api/v1/branches/unified/cases", "Authorized unified cases" },
        { "finance", "/api/v1/branches/unified/cases", "Authorized unified cases" },
        { "", "/api/v1/branches/unified/cases", "Authorized unified cases" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        server_->route("GET", c.path, jsonReply(caseRows(1)));
        // Three of the kinds read the same cases path and their requests add up, so the count is
        // taken anew: 0 before "cases", 1 before "finance", 2 before the empty kind.
        const size_t before = listReads(c.path).size();
        UnifiedCaseBrowser &page = openBrowser(c.kind);
        EXPECT_EQ(page.windowTitle(), QString::fromUtf8(c.title));
        const auto reads = listReads(c.path);
        ASSERT_EQ(reads.size(), before + 1);
        // Of the three paths only the cases one ends this way. A kind that is not searched must
        // leave the key out altogether, not send it empty, and must have no search field.
        const bool searched = QByteArray(c.path).endsWith("cases");
        EXPECT_EQ(queryValue(reads.back(), "search").has_value(), searched);
        EXPECT_EQ(page.list().searchField() != nullptr, searched);
        EXPECT_EQ(queryValue(reads.back(), "limit"), u"20"_qs);
        closePage();
    }
}

TEST_F(UnifiedCaseBrowserTest, NextFollowsAFullPageAndPreviousReturnsToTheFirst)
{
    // The answer depends on the offset: twenty rows at 0 and none further on. A full page is the
    // only hint that more may follow, so Next is offered once and leads to an empty page, from
    // which only Previous is left.
    server_->route("GET", unifiedCasesPath, [](const test::FakeRequest &request) {
        return jsonReply(caseRows(queryValue(request, "offset") == u"0"_qs ? 20 : 0));
    });
    UnifiedCaseBrowser &page = openBrowser();
    QPushButton *previous = page.list().previousButton();
    QPushButton *next = page.list().nextButton();
    EXPECT_EQ(page.controller().rows().rowCount(), 20);
    EXPECT_TRUE(next->isEnabled());
    EXPECT_FALSE(previous->isEnabled());
    next->click();
    ASSERT_TRUE(idle(page.controller()));
    EXPECT_EQ(page.controller().offset(), 20);
    EXPECT_EQ(page.controller().rows().rowCount(), 0);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());
    previous->click();
    ASSERT_TRUE(idle(page.controller()));
    EXPECT_EQ(queryValue(listReads().back(), "offset"), u"0"_qs);
    EXPECT_EQ(page.controller().rows().rowCount(), 20);
    closePage();

    // One row short of the limit of twenty is already the last page, and at offset 0 there is
    // nothing to go back to.
    server_->route("GET", unifiedCasesPath, jsonReply(caseRows(19)));
    UnifiedCaseBrowser &short_ = openBrowser();
    EXPECT_FALSE(short_.list().nextButton()->isEnabled());
    EXPECT_FALSE(short_.list().previousButton()->isEnabled());
}

TEST_F(UnifiedCaseBrowserTest, WhileALoadRunsTheRowsGoAndNeitherButtonMoves)
{
    server_->route("GET", unifiedCasesPath, jsonReply(caseRows(20)));
    UnifiedCaseBrowser &page = openBrowser();
    // Moves to offset 20 first, where both buttons would be usable, so that finding them disabled
    // below can only come from the running load.
    page.list().nextButton()->click();
    ASSERT_TRUE(idle(page.controller()));
    test::FakeReply held = jsonReply(caseRows(20));
    // Holding the reply keeps the page in its loading state until releaseAll, so the checks in
    // between do not race the server.
    held.holdUntilReleased = true;
    server_->route("GET", unifiedCasesPath, held);
    page.list().nextButton()->click();
    EXPECT_TRUE(page.controller().loading());
    EXPECT_EQ(page.controller().rows().rowCount(), 0);
    EXPECT_FALSE(page.list().nextButton()->isEnabled());
    EXPECT_FALSE(page.list().previousButton()->isEnabled());
    EXPECT_TRUE(page.findChild<QWidget *>(u"loading"_qs)->isVisibleTo(&page));
    // The opening load and the first click made two reads. Waiting for the third to arrive makes
    // sure there is a held reply to release.
    ASSERT_TRUE(processUntil([&] { return listReads().size() == 3; }));
    server_->releaseAll();
    ASSERT_TRUE(idle(page.controller()));
    EXPECT_EQ(page.controller().offset(), 40);
    EXPECT_TRUE(page.list().nextButton()->isEnabled());
    EXPECT_TRUE(page.list().previousButton()->isEnabled());
}

TEST_F(UnifiedCaseBrowserTest, OnlyTheLastOfTwoQuickLoadsIsShown)
{
    // The earlier loads answer only after the last one has been shown.
    server_->route("GET", unifiedCasesPath, [](const test::FakeRequest &request) {
        // Only the search for "second" is answered at once, with five rows. The opening load and
        // the search for "first" are held and carry three, so the row count tells which answer is
        // on the page.
        const bool last = queryValue(request, "search") == u"second"_qs;
        test::FakeReply reply = jsonReply(caseRows(last ? 5 : 3));
        reply.holdUntilReleased = !last;
        return reply;
    });
    UnifiedCaseBrowserOptions options;
    options.desktop = &desktop_;
    // openBrowser is no use here: it waits for the opening load to end, and that reply is held.
    UnifiedCaseBrowser &page = open<UnifiedCaseBrowser>(std::move(options));
    page.controller().search(u"first"_qs);
    page.controller().search(u"second"_qs);
    // The page becomes idle while two older replies are still held, so loading must follow the
    // newest load alone.
    ASSERT_TRUE(idle(page.controller()));
    EXPECT_EQ(page.controller().rows().rowCount(), 5);
    ASSERT_TRUE(processUntil([&] { return listReads().size() == 3; }));
    server_->releaseAll();
    // Every request has to have been answered in part at least before the late replies can be said
    // to have had their chance to replace the rows.
    ASSERT_TRUE(processUntil([&] {
        const auto times = server_->answerTimes();
        return std::all_of(times.begin(), times.end(), [](const auto &t) { return !t.pieces.empty(); });
    }));
    // The condition is never met, so this just runs the event loop for 200 ms and lets the page
    // receive the late replies.
    processUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(page.controller().rows().rowCount(), 5);
    EXPECT_FALSE(page.controller().loading());
    // One step for each load started: the opening one, "first" and "second". Dropped answers count
    // too.
    EXPECT_EQ(page.controller().generation(), 3u);
}

TEST_F(UnifiedCaseBrowserTest, AFailedLoadShowsItsTextWithNoRowsAndOnlyPreviousStaysUsable)
{
    server_->route("GET", unifiedCasesPath, jsonReply(caseRows(20)));
    UnifiedCaseBrowser &page = openBrowser();
    const struct {
        const char *name;
        test::FakeReply reply;
        const char *shown;
    } cases[] = {
        { "refused", jsonReply(R"({"error":{"code":"x"}})", 409),
            "The record has changed or this action is already recorded. Refresh and review before "
            "retrying." },
        { "malformed", jsonReply("{not json", 200),
            "The office server returned an invalid response. Refresh or contact support." },
        { "items not a list", jsonReply(R"({"items":"x"})"),
            "The office server returned an invalid response. Refresh or contact support." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server_->route("GET", unifiedCasesPath, jsonReply(caseRows(20)));
        // Each case begins with an empty search that brings the page back to offset 0 with twenty
        // rows. Without it the second case would start from the failed page, where Next is
        // disabled and its click does nothing.
        page.controller().search({});
        ASSERT_TRUE(idle(page.controller()));
        page.list().nextButton()->click();
        ASSERT_TRUE(idle(page.controller()));
        // Swapped in only after the page has reached offset 20, so that the failure happens on the
        // way to the third page and Previous has somewhere to go.
        server_->route("GET", unifiedCasesPath, c.reply);
        page.list().nextButton()->click();
        ASSERT_TRUE(idle(page.controller()));
        EXPECT_EQ(page.list().errorText()->text(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(page.list().errorText()->isVisibleTo(&page));
        EXPECT_EQ(page.controller().rows().rowCount(), 0);
        EXPECT_TRUE(page.list().previousButton()->isEnabled());
        EXPECT_FALSE(page.list().nextButton()->isEnabled());
    }
}

TEST_F(UnifiedCaseBrowserTest, ABranchColourComesFromItsSerialAlone)
{
    // The value is the sum got by multiplying by 31 and adding each character's code: four zeros
    // give 48 * 954304 = 45806592, and the 1 adds 49. The serials below differ only in their last
    // digit, so their hashes, like their indexes 7, 8 and 9, follow one another.
    EXPECT_EQ(branch_colour::hash(u"00001"_qs), 45806641);
    const struct {
        Json row;
        int index;
    } cases[] = {
        { { { "source_serial", "00001" } }, 7 },
        { { { "source_serial", "00002" } }, 8 },
        { { { "source_serial", "00003" } }, 9 },
        { Json::object(), 11 },
        { { { "source_serial", nullptr } }, 11 },
        // A number is its text.
        { { { "source_serial", 1 } }, branch_colour::index({ { "source_serial", "1" } }) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row.dump());
        EXPECT_EQ(branch_colour::index(c.row), c.index);
    }
    // Cyan, teal, green and lime of the dark shades.
    EXPECT_EQ(branch_colour::shade(7), QColor::fromRgba(0xFF0097A7));
    EXPECT_EQ(branch_colour::shade(8), QColor::fromRgba(0xFF00796B));
    EXPECT_EQ(branch_colour::shade(9), QColor::fromRgba(0xFF388E3C));
    // This is the shade of rows without a branch, since a missing serial and a null one both have
    // index 11.
    EXPECT_EQ(branch_colour::shade(11), QColor::fromRgba(0xFFAFB42B));

    // On the page, two rows of one branch share their colour.
    Json items = Json::array({ { { "id", "a" }, { "source_serial", "00002" } },
        { { "id", "b" }, { "source_serial", "00001" } }, { { "id", "c" }, { "source_serial", "00002" } } });
    server_->route("GET", unifiedCasesPath, jsonReply(Json { { "items", items } }));
    UnifiedCaseBrowser &page = openBrowser();
    const RecordListModel &rows = page.controller().rows();
    ASSERT_EQ(rows.rowCount(), 3);
    // Rows 0 and 2 share the serial 00002 but not their id, so the id has no part in the colour.
    EXPECT_EQ(rows.value(0, "colour"), rows.value(2, "colour"));
    EXPECT_NE(rows.value(0, "colour"), rows.value(1, "colour"));
}

TEST_F(UnifiedCaseBrowserTest, ARowShowsItsTitleAndFirstTextDetailBeforeItsBranch)
{
    const struct {
        const char *name;
        Json row;
        const char *title;
        const char *detail;
    } cases[] = {
        { "number first", { { "number", "N-1" }, { "name", "x" }, { "source_serial", "00001" } }, "N-1",
            "Source branch: 00001" },
        { "case number alone", { { "case_number", "2026/44" }, { "source_serial", "00001" } }, "2026/44",
            "Source branch: 00001" },
        { "no title", { { "source_serial", "00001" } }, "", "Source branch: 00001" },
        { "client name",
            { { "name", "Salim" }, { "client", { { "name", "Aisha" } } }, { "phone", "9123" },
                { "source_serial", "00002" } },
            "Salim", "Aisha · Source branch: 00002" },
        { "hearing time", { { "scheduled_at", "2026-03-01T09:00:00Z" }, { "source_serial", "00003" } }, "",
            "2026-03-01T09:00:00Z · Source branch: 00003" },
        { "phone a number", { { "name", "Salim" }, { "phone", 99123456 }, { "source_serial", "00001" } },
            "Salim", "Source branch: 00001" },
        { "literal markup", { { "number", "<b>x</b><img src=y>" }, { "source_serial", "00001" } },
            "<b>x</b><img src=y>", "Source branch: 00001" },
    };
    // The table fixes the order of choice. A number wins over a name as the title, and a client's
    // name wins over the phone as the detail, so 9123 is not shown. A phone sent as a number is
    // not text and is passed over, which leaves the branch alone on the line.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server_->route("GET", unifiedCasesPath, jsonReply(Json { { "items", Json::array({ c.row }) } }));
        UnifiedCaseBrowser &page = openBrowser();
        EXPECT_EQ(shownTexts(page, "rowTitle"), QStringList { QString::fromUtf8(c.title) });
        EXPECT_EQ(page.controller().detailLine(0), QString::fromUtf8(c.detail));
        EXPECT_EQ(shownTexts(page, "rowDetail").size(), 1);
        // By default a QLabel guesses the format and would draw the <b> sample as markup. Plain
        // text keeps what the server sent readable as it was written.
        for (const QLabel *label : page.findChildren<QLabel *>(u"rowTitle"_qs)) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
        closePage();
    }
}

TEST_F(UnifiedCaseBrowserTest, ClientRowsStayShutAndSessionRowsOpenTheirCase)
{
    server_->route("GET", "/api/v1/branches/unified/clients",
        jsonReply(Json { { "items", Json::array({ { { "id", "cl-1" }, { "name", "Aisha" } } }) } }));
    server_->route("GET", "/api/v1/branches/unified/sessions",
        jsonReply(Json { { "items", Json::array({ { { "id", "s-1" }, { "case_id", "case-9" } } }) } }));
    server_->route("GET", "/api/v1/branches/unified/cases/case-9",
        jsonReply(Json { { "case", { { "number", "9" } } } }));
    UnifiedCaseBrowser &clients = openBrowser("clients");
    auto *card = clients.findChild<ReferenceCard *>(u"row"_qs);
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->tappable());
    // Calls the controller directly, past the card that cannot be tapped, so the controller itself
    // has to refuse a client row.
    clients.controller().openRow(0);
    closePage();

    UnifiedCaseBrowser &sessions = openBrowser("sessions");
    card = sessions.findChild<ReferenceCard *>(u"row"_qs);
    ASSERT_TRUE(card && card->tappable());
    // The row's own id is s-1, but the read must go to its case_id, case-9.
    QTest::mouseClick(card, Qt::LeftButton);
    QDialog *detail = test::shownWindow<QDialog>("linkedCase");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->windowTitle(), u"9"_qs);
    EXPECT_EQ(requestsTo("/api/v1/branches/unified/cases/case-9").size(), 1u);
    // Checked last on purpose: a whole detail read has gone through since openRow was called on
    // the client row, so a request from it would have had time to arrive.
    EXPECT_TRUE(requestsTo("/api/v1/branches/unified/cases/cl-1").empty());
    detail->reject();
}

TEST_F(UnifiedCaseBrowserTest, TheFinanceButtonNeedsFinanceReadAndTheCases)
{
    const struct {
        const char *kind;
        bool finance;
        bool shown;
    } cases[] = {
        { "cases", true, true },
        { "cases", false, false },
        { "clients", true, false },
        { "sessions", true, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.finance ? " with finance" : ""));
        // The rights are set before the page is opened. A button that is not offered is missing
        // from the page and not merely hidden, which is why both checks below look for null.
        signIn(officeUser(
            c.finance ? Json::array({ "cases.read", "finance.read" }) : Json::array({ "cases.read" })));
        UnifiedCaseBrowser &page = openBrowser(c.kind);
        EXPECT_EQ(page.financeButton() != nullptr, c.shown);
        EXPECT_EQ(page.findChild<QPushButton *>(u"unifiedFinance"_qs) != nullptr, c.shown);
        if (c.shown) {
            page.financeButton()->click();
            ASSERT_TRUE(processUntil([&] { return !navigator_.pushedPages.empty(); }));
            EXPECT_TRUE(qobject_cast<UnifiedFinanceBrowser *>(navigator_.pushedPages.back().get()));
            EXPECT_EQ(navigator_.requests.back().target, u"Approved unified financial view"_qs);
            // Empties the list so that the wait in a later pass cannot be met by the page pushed
            // in this one.
            navigator_.pushedPages.clear();
        }
        closePage();
    }
}

TEST_F(UnifiedCaseBrowserTest, ARefusalBelowTheUnifiedViewsRaisesTheBranchAccessRevision)
{
    // Taken before the page opens, because the opening load is the one that is refused; that
    // single 403 raises the revision by exactly one.
    const qint64 before = session_->branchAccessRevision();
    server_->route("GET", unifiedCasesPath, jsonReply(R"({"error":{"code":"forbidden"}})", 403));
    UnifiedCaseBrowser &page = openBrowser();
    EXPECT_EQ(session_->branchAccessRevision(), before + 1);
    EXPECT_EQ(page.list().errorText()->text(), u"You do not have permission for this action."_qs);
}

TEST_F(UnifiedCaseBrowserTest, InArabicThePageReadsRightToLeft)
{
    // Has to come before openBrowser, so that the page is built in Arabic from the start.
    language_ = "ar";
    server_->route("GET", unifiedCasesPath, jsonReply(caseRows(2)));
    UnifiedCaseBrowser &page = openBrowser();
    EXPECT_TRUE(test::laidOutRightToLeft(&page));
    EXPECT_EQ(page.windowTitle(), u"القضايا الموحدة المخوّلة"_qs);
}

} // namespace
} // namespace rarade
