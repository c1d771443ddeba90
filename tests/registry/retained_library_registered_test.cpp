// The legal route in the shell as the program registers it: on a wide window the library stays
// alive offstage while other routes are shown and comes back as it was, until the account's
// library identity changes; on a phone it is built afresh. The route's tab pair stays with its page.
#include "app/library/collected_library_page.h"
#include "app/library/library_html_panel.h"
#include "app/library/library_panel_activity.h"
#include "app/library/official_updates_controller.h"
#include "app/library/official_updates_page.h"
#include "app/registry/application_pages.h"
#include "app/registry/retained_library_panel.h"
#include "app/ui/page/record_list_model.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QUrlQuery>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

constexpr char cataloguePath[] = "/api/v1/zeziv/collected-library";
constexpr char updatesPath[] = "/api/v1/zeziv/official-updates";

class RetainedLibrary : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        // A request with a search text gets two items and one without gets a single item, so a row
        // count of 2 further down proves that the search's results are on screen and not the first
        // load's.
        server_->route("GET", cataloguePath, [](const test::FakeRequest &request) {
            const QUrlQuery query(QString::fromUtf8(request.query));
            const bool searched = !query.queryItemValue(u"q"_qs).isEmpty();
            Json answer = json::parse(R"({"authorities": [], "summary": {"total": 3},
                "recent": [{"id": "r1", "title": "قانون العمل", "kind": "law"}]})");
            answer["items"] = searched
                ? json::parse(
                    R"([{"id": "k1", "title": "قانون العمل"}, {"id": "k2", "title": "لائحة العمل"}])")
                : json::parse(R"([{"id": "k1", "title": "قانون العمل"}])");
            answer["total"] = answer["items"].size();
            return jsonReply(answer);
        });
        server_->route("GET", "/api/v1/zeziv/collected-library/access-settings",
            jsonReply(R"({"principles_enabled": false})"));
        server_->route("GET", updatesPath, jsonReply(R"({"sources": [], "items": []})"));
        server_->route("GET", "/api/v1/office/terminology", jsonReply(R"({"overrides": {}})"));
    }

    // Opens a shell of the given width on the library and returns once it has loaded. Tests call
    // it again for a new round, so it first takes down what the last round left; in the first
    // round there is nothing to take down.
    MainShell &openLibraryShell(int width)
    {
        // A shell of an earlier round goes before the session it stands on.
        window_.reset();
        // Cleared along with the window, so nothing reaches the earlier shell between here and
        // openShell().
        shell_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        signIn(officeUser(test::permissions("zeziv.read cases.read")));
        MainShell &shell = openShell(width);
        visit(u"zeziv"_qs);
        return shell;
    }
    // Goes to a route and comes back when it is at rest, with the pages let go on the way really
    // deleted. Tests may therefore check guarded pointers and request counts right after it.
    void visit(const QString &key)
    {
        shell_->choose(key);
        settle();
        // A choice made outside the program's event loop: what the hosts let go goes now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        showChrome();
        if (key == u"zeziv") {
            // A library shown as web content is taken as arrived at once, since its catalogue
            // loads by another way; otherwise the page's own load has to end first.
            ASSERT_TRUE(processUntil([&] {
                library::CollectedLibraryPage *page = library();
                return page && (page->showWebLibrary() || !page->controller().busy());
            }));
            settle();
        }
    }
    // Null while the library is offstage, even though it is alive. Compare with anyLibrary() to
    // tell hidden from gone.
    library::CollectedLibraryPage *library() const
    {
        return shown<library::CollectedLibraryPage>(u"CollectedLibraryPage"_qs);
    }
    // The one library page of the shell, shown or kept.
    library::CollectedLibraryPage *anyLibrary() const
    {
        return find<library::CollectedLibraryPage>(u"CollectedLibraryPage"_qs);
    }
    RetainedLibraryPanel *panel() const { return find<RetainedLibraryPanel>(u"retained-library-panel"_qs); }
    std::vector<test::FakeRequest> indexLoads() const
    {
        // Gathered anew from the whole request log, so the count grows through a test and is
        // compared with one taken earlier.
        std::vector<test::FakeRequest> loads;
        for (const test::FakeRequest &request : requestsTo(cataloguePath)) {
            const QUrlQuery query(QString::fromUtf8(request.query));
            // The index's own page of hits; the catalogue's and other pages' reads carry no limit.
            if (query.hasQueryItem(u"limit"_qs) && query.queryItemValue(u"kind"_qs).isEmpty()) {
                loads.push_back(request);
            }
        }
        return loads;
    }
};

