// The platform owner's private library: what its list reads and keeps, how it filters and
// searches, what an add sends and in which order, the busy flow, and where a reference opens.
#include "app/library/private_book_reading_page.h"
#include "app/library/private_library_page.h"
#include "app/library/private_reference_dialog.h"
#include "app/library/zeziv_source_directory_page.h"
#include "app/ui/page/record_list_model.h"
#include "tests/library/private_library_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Drives the private library page against scripted server replies and reads back its controller,
// its labels and the requests it sent. A test routes its replies before openPage(), because
// opening the page already starts the list read that openPage() then waits for. From there it
// clicks buttons, answers the form that opens, and waits until the controller's state or the
// received requests show that the step is done. The password check answers from script_, which the
// fixture shares with the page's options, so a test can change the answer while the page is open.
const QByteArray listPath = "/api/v1/platform/private-library";

// Builds one reference as the list read returns it. It carries no book_analysis key; the test that
// needs one adds it to the finished object.
Json entry(
    const char *id, const char *kind, const char *title, const char *identifier = "", const char *notes = "")
{
    return Json { { "id", id }, { "kind", kind }, { "title", title }, { "identifier", identifier },
        { "notes", notes } };
}

// Wraps the references as the server's answer. The default version 5 differs from the page's
// starting version 0, so a test can tell a version that was read from one that never was.
Json list(Json items, Json version = 5)
{
    Json answer = Json::object();
    answer["items"] = std::move(items);
    answer["version"] = std::move(version);
    return answer;
}

class PrivateLibraryPageTest : public test::PageTest {
protected:
    // Returns once the opening list read has reached the server. The read counts as the first, so
    // loads_ restarts at 1, and the list route must already be set when this is called.
    PrivateZezivLibraryPage &openPage()
    {
        auto &page = open<PrivateZezivLibraryPage>(test::scriptedOptions(script_));
        loads_ = 1;
        settleLoad();
        return page;
    }
    // Waits for the page's latest list read to be answered.
    void settleLoad()
    {
        // The count shows that the request arrived, not what the page made of the reply, so tests
        // that depend on the outcome wait again on the controller. A failed ASSERT leaves only
        // this method; the calling test runs on.
        ASSERT_TRUE(processUntil([&] { return server_->requestCount(listPath) >= loads_; }));
        test::settleWidgets();
    }
    PrivateZezivLibraryController &state() const
    {
        // The cast is unchecked and holds only while the open page is the library page. The demo
        // test opens other views and therefore goes through the references that open() returns.
        return static_cast<PrivateZezivLibraryPage *>(openedPage())->controller();
    }
    QPushButton *button(const char *name) const
    {
        // Null when the page has no push button of that object name, so the names used here are
        // part of what the page must keep.
        return openedPage()->findChild<QPushButton *>(QLatin1String(name));
    }
    QString shownError() const
    {
        // A hidden or absent label reads as an empty string. isVisibleTo() asks about the label
        // relative to the page, so the answer does not depend on the window itself being on
        // screen.
        auto *label = openedPage()->findChild<QLabel *>(QStringLiteral("private-library-error"));
        return label && label->isVisibleTo(openedPage()) ? label->text() : QString();
    }
    // The scripted callbacks hold their own shared pointer to this, so it stays alive as long as
    // either the fixture or the page's options need it.
    std::shared_ptr<test::PrivateScript> script_ = std::make_shared<test::PrivateScript>();
    // How many list reads the server should have seen by now. A test raises it after clicking
    // refresh and before settleLoad(); without that the wait would be met at once by an earlier
    // read.
    int loads_ = 0;
};

