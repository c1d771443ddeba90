// The branch linking page: the fixed keys and state texts, the access answer's three outcomes,
// the four reads started together with their failures named in the banner, a load superseded by a
// newer one, the sections as the server's records fill them, and server text shown as it is.
#include "app/branches/branch_linking_records.h"
#include "app/ui/page/record_list_model.h"
#include "tests/branches/branch_linking_test_support.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include <atomic>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Checks how the branch linking page turns the server's answers into a banner, sections and
// buttons. A load reads the access answer, which decides whether the page works, and four lists
// that fill one section each. The tests set routes on the fake server first, then open the page or
// call load() again, and read the result from the widgets by object name. Replies can be held and
// released, which fixes the order of answers where two reads or two loads compete. Counts of
// earlier requests and loads matter there, because opening the page already runs one load.
class BranchLinkingPageTest : public test::BranchLinkingTest {
protected:
    // Gives the error text only while its row is shown, so an old text in a hidden row reads as no
    // banner. Visibility is asked relative to page_, which does not depend on the window itself
    // being on screen.
    QString banner() const
    {
        auto *row = page_->findChild<QWidget *>(QStringLiteral("errorRow"));
        return row->isVisibleTo(page_) ? page_->findChild<QLabel *>(QStringLiteral("error"))->text()
                                       : QString();
    }
    // Counts shown widgets whose object name starts with the prefix. The hyphen matters: "link-"
    // matches "link-l1" but not "linkRequest-7".
    int cards(const char *prefix) const
    {
        int n = 0;
        for (QWidget *widget : page_->findChildren<QWidget *>()) {
            if (widget->objectName().startsWith(QLatin1String(prefix)) && widget->isVisibleTo(page_)) {
                ++n;
            }
        }
        return n;
    }
    // Puts one record in each list. The order of listPaths is requests, links, consents,
    // separations, and the indexes used throughout these tests rely on it.
    void fillLists()
    {
        list(listPaths[0],
            Json::array({ Json { { "id", 7 }, { "display_name", "Sohar" }, { "status", "APPROVED" } } }));
        list(listPaths[1],
            Json::array({ Json { { "id", "l1" }, { "status", "ACTIVE" }, { "display_name", "Pair" } } }));
        list(listPaths[2], Json::array({ Json { { "id", "c1" }, { "purpose", "branch_link" } } }));
        list(listPaths[3], Json::array({ Json { { "id", "u1" }, { "lifecycle_state", "PREPARING" } } }));
    }
};

TEST_F(BranchLinkingPageTest, OperationKeysAndStatesReadTheRecordAsText)
{
    // A number and a string with the same digits give the same key, so the key does not depend on
    // how the server writes the id.
    EXPECT_EQ(branchOperationKey(Json { { "id", 7 } }, QStringLiteral("reject")),
        QStringLiteral("branch-7-reject"));
    EXPECT_EQ(branchOperationKey(Json { { "id", "7" } }, QStringLiteral("reject")),
        QStringLiteral("branch-7-reject"));
    EXPECT_EQ(branchOperationKey(Json { { "id", 7 } }, QStringLiteral("activate")),
        QStringLiteral("branch-7-activate"));
    const Strings strings = context().strings();
    struct Case {
        Json record;
        const char *shown;
    };
    // lifecycle_state wins over status when both are set, a null counts as absent, and a record
    // with neither reads "Status". A state that is not known reads "Details" and does not show the
    // server's raw word.
    for (const Case &row :
        { Case { Json::object(), "Status" }, Case { Json { { "status", nullptr } }, "Status" },
            Case { Json { { "lifecycle_state", nullptr }, { "status", "APPROVED" } }, "Approved" },
            Case {
                Json { { "lifecycle_state", "PREPARING" }, { "status", "APPROVED" } }, "Preparing safely" },
            Case { Json { { "status", "NO_SUCH_STATE" } }, "Details" } }) {
        SCOPED_TRACE(row.shown);
        EXPECT_EQ(strings(branchLifecycleState(row.record)), QString::fromUtf8(row.shown));
    }
}