TEST_F(RetainedLibrary, OnANarrowWindowReturningToTheLibraryBuildsItAgain)
{
    MainShell &shell = openLibraryShell(700);
    ASSERT_FALSE(shell.wideLayout());
    // Turns null when the page is destroyed, which is how the test sees that the narrow layout did
    // not keep it.
    QPointer<library::CollectedLibraryPage> first = library();
    ASSERT_TRUE(first);
    EXPECT_EQ(indexLoads().size(), 1u);
    visit(u"cases"_qs);
    visit(u"zeziv"_qs);
    // One load from opening and one from the return make 2: the rebuilt page starts with a load of
    // its own.
    ASSERT_TRUE(processUntil([&] { return indexLoads().size() == 2; }));
    EXPECT_TRUE(processUntil([&] { return !first; }));
    EXPECT_NE(library(), nullptr);
    EXPECT_FALSE(panel()->retained());
}

TEST_F(RetainedLibrary, OnAWideWindowASearchsResultsSurviveAVisitToCases)
{
    MainShell &shell = openLibraryShell(1280);
    ASSERT_TRUE(shell.wideLayout());
    library::CollectedLibraryPage *page = library();
    ASSERT_TRUE(page && !page->showWebLibrary());
    page->searchField()->setText(u"عمل"_qs);
    QTest::keyClick(page->searchField(), Qt::Key_Return);
    // Not being busy is also true before the search starts, with the one row of the first load.
    // The count of 2 makes sure that the answer to the search has been drawn.
    ASSERT_TRUE(processUntil(
        [&] { return !page->controller().busy() && page->controller().items().rowCount() == 2; }));
    // Both baselines are taken after the search, so what is added to them comes from the two
    // visits below.
    const size_t loads = indexLoads().size();
    const int built = shell.pagesBuilt();

    visit(u"cases"_qs);
    // Not among the shown pages, yet the very same object is still found in the shell: hidden and
    // told it is inactive, not rebuilt.
    EXPECT_FALSE(library());
    ASSERT_EQ(anyLibrary(), page);
    EXPECT_FALSE(LibraryPanelActivity::of(page));
    EXPECT_TRUE(panel()->libraryLayer()->isHidden());

    visit(u"zeziv"_qs);
    EXPECT_EQ(library(), page);
    EXPECT_TRUE(LibraryPanelActivity::of(page));
    EXPECT_EQ(page->controller().items().rowCount(), 2);
    EXPECT_EQ(page->searchField()->text(), u"عمل"_qs);
    // Gives a reload started by the return time to reach the log; without it the count could match
    // merely because it was read too early.
    settle();
    EXPECT_EQ(indexLoads().size(), loads);
    // Only the cases page was built meanwhile.
    EXPECT_EQ(shell.pagesBuilt(), built + 1);
    // The shell must also take the kept page for its current one, not only have it on screen.
    EXPECT_EQ(shell.page(), page);
}

TEST_F(RetainedLibrary, InArabicTheKeptCatalogueRefreshesOnceOnReturn)
{
    language_ = "ar";
    // Scripts that begin with window.libraryStart( get a number back and others a null answer,
    // standing in for the web page's replies.
    chromes_.answer = [](const QString &script) {
        return script.startsWith(u"window.libraryStart("_qs) ? Json(6) : Json();
    };
    openLibraryShell(1280);
    library::CollectedLibraryPage *page = library();
    ASSERT_TRUE(page && page->showWebLibrary());
    auto *catalogue = page->findChild<LibraryHtmlPanel *>();
    ASSERT_TRUE(catalogue);
    // The catalogue's page says it is ready, and draws what the first refresh brought.
    auto *view = dynamic_cast<test::FakeChromeView *>(catalogue->view());
    ASSERT_TRUE(view);
    view->post(Json { { "action", "ready" } });
    ASSERT_TRUE(processUntil([&] { return !requestsTo(cataloguePath).empty(); }));
    settle();
    // Taken once the first refresh has settled, so the refresh on return is counted by itself.
    const size_t before = requestsTo(cataloguePath).size();

    visit(u"cases"_qs);
    // The catalogue is told that it went offstage, and told again on return; the return is what
    // asks for the one refresh checked below.
    EXPECT_FALSE(catalogue->controller().active());
    visit(u"zeziv"_qs);
    EXPECT_EQ(page->findChild<LibraryHtmlPanel *>(), catalogue);
    EXPECT_TRUE(catalogue->controller().active());
    ASSERT_TRUE(processUntil([&] { return requestsTo(cataloguePath).size() == before + 1; }));
    // The wait above ends as soon as the first new request is seen. Settling and counting again
    // catches a second refresh that would follow it.
    settle();
    EXPECT_EQ(requestsTo(cataloguePath).size(), before + 1);
}

