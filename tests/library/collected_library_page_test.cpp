/*
 * Drives the collected library page against a fake server and checks both the requests it sends
 * and the widgets it shows. Each test starts signed in with the zeziv.read permission and a served
 * answer of three hits; show() opens the page and waits until its controller is idle. A test then
 * acts on widgets found by object name, waits with settle() and reads the recorded requests.
 * Language, session and options have to be set before show(), while routes may be replaced on an
 * open page and then answer its next load.
 */
#include "app/library/collected_library_page.h"
#include "app/library/collected_text_dialog.h"
#include "app/library/library_book_grid.h"
#include "app/library/library_reference_grid.h"
#include "app/library/publisher_posters.h"
#include "app/net/demo/developer_preview_session.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/kit/shortcut_filter.h"
#include "app/ui/page/record_list_model.h"
#include "tests/library/library_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <atomic>

namespace rarade::library {
namespace {

using test::jsonReply;
using test::NavigationRequest;
using test::processUntil;

constexpr const char *libraryPath = "/api/v1/zeziv/collected-library";

// The title and the link are built from the id, so hits can be told apart and a whole record can
// be compared, as the book test does with e19.
Json entry(const std::string &id, const char *kind = "law")
{
    return Json { { "id", id }, { "title", "قانون رقم " + id },
        { "publishing_authority", "وزارة العدل والشؤون القانونية" }, { "kind", kind },
        { "status", "REVIEWED" }, { "text_available", true }, { "source_url", "https://qanoon.om/p/" + id } };
}

// A page of `count` hits of a search of `total`, named from `first`.
Json answer(int first, int count, qint64 total, const char *kind = "law")
{
    // For example, answer(40, 5, 45) holds e40 to e44 and states a total of 45. The total is
    // passed on unchecked, so it can exceed the hits on the page.
    Json items = Json::array();
    for (int i = first; i < first + count; ++i) {
        items.push_back(entry("e" + std::to_string(i), kind));
    }
    // Leaves out "summary" and "recent"; a test that needs them adds them to the returned object.
    // The two authorities fill the publisher box after its first entry.
    return Json { { "items", items }, { "authorities", Json::array({ "وزارة العمل", "وزارة الصحة" }) },
        { "total", total } };
}

class CollectedLibraryPageTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        signIn(officeUser(Json::array({ "zeziv.read" })));
        // All 3 hits of 3 fit on one page, so paging needs servePages() or another answer.
        serve(answer(0, 3, 3));
    }
    void serve(const Json &body) { server_->route("GET", libraryPath, jsonReply(body)); }
    // Hits by offset, out of total.
    void servePages(qint64 total)
    {
        // With a total of 45, offsets 0 and 20 give 20 hits each and offset 40 gives the remaining
        // 5. An offset beyond the total makes the count negative and the list empty.
        server_->route("GET", libraryPath, [total](const test::FakeRequest &request) {
            const int offset = test::queryValue(request, "offset").toInt();
            return jsonReply(answer(offset, int(std::min<qint64>(20, total - offset)), total));
        });
    }
    // Points library_ at the new page, so find(), button() and settle() then work on that one.
    // Widgets fetched from an earlier page have to be looked up again. The options are taken by
    // value, and their read part is replaced with the fakes.
    CollectedLibraryPage &show(CollectedLibraryOptions options = {})
    {
        options.read = fakes_.options();
        library_ = &open<CollectedLibraryPage>(std::move(options));
        settle();
        return *library_;
    }
    // Relies on a load marking the controller busy within the click or key press itself. If that
    // were delayed, this would return at once, before the answer. A time-out is recorded as a
    // failure but does not stop the test.
    void settle() const
    {
        EXPECT_TRUE(processUntil([this] { return !library_->controller().busy(); }));
    }
    // Gives null when the page has no such widget, which the tests use to check that a part is
    // absent.
    template<class W = QWidget> W *find(const QString &name) const { return library_->findChild<W *>(name); }
    QPushButton *button(const char *name) const { return find<QPushButton>(QLatin1String(name)); }
    // In the order of sending, with the first load of the page included.
    std::vector<std::string> offsets() const
    {
        std::vector<std::string> out;
        for (const auto &request : requestsTo(libraryPath, "GET")) {
            out.push_back(test::queryValue(request, "offset").toStdString());
        }
        return out;
    }
    // Zero both when the results container is missing and when it holds no result cards, as with
    // the book grid.
    int resultCards() const
    {
        QWidget *results = find(QStringLiteral("library-results"));
        return results ? int(results->findChildren<QWidget *>(QStringLiteral("library-result")).size()) : 0;
    }

