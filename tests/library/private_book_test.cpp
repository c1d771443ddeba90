// Private books: the upload flow from the library page (the size limit read before the bytes, the
// proposed title, the multipart fields, every way to stop, a kept duplicate) and the book reader
// (its pager, its analysis, the latest load only, and its failure texts).
#include "app/library/private_book_reading_page.h"
#include "app/library/private_book_upload.h"
#include "app/library/private_library_page.h"
#include "app/ui/kit/ask_dialog.h"
#include "app/ui/page/record_list_model.h"
#include "tests/library/oracle_pdf_book.h"
#include "tests/library/private_library_test_support.h"
#include "tests/support/multipart_reader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

const QByteArray listPath = "/api/v1/platform/private-library";
const QByteArray uploadPath = "/api/v1/platform/private-library/books/upload";

// The dot is part of what is dropped, so "pdf" stays whole while ".pdf" leaves an empty title.
// Only the last ending goes: "a.pdf.pdf" keeps its first one.
TEST(PrivateBookTitle, OneFinalPdfIsDroppedInAnyCase)
{
    const std::pair<const char *, const char *> cases[] = {
        { "Book.PDF", "Book" },
        { "a.pdf.pdf", "a.pdf" },
        { "قانون العمل.Pdf", "قانون العمل" },
        { "notes", "notes" },
        { "pdf", "pdf" },
        { ".pdf", "" },
    };
    for (const auto &[name, title] : cases) {
        EXPECT_EQ(private_book::proposedTitle(QString::fromUtf8(name)), QString::fromUtf8(title)) << name;
    }
}

// Opens the library page on an empty list of version 7 and plays the user's part in the upload.
// The shared script supplies the picked files and the password step and counts how often they are
// asked, while the form and the rights dialog are real ones that the tests answer.
class PrivateBookUploadTest : public test::PageTest {
protected:
    void SetUp() override
    {
        // The base comes first, since it sets up the server that the route is added to.
        PageTest::SetUp();
        server_->route("GET", listPath, jsonReply(R"({"items": [], "version": 7})"));
        ASSERT_TRUE(folder_.isValid());
    }
    PrivateZezivLibraryPage &openPage()
    {
        auto &page = open<PrivateZezivLibraryPage>(test::scriptedOptions(script_));
        EXPECT_TRUE(processUntil([&] { return server_->requestCount(listPath) == 1; }));
        // The request count can rise before the answer has been taken in. Uploads send the version
        // along, so the page is handed out only once it knows version 7.
        EXPECT_TRUE(processUntil([&] { return page.controller().version() == 7; }));
        return page;
    }
    // A file of that size on disk (sparse: its bytes read as zeros), picked under that name.
    void pick(const QString &name, qint64 size)
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(size));
        // Closed before the flow runs, so that the page opens a finished file of the full size.
        file.close();
        // Replaces any earlier pick, so the flow finds exactly one file.
        script_->files = { PickedFile::onDisk(name, path) };
    }
    void startUpload(PrivateZezivLibraryPage &page)
    {
        QTest::mouseClick(page.findChild<QPushButton *>(u"upload-private-book-pdf"_qs), Qt::LeftButton);
    }
    static void answerRights(bool confirm)
    {
        QDialog *rights = test::shownDialog<QDialog>("private-book-rights");
        ASSERT_TRUE(rights);
        test::click(rights, confirm ? "confirm" : "cancel");
    }
    void waitIdle(PrivateZezivLibraryPage &page)
    {
        // A failed assertion here leaves only this helper; the calling test records the failure
        // and goes on.
        ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
    }
    // The page gets the same script object, so files and answers changed after it has opened still
    // take effect.
    std::shared_ptr<test::PrivateScript> script_ = std::make_shared<test::PrivateScript>();
    QTemporaryDir folder_;
};

