// Choosing up to five documents: ticks across pages and searches and in their order, the pager,
// a failed page, the size texts, the office's names for its buttons, the mailbox's load; and the preview
// loader's retry.
#include "app/ui/forms/document_preview_loader.h"
#include "app/ui/forms/document_selection.h"

#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/ui/failure_texts.h"
#include "app/ui/strings.h"
#include "tests/support/page_test.h"
#include "tests/ui/forms/forms_test_support.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;
using test::runToEnd;

// The id also ends the object name of the document's row, "pick-document-" and the id, which is
// how a test finds its checkbox.
Json document(const std::string &id)
{
    return Json { { "id", id }, { "name", "Doc " + id }, { "size_bytes", 2048 } };
}

// The documents the load serves, 20 a page, and what it was asked.
struct Library {
    std::vector<Json> documents;
    // When set, this is reported instead of the real count, so the pager can be tested with
    // millions of documents that do not exist.
    std::optional<qint64> total;
    // How many of the coming loads fail; each failing load takes one off, so a retry succeeds once
    // it reaches zero.
    int failures = 0;
    // Page and search of every load in order, failed ones included.
    std::vector<std::pair<int, QString>> asked;
};

// As a coroutine this takes its arguments by value, so the library and the search text live as
// long as the load does. A throw in here is kept in the task and reaches whoever awaits it.
Task<Json> servePage(std::shared_ptr<Library> library, int page, QString search)
{
    // Noted before the failure is thrown, so a test can also see what a failed load asked for.
    library->asked.emplace_back(page, search);
    if (library->failures > 0) {
        --library->failures;
        throw ApiFailure(QStringLiteral("server_error"));
    }
    Json items = Json::array();
    // Pages count from 1. With 30 documents page 2 runs from index 20 to 29 and gives ten; a page
    // past the end gives an empty list.
    for (size_t i = size_t(page - 1) * 20; i < library->documents.size() && i < size_t(page) * 20; ++i) {
        items.push_back(library->documents[i]);
    }
    co_return Json { { "items", items },
        { "total", library->total.value_or(qint64(library->documents.size())) } };
}

// The lambda only starts servePage, which holds its own share of the library, so a load still
// running does not depend on the lambda.
DocumentPageLoad loadFrom(std::shared_ptr<Library> library)
{
    return [library](int page, QString search) { return servePage(library, page, std::move(search)); };
}

std::shared_ptr<Library> libraryOf(int count)
{
    auto library = std::make_shared<Library>();
    for (int i = 0; i < count; ++i) {
        // Gives distinct ids in a known order: 0 is A0, 25 is Z0, 26 is A1.
        library->documents.push_back(document(std::string(1, char('A' + i % 26)) + std::to_string(i / 26)));
    }
    return library;
}

// Runs the event loop until the controller has no load under way. False means that this did not
// happen in time, so most callers assert on it before reading the page.
bool settle(const DocumentSelectionController &controller)
{
    return processUntil([&] { return !controller.loading(); });
}

// Keeps the order of the documents, which lets a test compare the order of ticking as well as the
// choice.
QStringList idsOf(const std::vector<Json> &documents)
{
    QStringList ids;
    for (const Json &d : documents) {
        ids << DocumentSelectionController::idOf(d);
    }
    return ids;
}

// The dialog and its controller are made with a page's context.
class DocumentSelection : public test::PageTest { };

TEST_F(DocumentSelection, AtMostFiveTickedInTheOrderTicked)
{
    auto library = libraryOf(6);
    DocumentSelectionDialog dialog(context(), loadFrom(library), false);
    dialog.show();
    auto &c = dialog.controller();
    ASSERT_TRUE(settle(c));
    const auto &docs = library->documents;
    for (int i : { 0, 1, 2 }) {
        c.setTicked(docs[size_t(i)], true);
    }
    // Ticking again does not restore the old place: A0 was first, is taken out, and comes back
    // behind B0 and C0.
    c.setTicked(docs[0], false);
    c.setTicked(docs[0], true);
    EXPECT_EQ(idsOf(c.selection()),
        (QStringList { QStringLiteral("B0"), QStringLiteral("C0"), QStringLiteral("A0") }));
    c.setTicked(docs[3], true);
    c.setTicked(docs[4], true);
    // The boxes are looked up anew on each call, so the check after the click does not rest on
    // widgets found before it.
    const auto boxes = [&] {
        std::vector<QCheckBox *> found;
        for (const Json &d : docs) {
            found.push_back(dialog
                                .findChild<QWidget *>(
                                    QStringLiteral("pick-document-") + DocumentSelectionController::idOf(d))
                                ->findChild<QCheckBox *>());
        }
        return found;
    };
    auto shownBoxes = boxes();
    // With five ticked the sixth box is disabled, but the ticked ones must stay usable or nothing
    // could be taken back.
    EXPECT_FALSE(shownBoxes[5]->isEnabled());
    EXPECT_TRUE(shownBoxes[0]->isEnabled());
    // Goes past the disabled checkbox to show that the controller itself refuses a sixth document.
    c.setTicked(docs[5], true);
    EXPECT_EQ(c.selection().size(), 5u);
    EXPECT_EQ(
        dialog.findChild<QLabel *>(QStringLiteral("count"))->text(), QStringLiteral("Selected: 5 of 5"));
    // B0 is ticked, so this click unticks it. Four remain and the sixth document can be chosen
    // again.
    shownBoxes[1]->click();
    EXPECT_TRUE(boxes()[5]->isEnabled());
}

