// The attachments of a bag task or case: their pages, the files added and the documents attached.
#include "app/cases/daily_task_documents.h"
#include "app/ui/kit/pager.h"
#include "tests/cases/daily_bag_test_support.h"

#include <QApplication>
#include <QTest>

#include <limits>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

// Builds a list answer from records from to to, both included, while total is given apart from
// them, so a test can announce more records than it sends. With from 1 and to 0 the loop does not
// run and the answer is an empty list; attachments(21, 21, 21) holds just Doc 21.
Json attachments(int from, int to, int total)
{
    // An explicit array keeps an empty list as [] in the answer; a default Json would be sent as
    // null.
    Json items = Json::array();
    for (int i = from; i <= to; ++i) {
        items.push_back(Json { { "id", "d" + std::to_string(i) }, { "name", "Doc " + std::to_string(i) },
            { "source", "attachment" }, { "media_type", "application/pdf" } });
    }
    return Json { { "items", items }, { "total", total } };
}

class TaskDocumentsTest : public BagTest {
protected:
    // The id "t 1" that openPanel passes has a space, so the request path must carry it as %20.
    // The list is read from this path with GET and new files go to the same path with POST, so the
    // method tells the two apart.
    static constexpr const char *taskPath = "/api/v1/daily-bag/tasks/t%201/documents";

    // Returns after the first list read has ended, so the routes must be in place before the call.
    // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    DailyTaskDocumentsPage &openPanel(bool isCase = false, DailyTaskDocumentsOptions panelOptions = {})
    {
        DailyTaskDocumentsPage &page = open<DailyTaskDocumentsPage>(
            QStringLiteral("t 1"), QStringLiteral("File the appeal"), isCase, std::move(panelOptions));
        EXPECT_TRUE(settled(page));
        return page;
    }
    static bool settled(DailyTaskDocumentsPage &page)
    {
        return processUntil([&] { return !page.controller().loading(); });
    }
    // The picked files; "missing" has no bytes and no file behind it.
    DailyTaskDocumentsOptions picking(std::vector<PickedFile> files)
    {
        DailyTaskDocumentsOptions options;
        // This lambda is not a coroutine itself: it passes the files on by value to pickedNow,
        // whose frame then holds its own copy. A coroutine lambda would read its captures from the
        // lambda object, which may be gone when the task runs.
        options.pickFiles = [files](QWidget *) -> Task<std::vector<PickedFile>> { return pickedNow(files); };
        return options;
    }
    static Task<std::vector<PickedFile>> pickedNow(std::vector<PickedFile> files) { co_return files; }
    static PickedFile file(const char *name, std::optional<QByteArray> bytes)
    {
        PickedFile picked;
        picked.name = QString::fromLatin1(name);
        picked.bytes = std::move(bytes);
        return picked;
    }
    // The picker is a window of its own, so it is looked for among the top-level widgets and not
    // below the page. A hidden one counts as none, which lets a test wait for nullptr after the
    // dialog is dismissed, even if the object still exists.
    static ExistingDocumentPicker *picker()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<ExistingDocumentPicker *>(top); found && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }
};