    // Its options go into each page that show() opens, and its opened list records the links that
    // were followed.
    test::LibraryFakes fakes_;
    // Null until the first show(); after closePage() it must not be used until show() sets it
    // again.
    CollectedLibraryPage *library_ = nullptr;
};

TEST_F(CollectedLibraryPageTest, EnglishShowsTheIndexAndLoadsAtOnceInTheQueryOrder)
{
    CollectedLibraryPage &page = show();
    EXPECT_FALSE(page.showWebLibrary());
    EXPECT_TRUE(page.index());
    const auto requests = requestsTo(libraryPath, "GET");
    ASSERT_EQ(requests.size(), 1u);
    // Compares order as well as values: filters that are not set are sent empty, not left out.
    EXPECT_EQ(test::queryItems(requests.front()),
        (std::vector<std::pair<QString, QString>> { { u"q"_qs, {} }, { u"authority"_qs, {} },
            { u"kind"_qs, {} }, { u"country"_qs, {} }, { u"limit"_qs, u"20"_qs },
            { u"offset"_qs, u"0"_qs } }));
    EXPECT_EQ(resultCards(), 3);
}

TEST_F(CollectedLibraryPageTest, TheCatalogueOnlyForArabicOutsideThePreviewUntilItGivesUp)
{
    int made = 0;
    CollectedLibraryOptions options;
    LibraryCatalogueArgs given;
    // Stands in for the real catalogue: it counts how often one is built and keeps the arguments,
    // so that the test can call their callbacks itself.
    options.catalogue = [&made, &given](const PageContext &, LibraryCatalogueArgs args, QWidget *parent) {
        ++made;
        given = std::move(args);
        auto *panel = new QWidget(parent);
        panel->setObjectName(u"catalogue"_qs);
        return panel;
    };
    language_ = "ar";
    CollectedLibraryPage &page = show(options);
    EXPECT_TRUE(page.showWebLibrary());
    EXPECT_EQ(made, 1);
    // While the catalogue stands, the index loads nothing.
    EXPECT_TRUE(requestsTo(libraryPath).empty());
    EXPECT_FALSE(page.index());
    // isVisibleTo() asks whether the field would show if the page did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(page.searchField()->isVisibleTo(&page));
    // Without a tools opener the catalogue's tools action leaves for the index too.
    given.tools();
    settle();
    EXPECT_FALSE(page.showWebLibrary());
    EXPECT_TRUE(page.index());
    EXPECT_TRUE(page.searchField()->isVisibleTo(&page));
    // Giving up a second time must change nothing: there is still one request and one catalogue
    // built.
    given.fallback();
    settle();
    EXPECT_EQ(requestsTo(libraryPath).size(), 1u);
    EXPECT_EQ(made, 1);

    // A preview session in Arabic gets the index from the sandbox at once.
    session_
        = std::make_unique<DeveloperPreviewSession>(u"OFFICE_OWNER"_qs, QStringList { u"zeziv.read"_qs });
    // The options still carry the factory, so a count that stays at 1 shows that the preview never
    // asked for a catalogue.
    CollectedLibraryPage &preview = show(options);
    EXPECT_FALSE(preview.showWebLibrary());
    EXPECT_EQ(made, 1);
    EXPECT_GT(preview.controller().items().rowCount(), 0);
}