// The controller is used here without its dialog, so the first load has to be started by hand.
TEST_F(DocumentSelection, TicksSurvivePagingAndSearchesAndContinueReturnsThemOnce)
{
    auto library = libraryOf(30);
    DocumentSelectionController c(context(), loadFrom(library), false);
    c.load();
    ASSERT_TRUE(settle(c));
    c.setTicked(library->documents[0], true);
    c.nextPage();
    ASSERT_TRUE(settle(c));
    EXPECT_EQ(c.page(), 2);
    c.previousPage();
    ASSERT_TRUE(settle(c));
    // Page 1 was loaded a second time, so the tick has to be recognised on a new record of the
    // same document.
    EXPECT_TRUE(c.ticked(c.items().record(0)));
    c.search(QStringLiteral("  rent claim "));
    ASSERT_TRUE(settle(c));
    // A search is trimmed and starts again at page 1.
    EXPECT_EQ(library->asked.back(), std::pair(1, QStringLiteral("rent claim")));
    // servePage notes the search but does not filter by it, so the first record is still A0.
    EXPECT_TRUE(c.ticked(c.items().record(0)));
    EXPECT_EQ(idsOf(c.selection()), QStringList { QStringLiteral("A0") });
}

TEST_F(DocumentSelection, AFailedPageKeepsTheTicksAndThePage)
{
    auto library = libraryOf(30);
    DocumentSelectionDialog dialog(context(), loadFrom(library), false);
    dialog.show();
    auto &c = dialog.controller();
    ASSERT_TRUE(settle(c));
    c.setTicked(library->documents[1], true);
    // Set after the first page has arrived, so that the load of page 2 is the one that fails.
    library->failures = 1;
    c.nextPage();
    ASSERT_TRUE(settle(c));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("message"))->text(),
        QStringLiteral("Unable to load documents. Try again."));
    // The page has already moved on when the load fails. Retry therefore asks for page 2 again,
    // not page 1, and shows the remaining ten of the 30 documents.
    EXPECT_EQ(c.page(), 2);
    EXPECT_EQ(idsOf(c.selection()), QStringList { QStringLiteral("B0") });
    dialog.findChild<QPushButton *>(QStringLiteral("retry"))->click();
    ASSERT_TRUE(settle(c));
    EXPECT_EQ(library->asked.back().first, 2);
    EXPECT_EQ(c.items().rowCount(), 10);
}

TEST_F(DocumentSelection, ThePagerFollowsTheTotal)
{
    struct Case {
        int documents;
        qint64 total;
        int goTo;
        QString label;
        bool previous, next;
    };
    // At 20 a page 45 documents need three pages, and an empty library still counts as one. A
    // total of 20000000 would make 1000000 pages, but the label stops at 999999.
    const Case cases[] = {
        { 0, 0, 1, QStringLiteral("1 / 1"), false, false },
        { 45, 45, 1, QStringLiteral("1 / 3"), false, true },
        { 45, 45, 3, QStringLiteral("3 / 3"), true, false },
        { 20, 20000000, 1, QStringLiteral("1 / 999999"), false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        auto library = libraryOf(c.documents);
        library->total = c.total;
        DocumentSelectionDialog dialog(context(), loadFrom(library), false);
        dialog.show();
        ASSERT_TRUE(settle(dialog.controller()));
        // Moves through the real button and waits for each page, since the label and buttons are
        // checked once the last load has ended.
        for (int page = 1; page < c.goTo; ++page) {
            dialog.findChild<QPushButton *>(QStringLiteral("document-picker-next"))->click();
            ASSERT_TRUE(settle(dialog.controller()));
        }
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("pageLabel"))->text(), c.label);
        EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("document-picker-previous"))->isEnabled(),
            c.previous);
        EXPECT_EQ(
            dialog.findChild<QPushButton *>(QStringLiteral("document-picker-next"))->isEnabled(), c.next);
        if (c.documents == 0) {
            EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("message"))->text(),
                QStringLiteral("No matching documents"));
        }
    }
}