// A list answer is taken whole or not at all. The five bodies have items as an object, a version
// as text, no version, a fractional version, and an array at the top level. After each one the
// error shows while version 5 and the one row stay, and the add at the end still sends 5.
TEST_F(PrivateLibraryPageTest, AnIllFormedListKeepsTheOldVersionForTheNextAdd)
{
    server_->route("GET", listPath, jsonReply(list(Json::array({ entry("r1", "law", "قانون العمل") }), 5)));
    server_->route("POST", "/api/v1/platform/private-library/references", jsonReply("{}"));
    openPage();
    ASSERT_EQ(state().version(), 5);
    const char *answers[] = {
        R"({"items": {"r1": {}}, "version": 6})",
        R"({"items": [], "version": "6"})",
        R"({"items": []})",
        R"({"items": [], "version": 6.5})",
        R"([1, 2])",
    };
    for (const char *answer : answers) {
        SCOPED_TRACE(answer);
        // The new route takes over from the earlier one for the same method and path, so the next
        // refresh gets this body.
        server_->route("GET", listPath, jsonReply(answer));
        QTest::mouseClick(button("private-library-refresh"), Qt::LeftButton);
        ++loads_;
        settleLoad();
        ASSERT_TRUE(processUntil([&] { return state().errorText().has_value(); }));
        EXPECT_EQ(shownError(),
            u"Could not open the private library; check that the external drive is connected"_qs);
        EXPECT_EQ(state().version(), 5);
        // The last good list stays.
        EXPECT_EQ(state().references().rowCount(), 1);
    }
    QTest::mouseClick(button("private-library-add"), Qt::LeftButton);
    test::answerForm({ { u"title"_qs, u"x"_qs } });
    ASSERT_TRUE(
        processUntil([&] { return !requestsTo("/api/v1/platform/private-library/references").empty(); }));
    const Json body
        = Json::parse(requestsTo("/api/v1/platform/private-library/references").front().body.toStdString());
    // The first ill-formed body has a proper version 6 beside unusable items. Sending 5 here shows
    // that the version was not taken from an answer whose items were refused.
    EXPECT_EQ(body.at("expected_version"), 5);
}

// Add and import open the same form and send the same body, each to its own address. Kind,
// authority and country are not typed, so law, official and OM are what the flow supplies itself.
// A failed list read does not block the add: it goes out with expected_version 0.
TEST_F(PrivateLibraryPageTest, AnAddSendsItsBodyInOrderToTheRightAddress)
{
    struct Case {
        const char *control;
        QByteArray path;
    };
    const Case cases[] = {
        { "private-library-add", "/api/v1/platform/private-library/references" },
        { "private-library-import", "/api/v1/platform/private-library/fetch" },
    };
    // No good list yet: the version is still 0.
    server_->route("GET", listPath, jsonReply(R"({"detail": "drive"})", 503));
    for (const Case &c : cases) {
        server_->route("POST", c.path, jsonReply("{}"));
    }
    openPage();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        QTest::mouseClick(button(c.control), Qt::LeftButton);
        test::answerForm({ { u"title"_qs, u"  قانون الإثبات "_qs },
            { u"source_url"_qs, u"https://qanoon.om/p/1"_qs }, { u"identifier"_qs, u"68/2008"_qs },
            { u"source_date"_qs, u"2008-05-01"_qs }, { u"notes"_qs, u"سطر\nثانٍ"_qs } });
        // Waits for the end of the flow as well as for the request. These buttons are disabled
        // while a flow is busy, so the second pass's click would otherwise do nothing.
        ASSERT_TRUE(processUntil([&] { return requestsTo(c.path, "POST").size() == 1 && !state().busy(); }));
        const Json body = Json::parse(requestsTo(c.path, "POST").front().body.toStdString());
        std::vector<std::string> keys;
        // The expected order is not alphabetical, so this check relies on Json keeping keys in the
        // order they were read. A type that sorts its keys would put authority first.
        for (const auto &[key, value] : body.items()) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys,
            (std::vector<std::string> { "expected_version", "title", "source_url", "identifier",
                "source_date", "kind", "authority", "notes", "country" }));
        EXPECT_EQ(body.at("expected_version"), 0);
        // The title was typed with two leading blanks and one trailing blank, which are gone here,
        // while the line break inside the notes is kept.
        EXPECT_EQ(body.at("title"), "قانون الإثبات");
        EXPECT_EQ(body.at("kind"), "law");
        EXPECT_EQ(body.at("authority"), "official");
        EXPECT_EQ(body.at("notes"), "سطر\nثانٍ");
        EXPECT_EQ(body.at("country"), "OM");
    }
    // Two flows, one for each control, each asking for the password once.
    EXPECT_EQ(script_->passwordAsked, 2);
}