TEST_F(BranchLinkingPageTest, TheAccessAnswerDecidesWhetherThePageWorks)
{
    fillLists();
    show();
    // The sections must be filled to begin with, or the zero counts below would prove nothing.
    ASSERT_EQ(cards("linkRequest-"), 1);
    EXPECT_TRUE(page_->findChild<QWidget *>(QStringLiteral("unifiedCases"))->isVisibleTo(page_));
    struct Case {
        const char *name;
        Json answer;
        const char *banner;
        bool listsKept;
    };
    // An object without permission, or without can_manage at all, empties the page. An answer that
    // is not an object says nothing about permission, so it raises the banner and what was shown
    // stays.
    const Case cases[] = {
        { "refused", Json { { "can_manage", false } }, "You do not have permission for this action.", false },
        { "missing", Json { { "own_branches", Json::array() } },
            "The office server returned an invalid response. Refresh or contact support.", false },
        { "a list", Json::array({ Json { { "can_manage", true } } }),
            "The office server returned an invalid response. Refresh or contact support.", true },
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Each row first loads a good answer again, because the row before it may have emptied the
        // sections.
        access(Json { { "can_manage", true },
            { "own_branches",
                Json::array({ Json { { "id", "b1" }, { "name", "Main" }, { "serial", "00001" } } }) } });
        runFlow(controller().load());
        settle();
        ASSERT_EQ(cards("linkRequest-"), 1);
        access(row.answer);
        runFlow(controller().load());
        settle();
        EXPECT_EQ(banner(), QString::fromUtf8(row.banner));
        const int expected = row.listsKept ? 1 : 0;
        EXPECT_EQ(cards("linkRequest-"), expected);
        EXPECT_EQ(cards("link-"), expected);
        EXPECT_EQ(cards("consent-"), expected);
        EXPECT_EQ(cards("separation-"), expected);
        EXPECT_EQ(cards("ownBranch"), expected);
        EXPECT_EQ(
            page_->findChild<QWidget *>(QStringLiteral("unifiedCases"))->isVisibleTo(page_), row.listsKept);
        // Retry stays usable after each of the three answers, since a later load may bring a
        // different one.
        EXPECT_TRUE(page_->findChild<QPushButton *>(QStringLiteral("retry"))->isEnabled());
    }
}

TEST_F(BranchLinkingPageTest, TheFourReadsStartTogetherAndTheBannerNamesTheFailedOnesInOrder)
{
    fillLists();
    // All four replies are held. If the reads ran one after another, the first would block the
    // rest and the wait below would never see the fourth path.
    for (const char *path : listPaths) {
        test::FakeReply held = jsonReply(R"({"items":[]})");
        held.holdUntilReleased = true;
        server_->route("GET", path, held);
    }
    // The page is opened directly and the test waits only for the requests, since the load cannot
    // finish before releaseAll().
    page_ = &open<BranchLinkingPage>(test::ScriptedGovernance::steps(script_));
    ASSERT_TRUE(processUntil([&] {
        for (const char *path : listPaths) {
            if (requestsTo(path, "GET").empty()) {
                return false;
            }
        }
        return true;
    }));
    EXPECT_TRUE(controller().loading());
    server_->releaseAll();
    settle();

    // Only the consents fail: the banner names them, the other three sections fill.
    fillLists();
    // Set after fillLists(), which routes this same path to a good answer.
    server_->route("GET", listPaths[2], jsonReply(R"({"detail":"down"})", 500));
    runFlow(controller().load());
    settle();
    EXPECT_EQ(banner(), QStringLiteral("Could not load Owner approval requests. Please retry."));
    EXPECT_EQ(cards("linkRequest-"), 1);
    EXPECT_EQ(cards("link-"), 1);
    EXPECT_EQ(cards("separation-"), 1);

    // Two failures, named in the order their answers came: the links first, then the requests.
    test::FakeReply requestsDown = jsonReply(R"({"detail":"down"})", 500);
    // Holding the requests' failure lets the links fail first, the reverse of their order in
    // listPaths. The banner can then only match if it follows the order of the answers.
    requestsDown.holdUntilReleased = true;
    server_->route("GET", listPaths[0], requestsDown);
    // The status is 200 but the JSON is cut short: a body that cannot be read counts as a failed
    // read just as the 500 does.
    server_->route("GET", listPaths[1], jsonReply(R"([1,2)", 200));
    list(listPaths[2], Json::array());
    controller().run(controller().load(), [](const ApiFailure &) {});
    // The third read of this path: the first came from opening the page, the second from the
    // reload above.
    ASSERT_TRUE(processUntil([&] { return requestsTo(listPaths[0], "GET").size() == 3; }));
    // The condition never holds, so this just runs the event loop for 50 ms and gives the links'
    // answer time to be handled before the requests are released.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    server_->release(listPaths[0]);
    settle();
    EXPECT_EQ(
        banner(), QStringLiteral("Could not load Active branch links, Linking requests. Please retry."));
    // A failed list keeps what it showed.
    EXPECT_EQ(cards("linkRequest-"), 1);
}