// The limit is tried from both sides: one byte above it fails before the password is asked and
// before anything is sent, and a file of exactly the limit goes through with all its bytes.
TEST_F(PrivateBookUploadTest, TheSizeLimitIsCheckedBeforeAnyDialog)
{
    // The server would accept an upload, so the refusal of the large file can only come from the
    // application.
    server_->route("POST", uploadPath, jsonReply(R"({"item": {"id": "b1", "title": "t"}})"));
    auto &page = openPage();
    pick(u"large.pdf"_qs, private_book::maxBytes + 1);
    startUpload(page);
    waitIdle(page);
    EXPECT_EQ(page.controller().errorText(),
        u"Book upload did not complete. Check the PDF, size, external drive and password, then retry."_qs);
    EXPECT_EQ(script_->passwordAsked, 0);
    EXPECT_TRUE(requestsTo(uploadPath).empty());
    // The failed flow does not read the list again.
    EXPECT_EQ(server_->requestCount(listPath), 1);

    pick(u"exact.pdf"_qs, private_book::maxBytes);
    startUpload(page);
    // The form is reached this time, and it proposes the file's name without its ending.
    EXPECT_EQ(test::formValue(u"title"_qs), u"exact"_qs);
    test::answerForm();
    answerRights(true);
    ASSERT_TRUE(processUntil([&] { return !requestsTo(uploadPath).empty(); }));
    waitIdle(page);
    const auto parts = test::multipartFields(requestsTo(uploadPath).front());
    EXPECT_EQ(parts.at("file").size(), private_book::maxBytes);
}

TEST_F(PrivateBookUploadTest, TheUploadSendsItsFieldsAsTextAndOpensTheReader)
{
    const QByteArray pdf = test::bookPdf(2, 8);
    server_->route("POST", uploadPath,
        jsonReply(
            R"({"item": {"id": "b9", "title": "الوجيز", "book_analysis": {"status": "TEXT_INDEXED"}}})"));
    server_->route(
        "GET", "/api/v1/platform/private-library/books/b9/pages", jsonReply(R"({"items": [], "total": 0})"));
    auto &page = openPage();
    // This file is given as bytes in memory rather than by a path on disk, so both kinds of picked
    // file are covered by these tests.
    PickedFile file;
    file.name = u"Book.PDF"_qs;
    file.bytes = pdf;
    script_->files = { file };
    startUpload(page);
    EXPECT_EQ(test::formValue(u"title"_qs), u"Book"_qs);
    EXPECT_EQ(test::formValue(u"country"_qs), u"OM"_qs);
    // The title is typed with a space on either side, and the part sent must have lost them. The
    // country is left alone, so its proposed value has to be sent as it is.
    test::answerForm({ { u"title"_qs, u" الوجيز "_qs }, { u"author"_qs, u"سالم"_qs } });
    answerRights(true);
    // The reader is opened after the upload's answer, so the navigation marks the point where the
    // whole flow has gone through.
    ASSERT_TRUE(processUntil([&] { return navigator_.requests.size() == 1; }));
    waitIdle(page);
    const auto sent = requestsTo(uploadPath, "POST");
    ASSERT_EQ(sent.size(), 1u);
    const auto parts = test::multipartFields(sent.front());
    EXPECT_EQ(parts.at("title"), QByteArray("الوجيز"));
    EXPECT_EQ(parts.at("author"), QByteArray("سالم"));
    EXPECT_EQ(parts.at("country"), QByteArray("OM"));
    // The version is the one the list gave when the page opened. It and the confirmation are
    // numbers and flags in the application but travel as plain text in the form.
    EXPECT_EQ(parts.at("expected_version"), QByteArray("7"));
    EXPECT_EQ(parts.at("rights_confirmed"), QByteArray("true"));
    EXPECT_EQ(parts.at("file"), pdf);
    EXPECT_TRUE(sent.front().body.contains("filename=\"Book.PDF\""));
    EXPECT_EQ(navigator_.requests.back().kind, test::NavigationRequest::Kind::pushPage);
    EXPECT_EQ(navigator_.requests.back().target, u"الوجيز"_qs);
    // The title alone would not tell which page was pushed, so its type is checked too.
    EXPECT_TRUE(dynamic_cast<PrivateBookReadingPage *>(navigator_.pushedPages.back().get()));
    // The list is read again once the reader has closed.
    EXPECT_EQ(server_->requestCount(listPath), 2);
}