// The form starts with the kind the list is filtered by. "all" is a filter but not a kind, so it
// becomes law. The flow counts as busy from the moment the form opens, which disables the four
// controls that write or reload but leaves the collected button usable.
TEST_F(PrivateLibraryPageTest, TheFormProposesTheFilteredKindAndHoldsTheControlsWhileOpen)
{
    server_->route("GET", listPath, jsonReply(list(Json::array())));
    openPage();
    // "all" comes last, after book, so its law shows that the fallback is chosen afresh and the
    // kind of the previous pass is not kept.
    const std::pair<const char *, const char *> cases[]
        = { { "judgment", "judgment" }, { "book", "book" }, { "all", "law" } };
    for (const auto &[chip, proposed] : cases) {
        SCOPED_TRACE(chip);
        auto *filter = openedPage()->findChild<QAbstractButton *>(
            QStringLiteral("private-kind-") + QLatin1String(chip));
        ASSERT_TRUE(filter);
        QTest::mouseClick(filter, Qt::LeftButton);
        EXPECT_EQ(state().kindFilter(), QLatin1String(chip));
        QTest::mouseClick(button("private-library-add"), Qt::LeftButton);
        EXPECT_EQ(test::formValue(u"kind"_qs), QLatin1String(proposed));
        EXPECT_EQ(test::formValue(u"authority"_qs), u"official"_qs);
        for (const char *action : { "upload-private-book-pdf", "private-library-import",
                 "private-library-add", "private-library-refresh" }) {
            EXPECT_FALSE(button(action)->isEnabled()) << action;
        }
        EXPECT_TRUE(button("private-library-collected")->isEnabled());
        // Cancel has to end the busy state too; otherwise the controls would stay disabled for
        // good.
        test::answerForm({}, false);
        ASSERT_TRUE(processUntil([&] { return !state().busy(); }));
        EXPECT_TRUE(button("private-library-add")->isEnabled());
    }
    // Three forms were opened and cancelled and the count is still 0, so the password is asked
    // only once a form is continued.
    EXPECT_EQ(script_->passwordAsked, 0);
    EXPECT_TRUE(requestsTo("/api/v1/platform/private-library/references").empty());
    EXPECT_FALSE(state().errorText());
}

TEST_F(PrivateLibraryPageTest, MatchingIsByKindThenACaseSensitiveSubstring)
{
    // The text searched for this record is "Labour Law RD 35/2003 reviewed by the office". "Law
    // RD" and "2003 reviewed" match across the joins, "labour" fails on its capital, and "LawRD"
    // fails on the missing space. The kind must fit as well: "Labour" under judgment finds
    // nothing.
    const Json law = entry("1", "law", "Labour Law", "RD 35/2003", "reviewed by the office");
    struct Case {
        const char *kind;
        const char *search;
        bool matches;
    };
    const Case cases[] = {
        { "all", "", true },
        { "law", "Labour", true },
        { "judgment", "Labour", false },
        { "all", "labour", false },
        { "all", "35/2003", true },
        { "all", "by the office", true },
        // Title, identifier and notes are joined by single spaces.
        { "all", "Law RD", true },
        { "all", "2003 reviewed", true },
        { "all", "LawRD", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " / " + c.search);
        EXPECT_EQ(
            PrivateZezivLibraryController::matches(law, QLatin1String(c.kind), QString::fromUtf8(c.search)),
            c.matches);
    }
}