TEST_F(CollectedLibraryPageTest, WordsWithoutAKindSendTrimmedTextAndAnEmptyKind)
{
    show();
    library_->searchField()->setText(u"  قانون العمل  "_qs);
    // Setting the text sends nothing; Return starts the search, which makes the second request
    // after the first load.
    QTest::keyClick(library_->searchField(), Qt::Key_Return);
    settle();
    const auto requests = requestsTo(libraryPath, "GET");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(test::queryValue(requests.back(), "q"), u"قانون العمل"_qs);
    EXPECT_EQ(test::queryValue(requests.back(), "kind"), QString());
    // A search without any filter is enough to offer the way back.
    EXPECT_TRUE(button("library-back"));
}

TEST_F(CollectedLibraryPageTest, PagesBy20UpToTheTotal)
{
    servePages(45);
    show();
    EXPECT_FALSE(button("library-previous")->isEnabled());
    button("library-next")->click();
    settle();
    button("library-next")->click();
    settle();
    // The third page starts at 40 and 40 + 20 passes 45, so there is no further page and the next
    // button is off.
    EXPECT_EQ(offsets(), (std::vector<std::string> { "0", "20", "40" }));
    EXPECT_FALSE(button("library-next")->isEnabled());
    EXPECT_EQ(find<QLabel>(u"library-total"_qs)->text(), u"45 results"_qs);
    EXPECT_EQ(resultCards(), 5);
    button("library-previous")->click();
    settle();
    button("library-previous")->click();
    settle();
    // Going back asks the server again for each page instead of keeping the earlier answers.
    EXPECT_EQ(offsets(), (std::vector<std::string> { "0", "20", "40", "20", "0" }));
    EXPECT_FALSE(button("library-previous")->isEnabled());
}