TEST_F(DocumentSelection, SizesReadInKilobytesOrMegabytes)
{
    // A single byte already reads as 1 KB. The unit changes at 1048576 bytes, which is 1024 times
    // 1024: one byte less still reads 1024 KB. 1572864 is one and a half times that and gives 1.5
    // MB.
    const std::pair<Json, const char *> cases[] = {
        { Json(), "0 KB" },
        { Json(0), "0 KB" },
        { Json(1), "1 KB" },
        { Json(1048575), "1024 KB" },
        { Json(1048576), "1.0 MB" },
        { Json(1572864), "1.5 MB" },
    };
    for (const auto &[bytes, text] : cases) {
        Json doc = Json { { "id", 1 } };
        // The null row leaves size_bytes out of the document, so it covers a missing size.
        if (!bytes.is_null()) {
            doc["size_bytes"] = bytes;
        }
        EXPECT_EQ(DocumentSelectionController::sizeText(doc, false), QString::fromLatin1(text))
            << bytes.dump();
    }
    EXPECT_EQ(DocumentSelectionController::sizeText(Json { { "size_bytes", 1572864 } }, true),
        QStringLiteral("1.5 ميغابايت"));
    EXPECT_EQ(DocumentSelectionController::contentHeight(500), 300);
    EXPECT_EQ(DocumentSelectionController::contentHeight(1000), 560);
    EXPECT_EQ(DocumentSelectionController::contentHeight(300), 160);
}

// Continue without ticks is a valid answer and gives an empty list. Cancel gives no value, even
// with a document ticked.
TEST_F(DocumentSelection, ContinueGivesTheTicksAndCancelNone)
{
    auto library = libraryOf(3);
    test::whenShown<DocumentSelectionDialog>([](DocumentSelectionDialog &dialog) {
        settle(dialog.controller());
        dialog.findChild<QPushButton *>(QStringLiteral("document-picker-continue"))->click();
    });
    const auto none = runToEnd(forms::selectDocuments(nullptr, context(), loadFrom(library), false));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    test::whenShown<DocumentSelectionDialog>([](DocumentSelectionDialog &dialog) {
        // The first page must have arrived before record(0) can be ticked.
        settle(dialog.controller());
        dialog.controller().setTicked(dialog.controller().items().record(0), true);
        dialog.findChild<QPushButton *>(QStringLiteral("cancel"))->click();
    });
    EXPECT_FALSE(runToEnd(forms::selectDocuments(nullptr, context(), loadFrom(library), false)));
}

TEST_F(DocumentSelection, ArabicLaysOutRightToLeft)
{
    auto library = libraryOf(2);
    DocumentSelectionDialog dialog(context(), loadFrom(library), true);
    dialog.show();
    ASSERT_TRUE(settle(dialog.controller()));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("count"))->text(), QStringLiteral("المحدد: 0 من ٥"));
    EXPECT_TRUE(test::laidOutRightToLeft(&dialog));
    // In reading order "previous" comes first, so in Arabic it has to stand to the right of
    // "next".
    EXPECT_TRUE(test::firstColumnOnTheRight(
        dialog.findChild<QPushButton *>(QStringLiteral("document-picker-previous")),
        dialog.findChild<QPushButton *>(QStringLiteral("document-picker-next"))));
}

TEST_F(DocumentSelection, TheOfficeRenamesItsRetryAndCancel)
{
    struct Case {
        bool arabic;
        const char *overrides;
        QString retry, cancel;
    };
    const Case cases[] = {
        { false, "{}", QStringLiteral("Try again"), QStringLiteral("Cancel") },
        { true, "{}", QStringLiteral("إعادة المحاولة"), QStringLiteral("إلغاء") },
        { false, R"({"en": {"tryAgain": "Load again", "cancel": "Leave"}})", QStringLiteral("Load again"),
            QStringLiteral("Leave") },
        { true, R"({"ar": {"tryAgain": "حمّل مجدداً", "cancel": "خروج"}})", QStringLiteral("حمّل مجدداً"),
            QStringLiteral("خروج") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.overrides);
        Strings::installOfficeOverrides(Json::parse(c.overrides));
        DocumentSelectionDialog dialog(context(), loadFrom(libraryOf(1)), c.arabic);
        // Overrides are shared by the process, so they are removed as soon as the dialog is built.
        // The checks below still expect the office's names, because the buttons were given their
        // texts during construction.
        Strings::clearOfficeOverrides();
        EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("retry"))->text(), c.retry);
        EXPECT_EQ(dialog.findChild<QPushButton *>(QStringLiteral("cancel"))->text(), c.cancel);
    }
}