TEST_F(TaskDocumentsTest, ATaskOrACaseListsAndAttachesAtItsOwnPaths)
{
    const struct {
        bool isCase;
        const char *list;
        const char *attach;
    } cases[] = {
        { false, "/api/v1/daily-bag/tasks/t%201/documents", "/api/v1/daily-bag/tasks/t%201/attachments" },
        { true, "/api/v1/daily-bag/cases/t%201/documents", "/api/v1/daily-bag/cases/t%201/attachments" },
    };
    server_->route("GET", "/api/v1/documents",
        jsonReply(Json { { "items", Json::array({ { { "id", "o9" }, { "name", "Power of attorney" } } }) },
            { "total", 1 } }));
    // The two passes use different paths, so the request counts for c.list and c.attach start from
    // nothing in the second pass too.
    for (const auto &c : cases) {
        server_->route("GET", c.list, jsonReply(attachments(1, 1, 1)));
        server_->route("POST", c.attach, jsonReply(R"({})"));
        DailyTaskDocumentsPage &page = openPanel(c.isCase);
        ASSERT_EQ(requestsTo(c.list).size(), 1U) << c.list;
        EXPECT_EQ(requestsTo(c.list).front().query, QByteArray("page=1&page_size=20"));
        EXPECT_EQ(page.rowNames(), lines({ "Doc 1" }));
        page.attachButton()->click();
        // The picker appears some time after the click and its rows later still, so the wait
        // checks for the dialog first and then for its rows.
        ASSERT_TRUE(
            processUntil([&] { return picker() && picker()->rowNames() == lines({ "Power of attorney" }); }));
        // The first search of the picker is an empty one: q is still sent, with no value.
        EXPECT_EQ(requestsTo("/api/v1/documents").back().query, QByteArray("q=&page=1&page_size=20"));
        QTest::mouseClick(picker()->findChild<QWidget *>(QStringLiteral("document-o9")), Qt::LeftButton);
        // One POST and a second GET of the list: attaching a document makes the page read its
        // attachments again.
        ASSERT_TRUE(
            processUntil([&] { return requestsTo(c.attach).size() == 1 && requestsTo(c.list).size() == 2; }));
        EXPECT_EQ(requestsTo(c.attach).front().body, QByteArray(R"({"document_id":"o9"})"));
        // The second read has been sent but may not be answered yet; it has to end before the next
        // pass opens another page.
        ASSERT_TRUE(settled(page));
    }
}

// Twenty attachments fill one page exactly, so Next stays off; the twenty-first needs a second
// page and turns it on.
TEST_F(TaskDocumentsTest, NextNeedsMoreThanTwentyAndTheMiddleCountsAttachments)
{
    const struct {
        int total;
        bool next;
    } cases[] = { { 20, false }, { 21, true } };
    for (const auto &c : cases) {
        const int total = c.total;
        // The handler takes total by value because it stays with the server after this pass of the
        // loop. For 21 it sends Doc 1 to Doc 20 on page 1 and Doc 21 alone on page 2.
        server_->route("GET", taskPath, [total](const FakeRequest &request) {
            const int page = queryOf(request, "page").toInt();
            return jsonReply(page == 1 ? attachments(1, 20, total) : attachments(21, total, total));
        });
        DailyTaskDocumentsPage &page = openPanel();
        EXPECT_EQ(page.pager()->nextButton()->isEnabled(), c.next) << total;
        EXPECT_FALSE(page.pager()->previousButton()->isEnabled());
        // The label is the page number followed by the count of attachments, not of pages: with 21
        // of them it reads "1 — 21", not "1 — 2".
        EXPECT_EQ(page.pager()->pageLabel()->text(), QStringLiteral("1 — %1").arg(total));
        if (c.next) {
            page.pager()->nextButton()->click();
            ASSERT_TRUE(settled(page));
            EXPECT_EQ(page.rowNames(), lines({ "Doc 21" }));
            EXPECT_EQ(queryOf(requestsTo(taskPath).back(), "page"), QStringLiteral("2"));
            EXPECT_TRUE(page.pager()->previousButton()->isEnabled());
        }
    }
}

// A total past what a double holds exactly stays the count it is, and a server that sends more
// than the page it was asked for gets one page drawn.
TEST_F(TaskDocumentsTest, AnAbsurdTotalAndAnOverfullPageShowOnePage)
{
    Json answer = attachments(1, 25, 0);
    // Set here because attachments takes an int. The value is 2^63 - 1, and the nearest double is
    // 2^63, so a total that went through a double would not end in 807 in the label.
    answer["total"] = std::numeric_limits<qint64>::max();
    server_->route("GET", taskPath, jsonReply(answer));
    DailyTaskDocumentsPage &page = openPanel();
    EXPECT_EQ(page.pager()->pageLabel()->text(), QStringLiteral("1 — 9223372036854775807"));
    EXPECT_TRUE(page.pager()->nextButton()->isEnabled());
    // Doc 21 to Doc 25 were sent as well but are not drawn, so the last row is Doc 20.
    EXPECT_EQ(page.rowNames().size(), 20);
    EXPECT_EQ(page.rowNames().back(), QStringLiteral("Doc 20"));
}