TEST_F(BranchLinkingPageTest, TheBannerInArabic)
{
    // Set before the page is opened, as its texts and direction are taken from the language at
    // that point.
    language_ = "ar";
    server_->route("GET", listPaths[2], jsonReply(R"({"detail":"down"})", 500));
    show();
    EXPECT_EQ(banner(), QStringLiteral("تعذر تحميل طلبات اعتماد الملاك. أعد المحاولة."));
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    QLabel *serial = page_->findChild<QWidget *>(QStringLiteral("ownBranch"))
                         ->findChild<QLabel *>(QStringLiteral("serial"));
    // The serial keeps its left-to-right order inside a right-to-left page, and it can be selected
    // with the mouse for copying.
    EXPECT_EQ(serial->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(serial->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST_F(BranchLinkingPageTest, ALoadStartedWhileAnotherRunsSupersedesIt)
{
    // The page's own load answers at once. The older load's list waits for the test, and so does
    // the newer load's access read: the older one ends first, while the newer still runs.
    auto lists = std::make_shared<std::atomic<int>>(0);
    server_->route("GET", listPaths[0], [lists](const test::FakeRequest &) {
        // fetch_add returns the count before this read: 0 is the page's own load, 1 the older
        // load, 2 or more the newer one. Only number 1 is held, and only it carries the id "old".
        const int n = lists->fetch_add(1);
        test::FakeReply reply = jsonReply(Json { { "items",
            Json::array({ Json { { "id", n == 1 ? "old" : "new" }, { "status", "APPROVED" } } }) } });
        reply.holdUntilReleased = n == 1;
        return reply;
    });
    auto accesses = std::make_shared<std::atomic<int>>(0);
    server_->route("GET", "/api/v1/branches/access", [accesses](const test::FakeRequest &) {
        test::FakeReply reply = jsonReply(R"({"can_manage":true})");
        // The third access read, seen here as 2, belongs to the newer load. Holding it keeps that
        // load running while the older one ends.
        reply.holdUntilReleased = accesses->fetch_add(1) == 2;
        return reply;
    });
    show();
    // The task is kept so that it can be run to its end later. Its list read arrives before it is
    // awaited, so the load starts with the call.
    Task<> older = controller().load();
    ASSERT_TRUE(processUntil([&] { return *lists == 2; }));
    EXPECT_FALSE(page_->findChild<QPushButton *>(QStringLiteral("retry"))->isEnabled());
    controller().run(controller().load(), [](const ApiFailure &) {});
    // Waits until the newer load has really begun; releasing the older list sooner would let that
    // load finish without a rival.
    ASSERT_TRUE(processUntil([&] { return *accesses == 3; }));
    server_->release(listPaths[0]);
    test::runToEnd(std::move(older));
    // Leaves time for a late update, so that the absence of the old card means it was dropped and
    // not merely delayed.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(cards("linkRequest-old"), 0);
    // The end of the older load must not clear the loading state, which now belongs to the newer
    // one.
    EXPECT_TRUE(controller().loading());
    EXPECT_TRUE(page_->findChild<QProgressBar *>(QStringLiteral("busy"))->isVisibleTo(page_));
    server_->release("/api/v1/branches/access");
    settle();
    EXPECT_EQ(cards("linkRequest-new"), 1);
    EXPECT_EQ(cards("linkRequest-old"), 0);
    EXPECT_FALSE(page_->findChild<QProgressBar *>(QStringLiteral("busy"))->isVisibleTo(page_));
}

TEST_F(BranchLinkingPageTest, SectionsShowWhatTheServerAllows)
{
    // Three ways to the button: "a" is allowed, "b" is allowed but waits for a disclosure, and "c"
    // has the string "true", which does not count as the boolean.
    list(listPaths[0],
        Json::array({ Json { { "id", "a" }, { "can_activate", true } },
            Json { { "id", "b" }, { "can_activate", true }, { "approval_disclosure_pending", true } },
            Json { { "id", "c" }, { "can_activate", "true" } } }));
    // A SEPARATED link gets no card. In l1 the source is a string and not a record, so only the
    // target side is shown, and l2 has neither side, so its text is empty.
    list(listPaths[1],
        Json::array({ Json { { "id", "gone" }, { "status", "SEPARATED" } },
            Json { { "id", "l1" }, { "status", "ACTIVE" }, { "source_branch", "x" },
                { "target_branch", Json { { "name", "Nizwa" }, { "serial", "00017" } } } },
            Json { { "id", "l2" }, { "status", "ACTIVE" } } }));
    list(listPaths[2],
        Json::array({ Json { { "id", "c1" }, { "purpose", "branch_finance_share" } },
            Json { { "id", "c2" }, { "purpose", "elsewhere" }, { "status", "APPROVED" } } }));
    show();
    struct Activation {
        const char *card;
        bool enabled;
    };
    for (const Activation &row : { Activation { "linkRequest-a", true },
             Activation { "linkRequest-b", false }, Activation { "linkRequest-c", false } }) {
        SCOPED_TRACE(row.card);
        QWidget *card = page_->findChild<QWidget *>(QLatin1String(row.card));
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->findChild<QPushButton *>(QStringLiteral("activateLink"))->isEnabled(), row.enabled);
        // None of the three records has a display_name, so each title falls back to this fixed
        // sentence.
        EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("title"))->text(),
            QStringLiteral("Request recorded for verification; target identity remains protected."));
    }
    EXPECT_EQ(cards("link-"), 2);
    EXPECT_EQ(page_->findChild<QWidget *>(QStringLiteral("link-gone")), nullptr);
    EXPECT_EQ(page_->findChild<QWidget *>(QStringLiteral("link-l1"))
                  ->findChild<QLabel *>(QStringLiteral("sides"))
                  ->text(),
        QStringLiteral("Nizwa · 00017"));
    EXPECT_EQ(page_->findChild<QWidget *>(QStringLiteral("link-l2"))
                  ->findChild<QLabel *>(QStringLiteral("sides"))
                  ->text(),
        QString());
    QWidget *link = page_->findChild<QWidget *>(QStringLiteral("link-l1"));
    EXPECT_EQ(link->findChild<QToolButton *>(QStringLiteral("unlinkBranches"))->toolTip(),
        QStringLiteral("End branch linking"));
    EXPECT_EQ(link->findChild<QToolButton *>(QStringLiteral("unlink"))->toolTip(),
        QStringLiteral("Administrative separation"));
    struct Consent {
        const char *card;
        const char *purpose;
        const char *status;
    };
    // The first row has a known purpose and no status, the second an unknown purpose and a known
    // status, so each fallback is seen on its own.
    for (const Consent &row : { Consent { "consent-c1", "Independent financial approval", "Status" },
             Consent { "consent-c2", "Owner consent", "Approved" } }) {
        SCOPED_TRACE(row.card);
        QWidget *card = page_->findChild<QWidget *>(QLatin1String(row.card));
        EXPECT_EQ(
            card->findChild<QLabel *>(QStringLiteral("purpose"))->text(), QString::fromUtf8(row.purpose));
        EXPECT_EQ(card->findChild<QLabel *>(QStringLiteral("status"))->text(), QString::fromUtf8(row.status));
    }
    // The tester checks the model now and again whenever it signals a change, so it is created
    // before the reload below. In this mode it logs what it finds as warnings.
    QAbstractItemModelTester tester(
        &controller().links(), QAbstractItemModelTester::FailureReportingMode::Warning);

    // A review closed without approving still reloads.
    const size_t before = accessReads();
    script_->approves = false;
    test::press(page_->findChild<QWidget *>(QStringLiteral("consent-c1")), "reviewApprove");
    ASSERT_TRUE(processUntil([&] { return accessReads() > before; }));
    EXPECT_EQ(script_->reviewed, QStringList { QStringLiteral("c1") });
}