TEST_F(RetainedLibrary, ABranchAccessChangeOrALanguageSwitchDropsTheKeptLibrary)
{
    // Answered with 404, which the session takes as a change of branch access, as the revision
    // checked below shows.
    server_->route("GET", "/api/v1/branches/unified/links", jsonReply(R"({"detail": "gone"})", 404));
    enum class Change { branchAccess, language };
    const struct {
        const char *name;
        Change change;
    } changes[] = { { "branch access", Change::branchAccess }, { "language", Change::language } };
    for (const auto &row : changes) {
        SCOPED_TRACE(row.name);
        openLibraryShell(1280);
        QPointer<library::CollectedLibraryPage> first = library();
        ASSERT_TRUE(first);
        const size_t loads = indexLoads().size();
        // The change is made while the library is offstage, so what is tested is the dropping of a
        // kept page and not of the one on screen.
        visit(u"cases"_qs);
        if (row.change == Change::branchAccess) {
            // The read itself has to fail, since the refusal is what moves the revision on.
            // Nothing else in this round touches the branches.
            EXPECT_THROW(test::runToEnd(session_->api().get(u"/branches/unified/links"_qs)), ApiFailure);
            EXPECT_EQ(session_->branchAccessRevision(), 1);
        } else {
            shell_->setStrings(Strings(u"ar"_qs));
        }
        settle();
        visit(u"zeziv"_qs);
        EXPECT_TRUE(processUntil([&] { return !first; }));
        ASSERT_TRUE(library());
        // After the switch to Arabic the library may be shown as web content, which is not held to
        // the index's count; a page with the index has to load it once more.
        if (!library()->showWebLibrary()) {
            EXPECT_TRUE(processUntil([&] { return indexLoads().size() == loads + 1; }));
        }
        // The retained widget is a holder around the page, so the page is looked for inside it. It
        // must be the new library, which shows that keeping starts over after a drop.
        EXPECT_EQ(panel()->retained()->findChild<library::CollectedLibraryPage *>(), library());
    }
}

TEST_F(RetainedLibrary, TheHiddenLibraryTakesNoClickAndHoldsNoFocus)
{
    openLibraryShell(1280);
    library::CollectedLibraryPage *page = library();
    // Focus is put inside the library first, so that losing it below is the work of hiding.
    page->searchField()->setFocus();
    ASSERT_TRUE(processUntil([&] { return page->searchField()->hasFocus(); }));
    visit(u"cases"_qs);
    QWidget *layer = panel()->libraryLayer();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->isHidden());
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(page->searchField()->hasFocus());
    // isAncestorOf() answers false for null, so a window left with no focus at all passes too.
    EXPECT_FALSE(layer->isAncestorOf(QApplication::focusWidget()));
    // What the window finds under the panel's middle is the cases page, never the library.
    const QPoint middle = panel()->mapTo(window_.get(), panel()->rect().center());
    QWidget *under = window_->childAt(middle);
    ASSERT_TRUE(under);
    EXPECT_FALSE(layer->isAncestorOf(under));
    // Tabbing through the page never lands in the library.
    for (int step = 0; step < 30; ++step) {
        // Read anew at each step because Tab has moved it. Thirty steps let the focus travel well
        // beyond the first few widgets.
        QWidget *focus = QApplication::focusWidget();
        if (focus) {
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        EXPECT_FALSE(layer->isAncestorOf(QApplication::focusWidget()));
    }
}

TEST_F(RetainedLibrary, TheUpdatesTabStaysChosenThroughTheTermsReads)
{
    for (const int width : { 1280, 700 }) {
        SCOPED_TRACE(width);
        // The log carries over from one width to the next, so the baseline is taken before the
        // shell opens and each round accounts for its own single read.
        const size_t reads = requestsTo(updatesPath).size();
        MainShell &shell = openLibraryShell(width);
        auto *tabs = shown<QTabWidget>(u"shell-tabs"_qs);
        ASSERT_TRUE(tabs);
        // The second tab holds the official updates; the cast below fails if the order of the pair
        // changes.
        tabs->setCurrentIndex(1);
        auto *updates = qobject_cast<OfficialUpdatesPage *>(tabs->currentWidget());
        ASSERT_TRUE(updates);
        ASSERT_TRUE(processUntil([&] { return !updates->controller().busy(); }));
        int builds = 0;
        QObject::connect(&shell, &MainShell::built, &shell, [&builds] { ++builds; });
        for (int tick = 0; tick < 2; ++tick) {
            time_.advance(MainShell::terminologyInterval);
            // The first tick needs at least 1 build and the second at least 2, so each advance of
            // the clock has to bring a rebuild of its own.
            ASSERT_TRUE(processUntil([&] { return builds > tick; }));
            settle();
        }
        EXPECT_EQ(shown<QTabWidget>(u"shell-tabs"_qs), tabs);
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(tabs->currentWidget(), updates);
        // The one read is from opening the tab. Two rebuilds of the shell must not replace the
        // page, which would read again.
        EXPECT_EQ(requestsTo(updatesPath).size(), reads + 1);
    }
}

} // namespace
} // namespace rarade