TEST_F(TaskDocumentsTest, FilesGoOneAtATimeAndAFailureStopsTheRest)
{
    server_->route("GET", taskPath, jsonReply(attachments(1, 0, 0)));
    // Counts the uploads over the whole test. The handler holds it by reference, so it must live
    // as long as requests can come in.
    int uploads = 0;
    server_->route("POST", taskPath, [&uploads](const FakeRequest &) {
        // Just the second upload is refused. A third one would succeed, so its absence below shows
        // that the page stopped and not that the server turned it away.
        return ++uploads == 2 ? jsonReply(R"({"error":"refused"})", 500) : jsonReply(R"({"id":"new"})");
    });
    DailyTaskDocumentsPage &page = openPanel(false,
        picking({ file("first.pdf", QByteArray("one")), file("second.pdf", QByteArray("two")),
            file("third.pdf", QByteArray("three")) }));
    page.uploadButton()->click();
    ASSERT_TRUE(processUntil([&] { return page.errorLabel()->isVisibleTo(&page); }));
    const auto sent = requestsTo(taskPath, "POST");
    // The request for third.pdf was never sent. The two that were sent carry their file names in
    // the multipart body, in the order they were picked.
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_TRUE(sent[0].body.contains("filename=\"first.pdf\""));
    EXPECT_TRUE(sent[1].body.contains("filename=\"second.pdf\""));
    EXPECT_EQ(page.errorLabel()->text(),
        QStringLiteral("Files were not all added; refresh to review saved files before retrying"));
    // After the failure the page is idle and the button works again, so the user can retry.
    EXPECT_FALSE(page.controller().loading());
    EXPECT_TRUE(page.uploadButton()->isEnabled());

    // A file whose bytes cannot be read fails the same way, before anything of it is sent.
    DailyTaskDocumentsPage &unreadable = openPanel(false,
        picking({ PickedFile::onDisk(QStringLiteral("gone.pdf"), QStringLiteral("/nonexistent/gone.pdf")) }));
    unreadable.uploadButton()->click();
    ASSERT_TRUE(processUntil([&] { return unreadable.errorLabel()->isVisibleTo(&unreadable); }));
    // The server's record covers both pages of this test, so the count stays at the two uploads of
    // the first page.
    EXPECT_EQ(requestsTo(taskPath, "POST").size(), 2U);
}

TEST_F(TaskDocumentsTest, NothingPickedOrACancelledPickerSendsNothing)
{
    server_->route("GET", taskPath, jsonReply(attachments(1, 1, 1)));
    DailyTaskDocumentsPage &page = openPanel(false, picking({}));
    // The reads are counted before either button is pressed, so a needless reload after an empty
    // or cancelled choice would show as a higher number.
    const size_t reads = requestsTo(taskPath).size();
    page.uploadButton()->click();
    // Gives a request that should not happen the time to go out; without it the checks below could
    // pass just because they ran too early.
    settleWidgets();
    page.attachButton()->click();
    ASSERT_TRUE(processUntil([&] { return picker() != nullptr; }));
    picker()->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    ASSERT_TRUE(processUntil([&] { return picker() == nullptr; }));
    settleWidgets();
    EXPECT_TRUE(requestsTo(taskPath, "POST").empty());
    EXPECT_TRUE(requestsTo("/api/v1/daily-bag/tasks/t%201/attachments").empty());
    EXPECT_EQ(requestsTo(taskPath).size(), reads);
    EXPECT_EQ(page.rowNames(), lines({ "Doc 1" }));
}