// The same line appears whether the server sent no references, the search leaves none, or the kind
// filter leaves none. With the two records, "labour" leaves 0 rows, "Law" leaves 2, and the
// research filter leaves 0 again.
TEST_F(PrivateLibraryPageTest, AnEmptyListAndAnEmptiedOneReadTheSameLine)
{
    // Looks the label up anew on each call and needs it to exist, to be visible and to carry the
    // exact text, so a label that is merely present does not count.
    const auto noneShown = [this] {
        auto *none = openedPage()->findChild<QLabel *>(QStringLiteral("private-library-none"));
        return none && none->isVisibleTo(openedPage()) && none->text() == u"No matching references yet"_qs;
    };
    server_->route("GET", listPath, jsonReply(list(Json::array())));
    openPage();
    EXPECT_TRUE(noneShown());
    server_->route("GET", listPath,
        jsonReply(list(Json::array({ entry("1", "law", "Labour Law"), entry("2", "book", "Civil Law") }))));
    QTest::mouseClick(button("private-library-refresh"), Qt::LeftButton);
    ++loads_;
    settleLoad();
    ASSERT_TRUE(processUntil([&] { return state().references().rowCount() == 2; }));
    EXPECT_FALSE(noneShown());
    // Filtering happens within setText(): the next line reads the row count without waiting, and
    // no request is involved.
    openedPage()->findChild<QLineEdit *>(QStringLiteral("private-library-search"))->setText(u"labour"_qs);
    EXPECT_EQ(state().references().rowCount(), 0);
    EXPECT_TRUE(noneShown());
    openedPage()->findChild<QLineEdit *>(QStringLiteral("private-library-search"))->setText(u"Law"_qs);
    EXPECT_EQ(state().references().rowCount(), 2);
    QTest::mouseClick(
        openedPage()->findChild<QAbstractButton *>(u"private-kind-research"_qs), Qt::LeftButton);
    EXPECT_TRUE(noneShown());
}