TEST_F(BranchLinkingPageTest, ServerTextShowsAsItIs)
{
    // Qt's automatic text format would take this string for rich text, hiding the tags and
    // handling the image. The same string goes into three places: a branch name, a request title
    // and a link title.
    const char *markup = "<b>x</b><img src=\"https://example.invalid/a.png\">";
    access(Json { { "can_manage", true },
        { "own_branches",
            Json::array({ Json { { "id", "b1" }, { "name", markup }, { "serial", "00001" } } }) } });
    list(listPaths[0], Json::array({ Json { { "id", "r" }, { "display_name", markup } } }));
    list(listPaths[1],
        Json::array({ Json { { "id", "l" }, { "status", "ACTIVE" }, { "display_name", markup } } }));
    show();
    const QString expected = QString::fromUtf8(markup);
    int found = 0;
    for (QLabel *label : page_->findChildren<QLabel *>()) {
        if (label->text() == expected) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            ++found;
        }
    }
    // One label for each of the three places. Without the count the test would pass even if no
    // label held the text.
    EXPECT_EQ(found, 3);
}

TEST_F(BranchLinkingPageTest, TheUnifiedCasesButtonOpensTheBrowserOfCases)
{
    show();
    test::press(page_, "unifiedCases");
    ASSERT_TRUE(processUntil([&] { return !navigator_.requests.empty(); }));
    // The kind in the arguments tells the browser which list to open, so it is compared together
    // with the route name.
    const test::NavigationRequest expected { test::NavigationRequest::Kind::pushNamed,
        QStringLiteral("UnifiedCaseBrowser"), Json { { "kind", "cases" } } };
    EXPECT_EQ(navigator_.requests.front(), expected);
}

} // namespace
} // namespace rarade