TEST_F(TaskDocumentsTest, WithoutDocumentsWriteNoButtonsButPreviewAndTheMenuStay)
{
    // Signs in with the right to read documents but not to write them, before the page is opened
    // and chooses its buttons.
    signIn(officeUser(Json::array({ "documents.read" }), "LAWYER"));
    server_->route("GET", taskPath, jsonReply(attachments(1, 1, 1)));
    std::vector<Json> menus;
    DailyTaskDocumentsOptions options;
    // Stands in for the factory that builds the row's menu: it records the arguments it was given
    // and returns a plain button that can be found by name. menus is held by reference and
    // outlives the page's load.
    options.pieces = [&menus](const QString &name, const PageArgs &args, QWidget *) -> QWidget * {
        EXPECT_EQ(name, QStringLiteral("DocumentActionsButton"));
        menus.push_back(args);
        auto *menu = new QPushButton(QStringLiteral("Menu"));
        menu->setObjectName(QStringLiteral("menu"));
        return menu;
    };
    DailyTaskDocumentsPage &page = openPanel(false, std::move(options));
    // The accessors return null when the page has no such button, so this checks that the buttons
    // are absent and not merely disabled.
    EXPECT_FALSE(page.attachButton());
    EXPECT_FALSE(page.uploadButton());
    ASSERT_FALSE(menus.empty());
    // The row's menu is told it may not write, while the preview opened further down is asked for
    // with writable true; the two values are set apart from each other.
    EXPECT_EQ(json::boolean(menus.back(), "writable"), false);
    EXPECT_EQ(json::text(*json::find(menus.back(), "document"), "id"), QStringLiteral("d1"));
    EXPECT_TRUE(page.list()->findChild<QPushButton *>(QStringLiteral("menu")));
    QTest::mouseClick(page.list()->findChild<QWidget *>(QStringLiteral("document-d1")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return !navigator_.requests.empty(); }));
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("pages.previewDocument"));
    EXPECT_EQ(json::boolean(navigator_.requests.back().args, "writable"), true);
}

TEST_F(TaskDocumentsTest, AnEmptyListSaysSoAndAFailureSaysWhy)
{
    server_->route("GET", taskPath, jsonReply(attachments(1, 0, 0)));
    DailyTaskDocumentsPage &page = openPanel();
    EXPECT_TRUE(page.list()->findChild<QLabel *>(QStringLiteral("empty")));
    EXPECT_FALSE(page.errorLabel()->isVisibleTo(&page));
    // The new answer has no total, and the page takes that as a failed load and not as an empty
    // list.
    server_->route("GET", taskPath, jsonReply(R"({"items":[]})"));
    // Nothing is clicked here: moving the test's clock on by a minute is enough to make the page
    // read its list again.
    time_.advance(60s);
    ASSERT_TRUE(processUntil([&] { return page.errorLabel()->isVisibleTo(&page); }));
    EXPECT_EQ(page.errorLabel()->text(),
        QStringLiteral("Could not load attachments; check assignment and permissions"));
    // The notice of an empty list must go when the load fails, or the page would say that there
    // are no attachments when it does not know.
    EXPECT_FALSE(page.list()->findChild<QLabel *>(QStringLiteral("empty")));
}

TEST_F(TaskDocumentsTest, ThePickerDropsTheLateAnswerOfAnOlderSearch)
{
    server_->route("GET", taskPath, jsonReply(attachments(1, 0, 0)));
    server_->route("GET", "/api/v1/documents", [](const FakeRequest &request) {
        const QString q = queryOf(request, "q");
        // The single row is named after the search that asked for it, so the rows shown tell which
        // answer the dialog has taken.
        FakeReply reply = jsonReply(Json {
            { "items",
                Json::array({ { { "id", "x" }, { "name", q.isEmpty() ? "all" : q.toStdString() } } }) },
            { "total", 1 } });
        // Just the search for "old" is held back, by 500 ms, so its answer comes after the one to
        // the search made later.
        reply.delayBeforeHeaders = q == u"old" ? 500ms : 0ms;
        return reply;
    });
    DailyTaskDocumentsPage &page = openPanel();
    page.attachButton()->click();
    ASSERT_TRUE(processUntil([&] { return picker() && picker()->rowNames() == lines({ "all" }); }));
    ExistingDocumentPicker *dialog = picker();
    dialog->searchField()->setText(QStringLiteral("old"));
    dialog->search();
    // The spaces around the word are dropped before the search: the server echoes q, and the row
    // reads "new" without them.
    dialog->searchField()->setText(QStringLiteral(" new "));
    QTest::keyClick(dialog->searchField(), Qt::Key_Return);
    ASSERT_TRUE(processUntil([&] { return dialog->rowNames() == lines({ "new" }); }));
    // The condition is never true, so this runs the event loop for the full 800 ms, longer than
    // the 500 ms delay. The late answer has then arrived and had its chance to replace the rows.
    processUntil([] { return false; }, 800ms);
    EXPECT_EQ(dialog->rowNames(), lines({ "new" }));
    dialog->reject();
}