class MailboxDocumentsTest : public test::PageTest { };

TEST_F(MailboxDocumentsTest, TheMailboxLoadAsksForTwentyByPageAndSearch)
{
    server_->route("GET", "/api/v1/documents", jsonReply(R"({"items":[{"id":7,"name":"Lease"}],"total":1})"));
    DocumentPageLoad load = forms::officeDocumentsLoad(session_->api());
    const Json page = runToEnd(load(2, QStringLiteral("lease 2024")));
    EXPECT_EQ(json::integer(page, "total"), 1);
    const auto requests = requestsTo("/api/v1/documents");
    ASSERT_EQ(requests.size(), 1u);
    // The whole query is compared: the page asked for, the fixed size of 20, and the search with
    // its space written as %20, not as a plus sign.
    EXPECT_EQ(requests[0].query, QByteArray("page=2&page_size=20&q=lease%202024"));
}

// Each attempt is a new coroutine, so the failures left are counted in a shared number that
// outlives a single call.
Task<QByteArray> flakyBytes(std::shared_ptr<int> failuresLeft)
{
    if (*failuresLeft > 0) {
        --*failuresLeft;
        throw ApiFailure(QStringLiteral("offline"));
    }
    co_return QByteArrayLiteral("%PDF");
}

TEST(DocumentPreview, AFailingLoadShowsItsTextUntilARetrySucceeds)
{
    // Two failures are set up: the first load and the first retry fail, and the second retry
    // succeeds.
    auto failuresLeft = std::make_shared<int>(2);
    QStringList failures;
    // The loader is given three functions: one to fetch the bytes, one to make a viewer from them,
    // and one to put a failure into words. The last also counts the failures for the test.
    DocumentPreviewLoader loader([failuresLeft] { return flakyBytes(failuresLeft); },
        [](const QByteArray &bytes, QWidget *parent) {
            return new QLabel(QString::fromLatin1(bytes), parent);
        },
        [&failures](const std::exception &) {
            failures << QStringLiteral("failed");
            return QStringLiteral("Could not open it");
        },
        false);
    loader.show();
    // Found once and used for both failures, so the loader has to keep the same label and button
    // from one attempt to the next.
    auto *failure = loader.findChild<QLabel *>(QStringLiteral("failure"));
    auto *retry = loader.findChild<QPushButton *>(QStringLiteral("retry"));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // Waiting for the exact count ties each round to its own failure, so the text of the first
        // cannot pass for that of the second.
        ASSERT_TRUE(processUntil([&] { return failures.size() == attempt; }));
        EXPECT_TRUE(failure->isVisible());
        EXPECT_EQ(failure->text(), QStringLiteral("Could not open it"));
        retry->click();
    }
    ASSERT_TRUE(processUntil([&] { return loader.viewer() != nullptr; }));
    EXPECT_TRUE(loader.viewer()->isVisible());
    EXPECT_EQ(static_cast<QLabel *>(loader.viewer())->text(), QStringLiteral("%PDF"));
    // Still two: the attempt that succeeded did not ask for a failure text.
    EXPECT_EQ(failures.size(), 2);
}

// An error that is not an ApiFailure gets one general sentence and its own message, here "disk",
// is not shown. An ApiFailure gets the same text as documentPreviewFailureText.
TEST(DocumentPreview, TheFailureTextOfTheDocumentPreview)
{
    const Strings english(QStringLiteral("en"));
    EXPECT_EQ(forms::documentPreviewLoadFailureText(english, std::runtime_error("disk")),
        QStringLiteral("Unable to open document. Try again."));
    EXPECT_EQ(
        forms::documentPreviewLoadFailureText(Strings(QStringLiteral("ar")), std::runtime_error("disk")),
        QStringLiteral("تعذر فتح المستند. حاول مرة أخرى."));
    const ApiFailure failure(QStringLiteral("not_found"), ApiFailure::Details { .status = 404 });
    EXPECT_EQ(forms::documentPreviewLoadFailureText(english, failure),
        forms::documentPreviewFailureText(english, failure));
}

} // namespace
} // namespace rarade