// Each round goes one step further than the one before, in the order the flow takes: picker, form,
// rights, password. Whatever the step, a stop counts as the user's choice and not as a failure, so
// there is neither an error text nor a notice.
TEST_F(PrivateBookUploadTest, StoppingAtAnyStepSendsNothingShowsNothingAndReloads)
{
    auto &page = openPage();
    enum class Stop { picker, form, rights, password };
    for (Stop stop : { Stop::picker, Stop::form, Stop::rights, Stop::password }) {
        SCOPED_TRACE(int(stop));
        // Taken anew in each round, because every stop reads the list once more and the total
        // keeps growing.
        const int loads = server_->requestCount(listPath);
        if (stop == Stop::picker) {
            // No files stands for a picker closed without a choice.
            script_->files.clear();
        } else {
            pick(u"book.pdf"_qs, 1000);
        }
        // Only the last round refuses the password. The setting is written in every round, so
        // nothing carries over from the one before.
        script_->confirm = stop != Stop::password;
        startUpload(page);
        if (stop != Stop::picker) {
            test::answerForm({}, stop != Stop::form);
        }
        if (stop == Stop::rights || stop == Stop::password) {
            // The round that stops at the password has to confirm the rights first, or it would
            // end one step too early.
            answerRights(stop != Stop::rights);
        }
        waitIdle(page);
        ASSERT_TRUE(processUntil([&] { return server_->requestCount(listPath) == loads + 1; }));
        EXPECT_TRUE(requestsTo(uploadPath).empty());
        EXPECT_FALSE(page.controller().errorText());
        EXPECT_TRUE(notices_.empty());
    }
    // Four rounds but one request for the password: the other three ended before it, which shows
    // that it is asked last.
    EXPECT_EQ(script_->passwordAsked, 1);
}

// An answer whose analysis is null means that the book was already there: the user gets a notice,
// and no reader opens. Answers that cannot be used, whether refused by the server or malformed,
// end in the general upload text instead.
TEST_F(PrivateBookUploadTest, AKeptDuplicateIsANoticeAndARefusalTheUploadText)
{
    server_->route(
        "POST", uploadPath, jsonReply(R"({"item": {"id": "r1", "title": "t", "book_analysis": null}})"));
    auto &page = openPage();
    pick(u"book.pdf"_qs, 1000);
    startUpload(page);
    test::answerForm();
    answerRights(true);
    ASSERT_TRUE(processUntil([&] { return !notices_.empty(); }));
    waitIdle(page);
    EXPECT_EQ(
        notices_.back(), u"The reference already exists; the original was retained without duplication."_qs);
    EXPECT_TRUE(navigator_.requests.empty());
    EXPECT_FALSE(page.controller().errorText());

    const char *refusals[] = { R"({"item": []})", R"({"detail": "password"})" };
    for (const char *answer : refusals) {
        SCOPED_TRACE(answer);
        // The third character tells the two answers apart: "detail" starts with d and is sent with
        // status 403, while "item" comes with 200 and fails only because it holds a list where an
        // object belongs.
        server_->route("POST", uploadPath, jsonReply(answer, answer[2] == 'd' ? 403 : 200));
        // The flow before this one has ended, and the button must be usable again; the picker
        // count below proves that the click really starts a new flow.
        EXPECT_TRUE(page.findChild<QPushButton *>(u"upload-private-book-pdf"_qs)->isEnabled());
        const int opened = script_->pickerOpened;
        startUpload(page);
        EXPECT_EQ(script_->pickerOpened, opened + 1);

        test::answerForm();
        answerRights(true);
        ASSERT_TRUE(processUntil([&] { return page.controller().errorText().has_value(); }));
        waitIdle(page);
        EXPECT_EQ(page.controller().errorText(),
            u"Book upload did not complete. Check the PDF, size, external drive and password, then retry."_qs);
        EXPECT_TRUE(navigator_.requests.empty());
        // A later good read clears it, as it does every failure text.
        QTest::mouseClick(page.findChild<QPushButton *>(u"private-library-refresh"_qs), Qt::LeftButton);
        // The text has to be gone before the next round, whose wait for an error would otherwise
        // be satisfied by the old one.
        ASSERT_TRUE(processUntil([&] { return !page.controller().errorText(); }));
    }
}