// The picker's pages keep the search it was given, not what the field holds since, and end with
// the total.
TEST_F(TaskDocumentsTest, ThePickerPagesTheSearchItWasGiven)
{
    server_->route("GET", taskPath, jsonReply(attachments(1, 0, 0)));
    server_->route("GET", "/api/v1/documents", [](const FakeRequest &request) {
        const int page = queryOf(request, "page").toInt();
        // Serves 45 documents by twenties: page 1 gives 1 to 20, page 2 gives 21 to 40, and page 3
        // starts at 41 and is cut at 45.
        return jsonReply(attachments(page * 20 - 19, std::min(page * 20, 45), 45));
    });
    DailyTaskDocumentsPage &page = openPanel();
    page.attachButton()->click();
    ASSERT_TRUE(processUntil([&] { return picker() && picker()->rowNames().size() == 20; }));
    ExistingDocumentPicker *dialog = picker();
    dialog->searchField()->setText(QStringLiteral("lease"));
    dialog->search();
    ASSERT_TRUE(processUntil([&] { return !dialog->controller().loading(); }));
    // The text is changed without searching, so the pages asked for next must still carry q=lease.
    dialog->searchField()->setText(QStringLiteral("typed later"));
    for (const char *expected : { "Doc 21", "Doc 41" }) {
        dialog->pager()->nextButton()->click();
        ASSERT_TRUE(processUntil([&] {
            // value(0) gives an empty string when there are no rows, where at(0) would fail, so
            // the wait is sound while the list is being replaced.
            return !dialog->controller().loading() && dialog->rowNames().value(0) == QLatin1String(expected);
        })) << expected;
    }
    // The third page holds Doc 41 to Doc 45, and with the total reached Next is off.
    EXPECT_EQ(dialog->rowNames().size(), 5);
    EXPECT_FALSE(dialog->pager()->nextButton()->isEnabled());
    std::vector<QByteArray> queries;
    for (const FakeRequest &request : reads("/documents")) {
        queries.push_back(request.query);
    }
    // The full list of queries in order: the opening search, the new search back at page 1, then
    // its pages 2 and 3. "typed later" is in none of them.
    EXPECT_EQ(queries,
        (std::vector<QByteArray> { "q=&page=1&page_size=20", "q=lease&page=1&page_size=20",
            "q=lease&page=2&page_size=20", "q=lease&page=3&page_size=20" }));
    dialog->reject();
}

TEST_F(TaskDocumentsTest, ArabicLaysOutRightToLeftWithTheCountLeftToRight)
{
    // The language has to be set before the page is opened.
    language_ = "ar";
    server_->route("GET", taskPath, jsonReply(attachments(1, 1, 21)));
    server_->route("GET", "/api/v1/documents", jsonReply(attachments(1, 1, 1)));
    DailyTaskDocumentsPage &page = openPanel();
    EXPECT_TRUE(laidOutRightToLeft(&page));
    // U+2066 and U+2069 isolate the text as left to right; without them the Arabic layout could
    // show the page number and the total in swapped places.
    EXPECT_EQ(page.pager()->pageLabel()->text(), QChar(0x2066) + QStringLiteral("1 — 21") + QChar(0x2069));
    page.attachButton()->click();
    ASSERT_TRUE(processUntil([&] { return picker() && !picker()->rowNames().isEmpty(); }));
    EXPECT_TRUE(laidOutRightToLeft(picker()));
    picker()->reject();
}

} // namespace
} // namespace rarade::test