// Being a book is not enough to open the reader. The record needs a book_analysis that is present
// and not null, so b1 without the key and b2 with null both open the plain text dialog, and only
// b3 is pushed as a page.
TEST_F(PrivateLibraryPageTest, OnlyARecordWithABookAnalysisOpensTheReader)
{
    Json handBook = entry("b1", "book", "كتاب أضيف يدويًا");
    Json nullAnalysis = entry("b2", "book", "تحليل فارغ");
    nullAnalysis["book_analysis"] = nullptr;
    Json indexed = entry("b3", "book", "كتاب مفهرس");
    indexed["book_analysis"] = Json { { "status", "TEXT_INDEXED" } };
    server_->route("GET", listPath, jsonReply(list(Json::array({ handBook, nullAnalysis, indexed }))));
    // The dialog reads the reference's own address and the reader reads its pages address, so each
    // record is given the route that its view asks for.
    server_->route("GET", "/api/v1/platform/private-library/b1", jsonReply(R"({"text": "", "offset": 0})"));
    server_->route("GET", "/api/v1/platform/private-library/b2", jsonReply(R"({"text": "", "offset": 0})"));
    server_->route(
        "GET", "/api/v1/platform/private-library/books/b3/pages", jsonReply(R"({"items": [], "total": 0})"));
    openPage();
    ASSERT_EQ(state().references().rowCount(), 3);
    const struct {
        int row;
        bool reader;
        const char *title;
    } cases[] = { { 0, false, "كتاب أضيف يدويًا" }, { 1, false, "تحليل فارغ" }, { 2, true, "كتاب مفهرس" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        // The navigator keeps its requests across the passes, so each pass compares with the count
        // it started from.
        const size_t pushes = navigator_.requests.size();
        // Rows are named by their position in the shown list, not by the reference's id.
        auto *row
            = openedPage()->findChild<QWidget *>(QStringLiteral("private-entry-") + QString::number(c.row));
        ASSERT_TRUE(row);
        QTest::mouseClick(row, Qt::LeftButton);
        if (c.reader) {
            ASSERT_TRUE(processUntil([&] { return navigator_.requests.size() == pushes + 1; }));
            EXPECT_EQ(navigator_.requests.back().kind, test::NavigationRequest::Kind::pushPage);
            EXPECT_EQ(navigator_.requests.back().target, QString::fromUtf8(c.title));
            EXPECT_TRUE(dynamic_cast<PrivateBookReadingPage *>(navigator_.pushedPages.back().get()));
        } else {
            auto *dialog = test::shownDialog<PrivateReferenceDialog>();
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(dialog->size(), QSize(1000, 650));
            // The guarded pointer turns null when the dialog is destroyed, so the wait below lasts
            // until it is gone and not just hidden. The plain pointer must not be used after that.
            QPointer<QDialog> gone(dialog);
            dialog->reject();
            ASSERT_TRUE(processUntil([&] { return !gone; }));
            EXPECT_EQ(navigator_.requests.size(), pushes);
        }
    }
    // The page does not read its list again after a reference closes.
    EXPECT_EQ(server_->requestCount(listPath), 1);
}

// Two adds that do not succeed. The unconfirmed one ends quietly after the password check, with no
// request and no error. The refused one reaches the server, gets a 409, and shows the page's own
// text instead of the server's detail.
TEST_F(PrivateLibraryPageTest, ARefusedAddShowsItsTextAndAnUnconfirmedOneNothing)
{
    server_->route("GET", listPath, jsonReply(list(Json::array())));
    server_->route("POST", "/api/v1/platform/private-library/references",
        jsonReply(R"({"detail": "stale expected_version"})", 409));
    openPage();
    // Takes effect although the page is already open, because the check reads the shared script
    // when it is asked.
    script_->confirm = false;
    QTest::mouseClick(button("private-library-add"), Qt::LeftButton);
    test::answerForm();
    ASSERT_TRUE(processUntil([&] { return script_->passwordAsked == 1 && !state().busy(); }));
    EXPECT_TRUE(requestsTo("/api/v1/platform/private-library/references").empty());
    EXPECT_FALSE(state().errorText());

    script_->confirm = true;
    QTest::mouseClick(button("private-library-add"), Qt::LeftButton);
    test::answerForm();
    ASSERT_TRUE(processUntil([&] { return state().errorText().has_value() && !state().busy(); }));
    EXPECT_EQ(shownError(),
        u"Reference was not imported. Check fields, source, drive and password. Nothing was published."_qs);
    // One request after two attempts: the unconfirmed one sent nothing.
    EXPECT_EQ(requestsTo("/api/v1/platform/private-library/references").size(), 1u);
    // The failed write does not read the list again.
    EXPECT_EQ(server_->requestCount(listPath), 1);
}

// Opens the library, a reference, a book and the source directory in turn. No route is set here,
// so the answers come from the demo office, which has to be opened before the first page.
TEST_F(PrivateLibraryPageTest, TheDemoOfficeAnswersEveryReadOfThePrivatePages)
{
    openPublicDemoAsOwner();
    auto &library = open<PrivateZezivLibraryPage>(test::scriptedOptions(script_));
    ASSERT_TRUE(processUntil([&] { return library.controller().references().rowCount() == 4; }));
    EXPECT_FALSE(library.controller().errorText());
    // Both records are copied out of the list, because closePage() ends the page they came from
    // before the dialog and the reader are built from them.
    const Json reference = library.controller().references().record(0);
    const Json book = library.controller().references().record(3);
    closePage();
    auto &dialog = open<PrivateReferenceDialog>(reference, test::scriptedOptions(script_));
    ASSERT_TRUE(processUntil([&] { return dialog.controller().window().has_value(); }));
    EXPECT_TRUE(dialog.controller().canGoOn());
    closePage();
    auto &reader = open<PrivateBookReadingPage>(book);
    ASSERT_TRUE(processUntil([&] { return !reader.controller().busy(); }));
    EXPECT_EQ(reader.controller().items().rowCount(), 10);
    EXPECT_FALSE(reader.controller().errorText());
    closePage();
    auto &sources = open<ZezivSourceDirectoryPage>(SourceDirectoryOptions {});
    ASSERT_TRUE(processUntil([&] { return sources.controller().references().rowCount() == 5; }));
    EXPECT_TRUE(sources.controller().canManage());
}

// The language is chosen before the page opens; the layout and the button's translated text are
// read from the finished page.
TEST_F(PrivateLibraryPageTest, ArabicLaysOutRightToLeft)
{
    language_ = "ar";
    server_->route("GET", listPath, jsonReply(list(Json::array({ entry("1", "judgment", "حكم") }))));
    openPage();
    EXPECT_TRUE(test::laidOutRightToLeft(openedPage()));
    EXPECT_EQ(button("upload-private-book-pdf")->text(), u"إضافة كتاب PDF وفهرسته"_qs);
}

} // namespace
} // namespace rarade