const QByteArray pagesPath = "/api/v1/platform/private-library/books/b1/pages";

// The id matches the path above, so the reader asks the scripted route. Without an argument the
// analysis is an empty object, as for a book with nothing known about its text.
Json book(Json analysis = Json::object())
{
    return Json { { "id", "b1" }, { "title", "الوجيز" }, { "author", "سالم" },
        { "book_analysis", std::move(analysis) } };
}

// The total and the number of items are independent: the total drives the pager, the count only
// fills the list. pages(25) thus claims 25 results but carries one, which is enough to test the
// pager. Items are numbered from page 10 upwards.
Json pages(qint64 total, int count = 1, const char *text = "نص الصفحة")
{
    Json items = Json::array();
    for (int i = 0; i < count; ++i) {
        items.push_back(Json { { "page", 10 + i }, { "text", text } });
    }
    return Json { { "items", std::move(items) }, { "total", total } };
}

// Opens the reader on a book given as JSON and waits for its first load. Tests that hold back that
// first answer have to open the page themselves, as this wait could not end.
class PrivateBookReaderTest : public test::PageTest {
protected:
    PrivateBookReadingPage &openReader(Json shown = book())
    {
        auto &reader = open<PrivateBookReadingPage>(std::move(shown));
        settle(reader);
        return reader;
    }
    static void settle(PrivateBookReadingPage &reader)
    {
        ASSERT_TRUE(processUntil([&] { return !reader.controller().busy(); }));
    }
    // Gives null when there is no such widget, which tests use to show that an optional part was
    // not built at all.
    template<class W = QWidget> static W *child(PrivateBookReadingPage &reader, const char *name)
    {
        return reader.findChild<W *>(QLatin1String(name));
    }
};

// Ten results make a page, a started page counts as a whole one and there is at least one page: 25
// gives 3, 11 gives 2 and 0 gives 1. The result is held to 1000, so 20000 results show 1000 pages
// rather than 2000.
TEST_F(PrivateBookReaderTest, ThePagerCountsTenAPageHeldToAThousand)
{
    struct Case {
        qint64 total;
        int clicks;
        const char *shown;
        bool previous, next;
    };
    const Case cases[] = {
        { 25, 0, "1 / 3", false, true },
        { 25, 2, "3 / 3", true, false },
        { 10, 0, "1 / 1", false, false },
        { 0, 0, "1 / 1", false, false },
        { 11, 1, "2 / 2", true, false },
        { 20000, 0, "1 / 1000", false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.total);
        // The same answer serves whichever page is asked; only the total matters to the counter.
        server_->route("GET", pagesPath, jsonReply(pages(c.total)));
        auto &reader = openReader();
        for (int i = 0; i < c.clicks; ++i) {
            QTest::mouseClick(child<QPushButton>(reader, "private-book-next"), Qt::LeftButton);
            // Each click's load has to finish before the next click, so that two clicks from page
            // 1 end on page 3.
            settle(reader);
        }
        const auto sent = requestsTo(pagesPath);
        const QUrlQuery query(QString::fromUtf8(sent.back().query));
        // Pages are counted from 1 in the query as well: two clicks ask for page 3. The search
        // parameter has to be present even though nothing was searched for.
        EXPECT_EQ(query.queryItemValue(u"page"_qs), QString::number(1 + c.clicks));
        EXPECT_EQ(query.queryItemValue(u"page_size"_qs), u"10"_qs);
        EXPECT_TRUE(query.hasQueryItem(u"q"_qs));
        EXPECT_EQ(child<QLabel>(reader, "private-book-pages")->text(), QLatin1String(c.shown));
        EXPECT_EQ(child<QPushButton>(reader, "private-book-previous")->isEnabled(), c.previous);
        EXPECT_EQ(child<QPushButton>(reader, "private-book-next")->isEnabled(), c.next);
        // The next row must start from a new reader on page 1, not from where this one was left.
        closePage();
    }
}