TEST_F(CollectedLibraryPageTest, OfTwoOverlappingLoadsOnlyTheLaterShows)
{
    const struct {
        const char *name;
        int firstStatus;
    } rows[] = { { "an older answer", 200 }, { "an older failure", 500 } };
    for (const auto &row : rows) {
        // Only the search for "old" is held back; the first load and the search for "new" are
        // answered at once. The status is captured by value because the route is called later,
        // from outside this loop body.
        server_->route("GET", libraryPath, [status = row.firstStatus](const test::FakeRequest &request) {
            const bool older = test::queryValue(request, "q") == u"old"_qs;
            // The older answer has 7 hits and the later one 2, so the row count tells which of
            // them is on show.
            test::FakeReply reply = status == 200 || !older
                ? jsonReply(answer(older ? 100 : 0, older ? 7 : 2, older ? 7 : 2))
                : jsonReply("{}", status);
            reply.holdUntilReleased = older;
            return reply;
        });
        show();
        library_->searchField()->setText(u"old"_qs);
        QTest::keyClick(library_->searchField(), Qt::Key_Return);
        // The old search must have reached the server before the new one starts, or the two would
        // not overlap.
        ASSERT_TRUE(processUntil([this] { return requestsTo(libraryPath).size() >= 2; }));
        // The arrow and Search wait, but Enter still starts a load.
        EXPECT_FALSE(button("library-search")->isEnabled());
        library_->searchField()->setText(u"new"_qs);
        QTest::keyClick(library_->searchField(), Qt::Key_Return);
        // The page becomes idle with the later answer although the older one is still held.
        settle();
        server_->release(libraryPath);
        ASSERT_TRUE(processUntil([this] { return server_->requestCount(libraryPath) >= 3; }));
        // The condition is never true, so this just runs events for 200 ms and gives the late
        // answer time to do harm. The result is ignored on purpose.
        processUntil([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_EQ(library_->controller().items().rowCount(), 2) << row.name;
        EXPECT_EQ(library_->controller().total(), 2) << row.name;
        EXPECT_FALSE(library_->controller().errorText()) << row.name;
        EXPECT_FALSE(library_->controller().busy()) << row.name;
        closePage();
    }
}

TEST_F(CollectedLibraryPageTest, AnAnswerOfTheWrongShapeFailsAndTheResultsStay)
{
    // In turn: items as an object, the total as a string, the authorities missing, and an array in
    // place of the whole object.
    const char *bodies[] = {
        R"({"items": {}, "authorities": [], "total": 1})",
        R"({"items": [], "authorities": [], "total": "45"})",
        R"({"items": [], "total": 1})",
        R"([])",
    };
    for (const char *body : bodies) {
        // The good answer has to come first, so that there are results which the bad one could
        // wrongly replace.
        serve(answer(0, 3, 3));
        show();
        server_->route("GET", libraryPath, jsonReply(body));
        button("library-next")->setEnabled(true);
        // Choosing a kind starts the load that receives the malformed body.
        find<shortcut_filter::ShortcutFilterChip>(u"kind-law"_qs)->click();
        settle();
        EXPECT_EQ(find<QLabel>(u"library-error"_qs)->text(),
            u"Library unavailable; check the server connection and corpus configuration."_qs)
            << body;
        // isHidden() reports whether the label itself was hidden, which holds even when its window
        // is not on screen.
        EXPECT_FALSE(find<QLabel>(u"library-error"_qs)->isHidden()) << body;
        EXPECT_EQ(resultCards(), 3) << body;
        EXPECT_EQ(library_->controller().total(), 3) << body;
        closePage();
    }
}

TEST_F(CollectedLibraryPageTest, AFilterOrSearchGivesWayBackWhichClearsAllFourFromTheStart)
{
    servePages(45);
    show();
    EXPECT_TRUE(find(u"library-browse"_qs));
    // Typed words alone give way to the way back, before any search is sent.
    QTest::keyClicks(library_->searchField(), u"lease"_qs);
    EXPECT_TRUE(test::settlesWithoutWaiting(
        [this] { return button("library-back") && !find(u"library-browse"_qs); }));
    // clear() changes the text from code and emits no textEdited. The space and the backspace are
    // real key presses that leave the field empty again.
    library_->searchField()->clear();
    QTest::keyClick(library_->searchField(), Qt::Key_Space);
    QTest::keyClick(library_->searchField(), Qt::Key_Backspace);
    EXPECT_TRUE(test::settlesWithoutWaiting(
        [this] { return find(u"library-browse"_qs) && !button("library-back"); }));
    // Typing and clearing sent nothing: this is still the first load.
    EXPECT_EQ(requestsTo(libraryPath).size(), 1u);
    // The filters are set one after another and each waits for its load, so the last request shows
    // whether the earlier ones were kept.
    find<shortcut_filter::ShortcutFilterChip>(u"country-EG"_qs)->click();
    settle();
    find<shortcut_filter::ShortcutFilterChip>(u"kind-judgment"_qs)->click();
    settle();
    auto *publisher = find<QComboBox>(u"library-publisher"_qs);
    // Selecting from code does not emit activated, which a user's choice would, so the signal is
    // sent by hand. Entry 1 is the first authority of the answer.
    publisher->setCurrentIndex(1);
    emit publisher->activated(1);
    settle();
    button("library-next")->click();
    settle();
    EXPECT_FALSE(find(u"library-browse"_qs));
    const auto filtered = requestsTo(libraryPath).back();
    EXPECT_EQ(test::queryValue(filtered, "country"), u"EG"_qs);
    EXPECT_EQ(test::queryValue(filtered, "kind"), u"judgment"_qs);
    EXPECT_EQ(test::queryValue(filtered, "authority"), u"وزارة العمل"_qs);
    EXPECT_EQ(test::queryValue(filtered, "offset"), u"20"_qs);
    // The subtitle names the country and the publisher, but not the kind, although that is set as
    // well.
    EXPECT_EQ(find<QLabel>(u"library-filters-subtitle"_qs)->text(), u"EG • وزارة العمل"_qs);
    // These words are never searched for; the way back must drop them too and not send them as q.
    library_->searchField()->setText(u"عقد"_qs);
    button("library-back")->click();
    settle();
    EXPECT_EQ(test::queryItems(requestsTo(libraryPath).back()),
        (std::vector<std::pair<QString, QString>> { { u"q"_qs, {} }, { u"authority"_qs, {} },
            { u"kind"_qs, {} }, { u"country"_qs, {} }, { u"limit"_qs, u"20"_qs },
            { u"offset"_qs, u"0"_qs } }));
    EXPECT_TRUE(library_->searchField()->text().isEmpty());
    EXPECT_TRUE(find(u"library-browse"_qs));
}

TEST_F(CollectedLibraryPageTest, WithoutSummaryOrRecentTheSectionsCountNothing)
{
    show();
    EXPECT_TRUE(find<QLabel>(u"library-no-recent"_qs));
    EXPECT_TRUE(find<QLabel>(u"library-counts"_qs)->isHidden());
    EXPECT_FALSE(find(u"publisher-posters"_qs));
    auto *grid = find<LibraryReferenceGrid>(u"library-reference-grid"_qs);
    ASSERT_TRUE(grid);
    // A dash stands for a count that is not known, so that it does not read as zero.
    EXPECT_EQ(grid->countText(0), u"—"_qs);

    // One hit on the page but 1200 documents in the summary: the figures below must come from the
    // summary and not from the result list.
    Json full = answer(0, 1, 1);
    full["summary"] = Json { { "total", 1200 }, { "text_available", 800 },
        { "by_publisher", Json { { "وزارة العمل", 40 }, { "جهة غير معروفة", 3 } } },
        { "by_kind", Json { { "law", 310 } } } };
    full["recent"] = Json::array({ entry("r1"), entry("r2", "judgment") });
    serve(full);
    show();
    // The 2 publishers are the number of entries in by_publisher, not a field of their own.
    EXPECT_EQ(
        find<QLabel>(u"library-counts"_qs)->text(), u"1200 documents · 2 publishers · 800 with text"_qs);
    EXPECT_EQ(library_->findChildren<QWidget *>(u"library-recent"_qs).size(), 2);
    auto *posters = find<PublisherPosters>(u"publisher-posters"_qs);
    ASSERT_TRUE(posters);
    ASSERT_EQ(posters->posters().size(), 2u);
    // The publisher with 40 documents comes before the one with 3. The second name, a made-up one,
    // gets the scales as its picture.
    EXPECT_EQ(posters->posters()[0]->artworkKey(), u"i-helmet"_qs);
    EXPECT_EQ(posters->posters()[1]->artworkKey(), u"i-scales"_qs);
    EXPECT_EQ(find<LibraryReferenceGrid>(u"library-reference-grid"_qs)->countText(0), u"310"_qs);
    // Only laws reach the feature card's chips.
    EXPECT_EQ(find<LibraryReferenceGrid>(u"library-reference-grid"_qs)->chipTitles(),
        QStringList { u"قانون رقم r1"_qs });
    // A poster acts as a publisher filter and starts a load by itself.
    posters->posters()[0]->click();
    settle();
    EXPECT_EQ(test::queryValue(requestsTo(libraryPath).back(), "authority"), u"وزارة العمل"_qs);
}

TEST_F(CollectedLibraryPageTest, BooksShowAsCardsAndOthersAsResultCards)
{
    show();
    // Served after the page has loaded its laws, so the books arrive with the next load, which the
    // chip starts.
    serve(answer(0, 20, 20, "book"));
    find<shortcut_filter::ShortcutFilterChip>(u"kind-book"_qs)->click();
    settle();
    auto *grid = find<LibraryBookGrid>(u"library-book-grid"_qs);
    ASSERT_TRUE(grid);
    // Books take the place of the result cards and are not shown in both forms.
    EXPECT_EQ(resultCards(), 0);
    EXPECT_LE(grid->cell(0).width(), LibraryBookGrid::cellWidth);
    // Cards come as their cells scroll into view, not before.
    auto *scroll = find<QScrollArea>(u"library-scroll"_qs);
    scroll->ensureWidgetVisible(grid, 0, 0);
    ASSERT_TRUE(processUntil([grid] { return !grid->cards().isEmpty(); }));
    // All 20 cells exist, but only those near the visible part have a card so far.
    EXPECT_LT(grid->cards().size(), 20);
    EXPECT_TRUE(grid->cards().contains(0));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ASSERT_TRUE(processUntil([grid] { return grid->cards().contains(19); }));
    // Compares the whole record, which shows that the last cell was filled from its own hit.
    EXPECT_EQ(grid->cards().value(19)->entry(), entry("e19", "book"));
}

TEST_F(CollectedLibraryPageTest, SourcesAndToolsOnlyWithAnOpenerWhichOpensTheZezivModule)
{
    show();
    // Without an opener the button is left out, not just disabled.
    EXPECT_FALSE(button("library-tools"));
    CollectedLibraryOptions options;
    options.tools = openLibraryTools;
    show(options);
    // Drops whatever opening the page recorded, so that the first request below is the one from
    // the click.
    navigator_.requests.clear();
    button("library-tools")->click();
    ASSERT_TRUE(processUntil([this] { return !navigator_.requests.empty(); }));
    EXPECT_EQ(navigator_.requests.front(),
        (NavigationRequest { NavigationRequest::Kind::pushNamed, u"ModulePage"_qs,
            Json { { "key", "zeziv" }, { "module", "zeziv" }, { "search", "" } } }));
}

TEST_F(CollectedLibraryPageTest, AResultWithoutASourceSaysSoAndOpensNothing)
{
    Json body = answer(0, 2, 2);
    // Only e0 loses its link; e1 keeps its own, so both outcomes can be checked on one page.
    body["items"][0].erase("source_url");
    serve(body);
    show();
    auto sources = library_->findChildren<QPushButton *>(u"library-result-source"_qs);
    ASSERT_EQ(sources.size(), 2);
    // A missing link ends as an error text on the page and nothing reaches the opener.
    sources[0]->click();
    ASSERT_TRUE(processUntil([this] { return library_->controller().errorText().has_value(); }));
    EXPECT_EQ(find<QLabel>(u"library-error"_qs)->text(), u"Could not open source."_qs);
    EXPECT_TRUE(fakes_.opened->empty());
    // The failure before does not block the next card, and the link opened is the one of e1.
    library_->findChildren<QPushButton *>(u"library-result-source"_qs)[1]->click();
    ASSERT_TRUE(processUntil([this] { return !fakes_.opened->empty(); }));
    EXPECT_EQ(fakes_.opened->front(), QUrl(u"https://qanoon.om/p/e1"_qs));
    // A result card reads its text in the dialog.
    library_->findChildren<QPushButton *>(u"library-result-read"_qs)[0]->click();
    EXPECT_TRUE(library_->findChild<CollectedTextDialog *>());
}

TEST_F(CollectedLibraryPageTest, WhileBusyTheControlsWaitAndTheSkeletonStands)
{
    show();
    // Replaced after the first load, so only the search below is held and the page stays busy for
    // as long as the checks need.
    server_->route("GET", libraryPath, [](const test::FakeRequest &) {
        test::FakeReply reply = jsonReply(answer(0, 1, 1));
        reply.holdUntilReleased = true;
        return reply;
    });
    button("library-search")->click();
    // Checked straight after the click, with no events run in between: the busy state has to be
    // set by the click itself.
    ASSERT_TRUE(library_->controller().busy());
    EXPECT_TRUE(find<ResultsSkeleton>(u"library-skeleton"_qs));
    EXPECT_FALSE(find(u"library-browse"_qs));
    EXPECT_FALSE(button("library-search")->isEnabled());
    EXPECT_FALSE(library_->findChild<QAction *>(u"library-search-arrow"_qs)->isEnabled());
    EXPECT_FALSE(button("library-next")->isEnabled());
    EXPECT_FALSE(find<QComboBox>(u"library-publisher"_qs)->isEnabled());
    for (auto *chip : library_->findChildren<shortcut_filter::ShortcutFilterChip *>()) {
        EXPECT_FALSE(chip->isEnabled()) << chip->objectName().toStdString();
    }
    // The request must have arrived before the release, so that there is a held reply to let go.
    // The 2 counts the first load and this search.
    ASSERT_TRUE(processUntil([this] { return server_->requestCount(libraryPath) == 2; }));
    server_->releaseAll();
    settle();
    EXPECT_TRUE(button("library-search")->isEnabled());
}

TEST_F(CollectedLibraryPageTest, TheLatestAdditionsStandBesideTheCatalogueOnlyAbove1040)
{
    show();
    // The last row repeats the first, to show that the layout also returns from narrow to wide.
    const struct {
        int window;
        bool beside;
    } rows[] = { { 1400, true }, { 1000, false }, { 1400, true } };
    for (const auto &row : rows) {
        openedPage()->window()->resize(row.window, 900);
        QWidget *latest = find(u"library-latest"_qs);
        QWidget *catalogue = find(u"library-catalogue"_qs);
        ASSERT_TRUE(latest && catalogue);
        // The layout follows a resize with some delay, so the geometry is checked until it fits.
        // When wide, the additions take a 320 pixel column to the right of the catalogue; when
        // narrow, they lie below it at its full width.
        EXPECT_TRUE(test::settlesWithoutWaiting([&] {
            const QRect a = latest->geometry(), b = catalogue->geometry();
            return row.beside ? a.top() == b.top() && a.width() == 320 && a.left() > b.right()
                              : a.top() > b.bottom() && a.width() == b.width();
        })) << row.window;
    }
}

TEST_F(CollectedLibraryPageTest, InArabicThePageReadsRightToLeft)
{
    // Has to be set before show(), since the page takes its language when it is opened.
    language_ = "ar";
    show();
    EXPECT_TRUE(test::laidOutRightToLeft(library_));
    // Mirrored order: the previous button, first in reading order, stands to the right of the next
    // button.
    EXPECT_TRUE(test::firstColumnOnTheRight(button("library-previous"), button("library-next")));
    // The result cards were drawn anew with the answer; their rows settle without more input.
    EXPECT_TRUE(test::settlesWithoutWaiting([this] {
        return bool(
            test::firstColumnOnTheRight(button("library-result-read"), button("library-result-source")));
    }));
    EXPECT_EQ(find<QLabel>(u"library-title"_qs)->text(), u"ZIRORE VAVOZ | المكتبة القانونية"_qs);

    // The book grid places its cells itself, so its direction is checked apart from that of the
    // result cards.
    serve(answer(0, 3, 3, "book"));
    find<shortcut_filter::ShortcutFilterChip>(u"kind-book"_qs)->click();
    settle();
    auto *grid = find<LibraryBookGrid>(u"library-book-grid"_qs);
    ASSERT_TRUE(grid);
    find<QScrollArea>(u"library-scroll"_qs)->ensureWidgetVisible(grid, 0, 0);
    // With three books all the cards appear after one scroll, unlike the grid of 20.
    ASSERT_TRUE(processUntil([grid] { return grid->cards().size() == 3; }));
    EXPECT_TRUE(test::laidOutRightToLeft(grid->cards().value(0)));
    // The first book stands at the reading start, on the right.
    EXPECT_GT(grid->cell(0).left(), grid->cell(1).left());
}

} // namespace
} // namespace rarade::library