// The warning stays away only for a text that is fully indexed; a partial status shows it, and so
// does a missing one. Missing counts read as 0, and several keywords are joined with the Arabic
// comma.
TEST_F(PrivateBookReaderTest, TheAnalysisShowsItsWarningAndKeywords)
{
    struct Case {
        Json analysis;
        bool warning;
        const char *facts;
        const char *keywords;
    };
    const Case cases[] = {
        { Json::object(), true, "Author: سالم • Text pages: 0 / 0", "Topic indicators: " },
        { Json { { "status", "TEXT_INDEXED" }, { "text_pages", 212 }, { "pages", 240 },
              { "keywords", Json::array() } },
            false, "Author: سالم • Text pages: 212 / 240", "Topic indicators: " },
        { Json { { "status", "PARTIAL" }, { "keywords", Json::array({ "العقد", "التعويض" }) } }, true,
            "Author: سالم • Text pages: 0 / 0", "Topic indicators: العقد، التعويض" },
    };
    // No results at all, so that the label for an empty list can be checked along with the
    // analysis.
    server_->route("GET", pagesPath, jsonReply(pages(0, 0)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.analysis.dump());
        auto &reader = openReader(book(c.analysis));
        auto *warning = child(reader, "private-book-ocr");
        // Without a reason to warn the widget does not exist, as opposed to being hidden, so the
        // pointer itself is compared.
        EXPECT_EQ(warning != nullptr, c.warning);
        EXPECT_EQ(child<QLabel>(reader, "private-book-facts")->text(), QString::fromUtf8(c.facts));
        EXPECT_EQ(child<QLabel>(reader, "private-book-keywords")->text(), QString::fromUtf8(c.keywords));
        EXPECT_TRUE(child<QLabel>(reader, "private-book-none")->isVisibleTo(&reader));
        closePage();
    }
}

TEST_F(PrivateBookReaderTest, OnlyTheLatestLoadIsShown)
{
    // The first page's answer is held; the later search's comes at once.
    server_->route("GET", pagesPath, [](const test::FakeRequest &request) {
        // Requests are told apart by their search text, because both go to the same path. The two
        // answers also differ in rows and total, 3 of 30 against 1 of 1, so a mix-up would show in
        // either value.
        const bool later = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(u"q"_qs) == u"later"_qs;
        test::FakeReply reply = jsonReply(later ? pages(1, 1, "later") : pages(30, 3, "earlier"));
        reply.holdUntilReleased = !later;
        return reply;
    });
    auto &reader = open<PrivateBookReadingPage>(book());
    // The first request must be out before the search begins, or there would be no older answer to
    // arrive late.
    ASSERT_TRUE(processUntil([&] { return requestsTo(pagesPath).size() == 1; }));
    auto *field = child<QLineEdit>(reader, "private-book-search");
    QTest::keyClicks(field, u"later"_qs);
    QTest::keyClick(field, Qt::Key_Return);
    // One row can only come from the search, since the held answer has three.
    ASSERT_TRUE(processUntil([&] { return reader.controller().items().rowCount() == 1; }));
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return server_->requestCount(pagesPath) == 2; }));
    // The older answer now has time to arrive. It must change neither the rows nor the total, and
    // must not leave the reader busy.
    test::settleWidgets(std::chrono::milliseconds(100));
    EXPECT_EQ(reader.controller().items().value(0, "text").toString(), u"later"_qs);
    EXPECT_EQ(reader.controller().total(), 1);
    EXPECT_FALSE(reader.controller().busy());
}

// A failed load puts up its text but leaves the earlier rows in place. Opening the retained PDF
// has a text of its own, and works once the server gives the file.
TEST_F(PrivateBookReaderTest, FailuresShowTheirTextsAndKeepTheResults)
{
    server_->route("GET", pagesPath, jsonReply(pages(3, 3)));
    server_->route("GET", "/api/v1/platform/private-library/b1/file", jsonReply(R"({"detail": "x"})", 404));
    auto &reader = openReader();
    ASSERT_EQ(reader.controller().items().rowCount(), 3);
    // Three ways to fail: a refusal, items that are not a list, and an answer without its total.
    // The last two come with status 200, so the reader has to check the content and not just the
    // status.
    for (const char *answer : { R"({"detail": "x"})", R"({"items": {}, "total": 3})", R"({"items": []})" }) {
        SCOPED_TRACE(answer);
        server_->route("GET", pagesPath, jsonReply(answer, answer[2] == 'd' ? 500 : 200));
        QTest::mouseClick(child<QPushButton>(reader, "private-book-search-button"), Qt::LeftButton);
        settle(reader);
        EXPECT_EQ(reader.controller().errorText(), u"Could not load the book index"_qs);
        // The three rows come from the first load, so they show that a failed answer does not
        // empty the list.
        EXPECT_EQ(reader.controller().items().rowCount(), 3);
    }
    QTest::mouseClick(child<QPushButton>(reader, "private-book-pdf"), Qt::LeftButton);
    ASSERT_TRUE(processUntil(
        [&] { return reader.controller().errorText() == u"Could not open the retained PDF"_qs; }));

    // Replaces the 404 answer for the same path, so the next click on the same button succeeds.
    server_->route("GET", "/api/v1/platform/private-library/b1/file",
        test::FakeReply {
            .headers = { { "Content-Type", "application/pdf" } }, .body = test::bookPdf(2, 8) });
    // The dialog's height follows the window, so the window gets a known size first. At a height
    // of 1000 the preview should be 65 percent of it, 650; the test reads the actual height back
    // instead of relying on the one it asked for.
    reader.window()->resize(1200, 1000);
    QTest::mouseClick(child<QPushButton>(reader, "private-book-pdf"), Qt::LeftButton);
    auto *preview = test::shownDialog<QDialog>("private-pdf-dialog");
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->width(), 1000);
    EXPECT_EQ(preview->height(), reader.window()->height() * 65 / 100);
    EXPECT_EQ(preview->windowTitle(), u"الوجيز"_qs);
    preview->findChild<QPushButton *>(u"private-pdf-close"_qs)->click();
}

TEST_F(PrivateBookReaderTest, ArabicLaysOutRightToLeft)
{
    // Set before the page is opened, since the layout direction is checked on the page as built.
    language_ = "ar";
    server_->route("GET", pagesPath, jsonReply(pages(12, 2)));
    auto &reader
        = openReader(book(Json { { "excerpts", Json::array({ Json { { "page", 3 }, { "text", "مقدمة" } } }) },
            { "headings", Json::array({ Json { { "title", "الباب الأول" }, { "page", 11 } } }) } }));
    EXPECT_TRUE(test::laidOutRightToLeft(&reader));
    EXPECT_TRUE(child(reader, "private-book-excerpts"));
    // The excerpts' section is there, but its body starts folded. Visibility is asked relative to
    // the reader, so the answer does not depend on whether the window itself is on screen.
    EXPECT_FALSE(child(reader, "private-book-excerpts-body")->isVisibleTo(&reader));
}

} // namespace
} // namespace rarade
