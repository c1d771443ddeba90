/*
 * Opens the page editor and the crop page as a user would see them, works them through their
 * buttons, mouse events and controller, and compares what they show, send and answer. A document
 * test registers the server's replies before it opens the editor, waits until the controller stops
 * working, then edits and waits again before it reads the pages. Finish answers gather in a vector
 * beside the open page. Pictures handed straight to the editor need no server; a document is
 * downloaded and saved through it. The crop tests give positions as fractions of the shown
 * picture, so they hold at whatever size the canvas is laid out.
 */
#include "app/core/errors.h"
#include "app/documents/pages/document_crop_page.h"
#include "app/documents/pages/document_page_editor.h"
#include "app/documents/pages/page_pictures.h"
#include "app/documents/pages/zoomable_image_view.h"
#include "tests/documents/page_fixtures.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

// Compared word for word with the editor's error label, so a change of that wording has to be made
// here as well.
constexpr const char *previewUnavailable
    = "Preview unavailable. Editing supports PDF and images up to 40 pages.";

// Asks the reader for the size alone, without decoding the pixels. Bytes that are no readable
// picture give an invalid size, which fails a comparison with an expected one.
QSize pictureSize(const QByteArray &bytes)
{
    QBuffer buffer;
    // The data goes in before open: a QBuffer that is already open refuses setData.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

// The id has a space in it, so the editor has to escape it to reach the routes with doc%207.
// Version 3 is the number a save must send back as the expected one.
Json documentRecord(const char *mediaType)
{
    Json record = Json::object();
    record["id"] = "doc 7";
    record["name"] = "Contract";
    record["version"] = 3;
    record["media_type"] = mediaType;
    return record;
}

// A crop picker that answers at once, in place of the crop page.
Task<std::optional<QRectF>> answerCrop(std::optional<QRectF> selection)
{
    // The selection is a parameter by value, so it lives in the coroutine's own frame until it is
    // returned. An empty one stands for a cancelled crop.
    co_return selection;
}

Task<> refuseToSend(QString, Json, QString)
{
    throw FormatError("Disk full");
    // Not reached, but it makes this function a coroutine. Without it the throw would happen in
    // the plain call, before there is a task to await.
    co_return;
}

// The helpers act on the editor opened last, so one of the open functions has to run before them;
// until then editor_ is null.
class DocumentPageEditorTest : public test::PageTest {
protected:
    // Both paths carry the record's id "doc 7" in its escaped form and must change together with
    // it.
    static inline const QByteArray contentPath = QByteArrayLiteral("/api/v1/documents/doc%207/content");
    static inline const QByteArray pagesPath = QByteArrayLiteral("/api/v1/documents/doc%207/pages");

    // Registers the content before the editor opens and asks for it. The document in the given
    // options is replaced; the other options, such as a byte limit or a crop picker, pass through.
    DocumentPageEditor &openDocument(const QByteArray &content, const char *mediaType = "application/pdf",
        DocumentPageEditorOptions options = {})
    {
        server_->route("GET", contentPath, FakeReply { .body = content });
        options.document = documentRecord(mediaType);
        return openEditor(std::move(options));
    }
    DocumentPageEditor &openPictures(QList<QByteArray> pictures, DocumentPageEditorOptions options = {})
    {
        options.pictures = std::move(pictures);
        return openEditor(std::move(options));
    }
    DocumentPageEditor &openEditor(DocumentPageEditorOptions options)
    {
        editor_ = &open<DocumentPageEditor>(std::move(options));
        // Drops the answers of an earlier editor, so that a test which opens several counts only
        // those of the current one.
        answers_.clear();
        editor_->watchFinish([this](const Json &answer) { answers_.push_back(answer); });
        return *editor_;
    }
    bool idle() const { return !editor_->controller().working(); }
    void waitIdle()
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on after the failure is recorded. The minute leaves room for rendering forty pages.
        ASSERT_TRUE(processUntil([this] { return idle(); }, std::chrono::seconds(60)));
    }
    template<class W = QPushButton> W *find(const QString &name) const
    {
        // Searches the editor's whole tree and gives null when there is no such child of type W.
        // One test relies on that null to show that a button does not exist.
        return editor_->findChild<W *>(name);
    }
    // Insists on an enabled button first: Qt drops a mouse click on a disabled one, and the test
    // would then fail later, far from the cause.
    void click(const char *name)
    {
        QPushButton *button = find(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString errorText() const { return find<QLabel>(QStringLiteral("page-editor-error"))->text(); }
    QPushButton *action() const { return find(QStringLiteral("page-editor-action")); }
    // Gives the pages' original indexes in their present order: once the third of three pages is
    // removed the result is 0, 1, and once the first of those goes too it is 1.
    std::vector<int> order() const
    {
        std::vector<int> indexes;
        for (const EditableDocumentPage &page : editor_->controller().pages()) {
            indexes.push_back(page.index);
        }
        return indexes;
    }

    // Not owned here: open creates the page and the fixture's base looks after it, so the pointer
    // is good only while that page is open.
    DocumentPageEditor *editor_ = nullptr;
    std::vector<Json> answers_;
};

TEST_F(DocumentPageEditorTest, LoadsFortyPdfPagesAtOneHundredTenDotsAnInchCountingThem)
{
    DocumentPageEditor &editor = openDocument(test::a4Pdf(40));
    int mostCounted = 0;
    // Listens while the pages load, because the progress is gone by the time the editor is idle. A
    // total of 0 is let through as the state without a running count.
    QObject::connect(&editor.controller(), &DocumentPageEditorController::changed, &editor, [&] {
        mostCounted = std::max(mostCounted, editor.controller().progress().first);
        if (editor.controller().progress().second != 0) {
            EXPECT_EQ(editor.controller().progress().second, 40);
        }
    });
    waitIdle();
    const auto &pages = editor.controller().pages();
    ASSERT_EQ(pages.size(), 40u);
    // The fortieth count need not show up in a change signal, so 39 is enough.
    EXPECT_GE(mostCounted, 39);
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].index, int(i));
        // A4 is 595 x 842 points of 1/72 inch. At 110 dots an inch that is 595 x 110 / 72 = 909.03
        // and 842 x 110 / 72 = 1286.39, hence 909 x 1286.
        EXPECT_EQ(pictureSize(pages[i].current), QSize(909, 1286)) << i;
        // Until a page is edited its current picture is byte for byte its source.
        EXPECT_EQ(pages[i].current, pages[i].source);
    }
    EXPECT_TRUE(errorText().isEmpty());
    EXPECT_FALSE(action()->isEnabled());
    EXPECT_EQ(find<ZoomableImageView>(QStringLiteral("page-editor-view"))->imageSize(), QSize(909, 1286));
    EXPECT_EQ(requestsTo(contentPath, "GET").size(), 1u);
}

// An editor closed while a PDF renders stops its worker at the next page and is told nothing more.
TEST_F(DocumentPageEditorTest, ClosedWhileAPdfRendersItsWorkerStopsBetweenPages)
{
    DocumentPageEditor &editor = openDocument(test::a4Pdf(40));
    // A starting value to subtract, so that decodes made before this point do not count.
    const int decodes = page_pictures::decodeCount();
    // Waits for the first finished page, so that the editor closes in the middle of the work and
    // not before it starts.
    ASSERT_TRUE(
        processUntil([&] { return editor.controller().progress().first >= 1; }, std::chrono::seconds(60)));
    closePage();
    // The worker may still be on a page when the editor is gone. The count is stable only once the
    // pool is empty, so this has to come before the comparison.
    QThreadPool::globalInstance()->waitForDone();
    test::settleWidgets();
    // Two decodes a page: its picture normalised and its thumbnail.
    EXPECT_LT(page_pictures::decodeCount() - decodes, 2 * 40);
}

TEST_F(DocumentPageEditorTest, WhatCannotBeEditedShowsThePreviewTextWithoutPages)
{
    struct Case {
        const char *what;
        QByteArray content;
        const char *mediaType;
        qint64 maxPageBytes;
    };
    // The first case is one page over the limit of forty. The second has only three pages, so it
    // is the 20'000 bytes that refuse it; the others run with 40 x 1024 x 1024 bytes.
    const Case cases[] = {
        { "41 pages", test::a4Pdf(41), "application/pdf", 41'943'040 },
        { "past the bytes of page pictures", test::a4Pdf(3), "application/pdf", 20'000 },
        { "a Word file", QByteArray("PK\x03\x04word/document.xml", 22),
            "application/vnd.openxmlformats-officedocument.wordprocessingml.document", 41'943'040 },
        { "a PDF that does not open", QByteArray("%PDF-1.4 broken"), "application/pdf", 41'943'040 },
    };
    for (const Case &c : cases) {
        DocumentPageEditorOptions options;
        options.maxPageBytes = c.maxPageBytes;
        openDocument(c.content, c.mediaType, std::move(options));
        waitIdle();
        EXPECT_TRUE(editor_->controller().pages().empty()) << c.what;
        EXPECT_EQ(errorText(), QString::fromLatin1(previewUnavailable)) << c.what;
        EXPECT_FALSE(action()->isEnabled()) << c.what;
        // Asks whether the view would show if the editor did, which does not depend on the
        // editor's window being on screen.
        EXPECT_FALSE(find<QWidget>(QStringLiteral("page-editor-view"))->isVisibleTo(editor_)) << c.what;
    }
    // A failed download reads the same.
    server_->route("GET", contentPath, jsonReply(R"({"error": {"code": "not_found"}})", 404));
    // Opened by hand: openDocument would put a good reply back over the 404 just registered.
    DocumentPageEditorOptions options;
    options.document = documentRecord("application/pdf");
    openEditor(std::move(options));
    waitIdle();
    EXPECT_EQ(errorText(), QString::fromLatin1(previewUnavailable));
}

TEST_F(DocumentPageEditorTest, APictureIsOnePageAndGivenPicturesAreTakenAsTheyAre)
{
    openDocument(test::jpegOf({ 300, 200 }), "image/jpeg");
    waitIdle();
    ASSERT_EQ(editor_->controller().pages().size(), 1u);
    EXPECT_EQ(editor_->controller().pages()[0].index, 0);
    EXPECT_EQ(pictureSize(editor_->controller().pages()[0].current), QSize(300, 200));
    // For a document the button is absent altogether, not just disabled; the test of a scan finds
    // and uses it.
    EXPECT_EQ(find(QStringLiteral("remove-page")), nullptr);

    // Pages mode: no processing, no limit, "Use pages" at once, answering the pictures in order.
    const QByteArray png = test::encoded(test::filled({ 50, 70 }, Qt::red), "png");
    // 26 million pixels, yet at one bit each only about 3 MB before compression. The equality
    // below shows that the picture was not scaled or encoded anew.
    const QByteArray big = test::monoPng({ 5200, 5000 });
    // Taken after the document above was downloaded, so that any request made for the given
    // pictures would show as a difference.
    const int requests = server_->requestCount();
    openPictures({ png, big, test::jpegOf({ 60, 80 }) });
    waitIdle();
    ASSERT_EQ(editor_->controller().pages().size(), 3u);
    EXPECT_EQ(editor_->controller().pages()[0].current, png);
    EXPECT_EQ(editor_->controller().pages()[1].current, big);
    EXPECT_TRUE(action()->isEnabled());
    EXPECT_EQ(server_->requestCount(), requests);
    // The first page is selected on opening, so this swaps the first two: png, big, jpeg becomes
    // big, png, jpeg.
    click("move-later");
    click("page-editor-action");
    ASSERT_EQ(answers_.size(), 1u);
    const Json &answer = answers_.front();
    ASSERT_EQ(answer.size(), 3u);
    // The answer is an array of base64 strings, one for each page, in the order shown.
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(answer.at(0).get<std::string>())), big);
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(answer.at(1).get<std::string>())), png);

    // Without pictures the action stays enabled and does nothing.
    openPictures({});
    waitIdle();
    EXPECT_TRUE(action()->isEnabled());
    click("page-editor-action");
    EXPECT_TRUE(answers_.empty());
}

TEST_F(DocumentPageEditorTest, RemovesPagesOfAScanDownToOne)
{
    // Three colours give three different byte strings, so the final comparison can tell which page
    // was kept.
    const QList<QByteArray> pictures = { test::jpegOf({ 10, 10 }, Qt::red),
        test::jpegOf({ 10, 10 }, Qt::green), test::jpegOf({ 10, 10 }, Qt::blue) };
    openPictures(pictures);
    waitIdle();
    // Thumbnail names count from 1 and the controller's selection from 0, so page-thumb-3 is
    // selection 2.
    QTest::mouseClick(find<QToolButton>(QStringLiteral("page-thumb-3")), Qt::LeftButton);
    EXPECT_EQ(editor_->controller().selected(), 2);
    EXPECT_FALSE(find(QStringLiteral("move-later"))->isEnabled());
    click("remove-page");
    // The last removed: the new last is selected.
    EXPECT_EQ(order(), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(editor_->controller().selected(), 1);
    EXPECT_EQ(find<QLabel>(QStringLiteral("page-editor-line"))->text(),
        QStringLiteral("Page 2 of 2. Select a page to edit. The original is retained."));
    QTest::mouseClick(find<QToolButton>(QStringLiteral("page-thumb-1")), Qt::LeftButton);
    click("remove-page");
    // The selection keeps its place.
    EXPECT_EQ(order(), (std::vector<int> { 1 }));
    EXPECT_EQ(editor_->controller().selected(), 0);
    // One page is left, and the editor does not let the last one go; with no neighbour it cannot
    // be moved either.
    EXPECT_FALSE(find(QStringLiteral("remove-page"))->isEnabled());
    EXPECT_FALSE(find(QStringLiteral("move-earlier"))->isEnabled());
    click("page-editor-action");
    ASSERT_EQ(answers_.size(), 1u);
    ASSERT_EQ(answers_.front().size(), 1u);
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(answers_.front().at(0).get<std::string>())),
        pictures[1]);
}

TEST_F(DocumentPageEditorTest, SavesTheMovedPagesAgainstTheOpeningVersion)
{
    server_->route("POST", pagesPath, jsonReply(R"({"id": "doc 7", "version": 4})"));
    openDocument(test::a4Pdf(3));
    waitIdle();
    // A document needs a change before it can be saved, unlike given pictures, which can be used
    // at once.
    EXPECT_FALSE(action()->isEnabled());
    // The selection travels with the page: 0, 1, 2 becomes 1, 0, 2 and then 1, 2, 0, with the
    // moved page selected in the last place.
    click("move-later");
    click("move-later");
    EXPECT_EQ(editor_->controller().selected(), 2);
    EXPECT_TRUE(action()->isEnabled());
    click("page-editor-action");
    ASSERT_TRUE(processUntil([this] { return !answers_.empty(); }));
    EXPECT_EQ(answers_.front(), Json(true));
    const auto sent = requestsTo(pagesPath, "POST");
    ASSERT_EQ(sent.size(), 1u);
    const Json body = Json::parse(sent.front().body.toStdString());
    // The version the document was opened with, not the 4 that the server replies with.
    EXPECT_EQ(body.at("expected_version"), Json(3));
    ASSERT_EQ(body.at("pages").size(), 3u);
    // The pages are sent as original indexes in their new order. Moving alone leaves the turns at
    // 0 and the crop at the whole page.
    const int indexes[] = { 1, 2, 0 };
    for (size_t i = 0; i < 3; ++i) {
        const Json &page = body.at("pages").at(i);
        EXPECT_EQ(page.at("index").get<int>(), indexes[i]);
        EXPECT_EQ(page.at("turns").get<int>(), 0);
        EXPECT_EQ(page.at("crop"), Json::parse("[0.0, 0.0, 1.0, 1.0]"));
    }
    EXPECT_EQ(sent.front().header("Idempotency-Key"), editor_->controller().requestKey().toLatin1());
    EXPECT_EQ(editor_->controller().requestKey().size(), 48);
}

TEST_F(DocumentPageEditorTest, AFailedSaveKeepsTheEditsAndItsKey)
{
    server_->route("POST", pagesPath, jsonReply(R"({"error": {"code": "version_conflict"}})", 409));
    openDocument(test::jpegOf({ 120, 80 }), "image/jpeg");
    waitIdle();
    click("rotate-page");
    // The turn is worked out in the background; the save button is clicked only once that has
    // ended.
    waitIdle();
    click("page-editor-action");
    ASSERT_TRUE(processUntil([this] { return idle() && !errorText().isEmpty(); }));
    EXPECT_EQ(errorText(),
        QStringLiteral("The record has changed or this action is already recorded. Refresh and review before "
                       "retrying."));
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(editor_->controller().pages()[0].turns, 1);
    EXPECT_TRUE(action()->isEnabled());
    click("page-editor-action");
    // Waits for the second request, because the error text of the first attempt could still be
    // standing and would satisfy a wait on the text alone.
    ASSERT_TRUE(processUntil([this] { return requestsTo(pagesPath, "POST").size() == 2 && idle(); }));
    const auto sent = requestsTo(pagesPath, "POST");
    // Key and body are both unchanged, so a server that honours the key can recognise the retry as
    // the same save.
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
    EXPECT_EQ(sent[0].body, sent[1].body);
}

TEST_F(DocumentPageEditorTest, AFailureThatIsNoServerAnswerReadsCouldNotSave)
{
    DocumentPageEditorOptions options;
    // Takes the place of the request to the server, so the failure is an exception of another kind
    // than an error reply.
    options.send = refuseToSend;
    options.pickCrop = [](QByteArray) { return answerCrop(QRectF(0, 0, 1, 1)); };
    openDocument(test::jpegOf({ 120, 80 }), "image/jpeg", std::move(options));
    waitIdle();
    click("crop-page");
    waitIdle();
    // A crop of the whole page is a change too.
    EXPECT_TRUE(editor_->controller().edited());
    click("page-editor-action");
    ASSERT_TRUE(processUntil([this] { return idle() && !errorText().isEmpty(); }));
    // The general text is shown, not the exception's own "Disk full".
    EXPECT_EQ(errorText(), QStringLiteral("Could not save edits."));
    EXPECT_TRUE(action()->isEnabled());
}

TEST_F(DocumentPageEditorTest, CropsInsideWhatIsKeptAndIgnoresACancelledCrop)
{
    std::optional<QRectF> next = QRectF(QPointF(0.5, 0.5), QPointF(1, 1));
    DocumentPageEditorOptions options;
    // Holds next by reference, so the reset further down turns the same picker into one that is
    // cancelled.
    options.pickCrop = [&next](QByteArray) { return answerCrop(next); };
    openDocument(test::jpegOf({ 200, 100 }), "image/jpeg", std::move(options));
    waitIdle();
    click("crop-page");
    waitIdle();
    const EditableDocumentPage &page = editor_->controller().pages()[0];
    // A crop is stored as left, top, width and height. The selection from (0.5, 0.5) to (1, 1)
    // therefore gives 0.5 four times, and a picture of 200 x 100 shrinks to 100 x 50.
    EXPECT_EQ(page.crop, (PageCrop { 0.5, 0.5, 0.5, 0.5 }));
    EXPECT_EQ(pictureSize(page.current), QSize(100, 50));
    next.reset();
    click("crop-page");
    waitIdle();
    EXPECT_EQ(editor_->controller().pages()[0].crop, (PageCrop { 0.5, 0.5, 0.5, 0.5 }));
}

TEST_F(DocumentPageEditorTest, APageThatDoesNotDecodeStaysAsItWas)
{
    // Begins like a JPEG but holds no picture. It still opens as a page, since given pictures are
    // taken unprocessed; the failure comes with the first edit.
    const QByteArray broken("\xFF\xD8\xFF\xE0 these are no pixels");
    openPictures({ broken, test::jpegOf({ 10, 10 }) });
    waitIdle();
    click("rotate-page");
    waitIdle();
    EXPECT_EQ(errorText(), QStringLiteral("Page edit failed."));
    const EditableDocumentPage &page = editor_->controller().pages()[0];
    // The turn is not recorded ahead of the picture: after the failure turns, crop and bytes are
    // all as before, and nothing counts as edited.
    EXPECT_EQ(page.turns, 0);
    EXPECT_EQ(page.crop, PageCrop {});
    EXPECT_EQ(page.current, broken);
    EXPECT_FALSE(editor_->controller().edited());
    // The next edit clears the text.
    QTest::mouseClick(find<QToolButton>(QStringLiteral("page-thumb-2")), Qt::LeftButton);
    click("rotate-page");
    waitIdle();
    EXPECT_TRUE(errorText().isEmpty());
    // A square keeps its size when turned, so it is the turn count that shows the edit took place.
    EXPECT_EQ(pictureSize(editor_->controller().pages()[1].current), QSize(10, 10));
    EXPECT_EQ(editor_->controller().pages()[1].turns, 1);
}

TEST_F(DocumentPageEditorTest, WhileTheDownloadIsHeldNothingCanBeDoneAndBackStays)
{
    server_->route(
        "GET", contentPath, FakeReply { .body = test::jpegOf({ 40, 40 }), .holdUntilReleased = true });
    DocumentPageEditorOptions options;
    options.document = documentRecord("image/jpeg");
    DocumentPageEditor &editor = openEditor(std::move(options));
    // Makes sure the request has reached the server and is being held, so the checks below see the
    // editor during its download.
    ASSERT_TRUE(server_->waitForRequests(1));
    test::settleWidgets();
    EXPECT_FALSE(editor.canLeave());
    EXPECT_TRUE(find<QProgressBar>(QStringLiteral("page-editor-progress"))->isVisibleTo(&editor));
    for (QAbstractButton *button : editor.findChildren<QAbstractButton *>()) {
        // A button may be hidden or disabled; only one that is both visible and enabled breaks the
        // rule.
        EXPECT_FALSE(button->isEnabled() && button->isVisibleTo(&editor))
            << button->objectName().toStdString();
    }
    server_->releaseAll();
    waitIdle();
    EXPECT_TRUE(editor.canLeave());
    EXPECT_FALSE(find<QProgressBar>(QStringLiteral("page-editor-progress"))->isVisibleTo(&editor));
    EXPECT_TRUE(find(QStringLiteral("rotate-page"))->isEnabled());
}

TEST_F(DocumentPageEditorTest, WritesItsLineInBothLanguagesAndLaysOutRightToLeftInArabic)
{
    struct Case {
        const char *language;
        const char16_t *line;
        const char16_t *action;
    };
    const Case cases[] = {
        { "en", u"Page 2 of 3. Select a page to edit. The original is retained.", u"Save new version" },
        { "ar", u"الصفحة 2 من 3 — اختر صفحة ثم عدّلها. يُحفظ الأصل عند إنشاء نسخة جديدة.", u"حفظ نسخة جديدة" },
    };
    for (const Case &c : cases) {
        // Set before the opening, so that the editor opened next is the one that uses it.
        language_ = c.language;
        openDocument(test::a4Pdf(3));
        waitIdle();
        QTest::mouseClick(find<QToolButton>(QStringLiteral("page-thumb-2")), Qt::LeftButton);
        EXPECT_EQ(find<QLabel>(QStringLiteral("page-editor-line"))->text(), QString::fromUtf16(c.line));
        EXPECT_EQ(action()->text(), QString::fromUtf16(c.action));
        EXPECT_TRUE(find<QToolButton>(QStringLiteral("page-thumb-2"))->isChecked());
        EXPECT_FALSE(find<QToolButton>(QStringLiteral("page-thumb-1"))->isChecked());
        // Wrapped in a QByteArray to compare the text; two bare char pointers would be compared by
        // address.
        if (QByteArray(c.language) == "ar") {
            EXPECT_TRUE(test::laidOutRightToLeft(editor_));
            EXPECT_TRUE(test::firstColumnOnTheRight(
                find(QStringLiteral("rotate-page")), find(QStringLiteral("crop-page"))));
        }
    }
}

TEST_F(DocumentPageEditorTest, PagesModeAsACallAnswersTheEditedPicturesInOrder)
{
    test::FinishingNavigator frame;
    const PageContext context(*session_, Strings(QStringLiteral("en")), frame);
    const QList<QByteArray> pictures
        = { test::jpegOf({ 30, 40 }, Qt::red), test::jpegOf({ 30, 40 }, Qt::blue) };
    std::optional<QList<QByteArray>> answer;
    // Captures nothing and takes everything as parameters, which are copied into the coroutine's
    // frame; captures would stay in the lambda object. The pointer must outlive the call, which is
    // why the test waits for the answer before it ends.
    auto call = [](PageContext context, QList<QByteArray> pictures,
                    std::optional<QList<QByteArray>> *answer) -> Task<> {
        auto edited = co_await editPagePictures(std::move(context), std::move(pictures));
        *answer = std::move(edited);
    };
    launch(qApp, call(context, pictures, &answer), [](const ApiFailure &) {});
    // Checked without running the event loop: launch has to carry the coroutine as far as the
    // pushed page before it returns.
    ASSERT_TRUE(frame.pushed);
    EXPECT_EQ(frame.titles, QStringList { QStringLiteral("Edit document pages") });
    auto *editor = dynamic_cast<DocumentPageEditor *>(frame.pushed.get());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(processUntil([&] { return !editor->controller().working(); }));
    // Moves the selected first page one place later, so the two pictures come back in reverse
    // order.
    editor->controller().move(1);
    editor->findChild<QPushButton *>(QStringLiteral("page-editor-action"))->click();
    // The click finishes the page, which completes the frame's push; the awaiting call then
    // resumes and fills in the answer.
    ASSERT_TRUE(processUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, (QList<QByteArray> { pictures[1], pictures[0] }));
}

// Works on a square white picture, so one tolerance serves both directions and the darkened part
// can be measured by its lightness.
class DocumentCropPageTest : public test::PageTest {
protected:
    DocumentCropPage &openCrop()
    {
        page_ = &open<DocumentCropPage>(test::jpegOf({ 200, 200 }, Qt::white));
        page_->watchFinish([this](const Json &answer) { answers_.push_back(answer); });
        // The layout has to settle first, because at() reads where the picture lies on the canvas.
        test::settleWidgets();
        return *page_;
    }
    // A point of the canvas at these fractions of the shown picture.
    QPoint at(double x, double y) const
    {
        const QRectF area = page_->canvas()->imageArea();
        return QPointF(area.left() + x * area.width(), area.top() + y * area.height()).toPoint();
    }
    // Sends a press, a move to the midpoint, a move to the end and the release, with both ends as
    // fractions of the picture.
    void drag(QPointF from, QPointF to)
    {
        CropCanvas *canvas = page_->canvas();
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(from.x(), from.y()));
        QTest::mouseMove(canvas, at((from.x() + to.x()) / 2, (from.y() + to.y()) / 2));
        QTest::mouseMove(canvas, at(to.x(), to.y()));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(to.x(), to.y()));
    }
    void expectSelection(QRectF expected, const char *what)
    {
        const QRectF s = page_->canvas()->selection();
        // Mouse positions are whole pixels, so a selection can miss the requested fraction
        // slightly. Two pixels are allowed: with a picture 400 wide that is 0.005.
        const double tolerance = 2.0 / page_->canvas()->imageArea().width();
        EXPECT_NEAR(s.left(), expected.left(), tolerance) << what;
        EXPECT_NEAR(s.top(), expected.top(), tolerance) << what;
        EXPECT_NEAR(s.right(), expected.right(), tolerance) << what;
        EXPECT_NEAR(s.bottom(), expected.bottom(), tolerance) << what;
    }

    DocumentCropPage *page_ = nullptr;
    std::vector<Json> answers_;
};

TEST_F(DocumentCropPageTest, ADragSelectsAndApplyCropAnswersIt)
{
    openCrop();
    drag({ 0.8, 0.7 }, { 0.2, 0.1 });
    // Corners in either order.
    expectSelection(QRectF(QPointF(0.2, 0.1), QPointF(0.8, 0.7)), "a drag up and back");
    // A drag below 0.01 either way keeps the selection.
    drag({ 0.5, 0.5 }, { 0.505, 0.9 });
    // The drag before this is 0.4 high but only 0.505 - 0.5 = 0.005 wide, and one side that is too
    // short is enough to discard it.
    expectSelection(QRectF(QPointF(0.2, 0.1), QPointF(0.8, 0.7)), "a thin drag");
    // A drag past the picture stops at its edge.
    QTest::mousePress(page_->canvas(), Qt::LeftButton, {}, at(0.5, 0.5));
    // Right of the canvas and above it, so the end is held at the corner (1, 0). With the start at
    // (0.5, 0.5) the selection runs from (0.5, 0) to (1, 0.5).
    QTest::mouseMove(page_->canvas(), QPoint(page_->canvas()->width() + 50, -30));
    QTest::mouseRelease(page_->canvas(), Qt::LeftButton, {}, QPoint(page_->canvas()->width() + 50, -30));
    expectSelection(QRectF(QPointF(0.5, 0), QPointF(1, 0.5)), "a drag out of the picture");
    // A move without a press changes nothing.
    QTest::mouseMove(page_->canvas(), at(0.1, 0.9));
    expectSelection(QRectF(QPointF(0.5, 0), QPointF(1, 0.5)), "a move without a press");

    QTest::mouseClick(page_->findChild<QPushButton *>(QStringLiteral("apply-crop")), Qt::LeftButton);
    ASSERT_EQ(answers_.size(), 1u);
    // The answer lists left, top, right and bottom. The third number is 1.0, the right edge; as a
    // width it would be 0.5.
    ASSERT_EQ(answers_.front().size(), 4u);
    EXPECT_NEAR(answers_.front().at(0).get<double>(), 0.5, 0.02);
    // An edge held at the picture's border is exact, so the tolerance is tiny; the 0.5 above comes
    // from a rounded mouse position and gets more room.
    EXPECT_NEAR(answers_.front().at(1).get<double>(), 0.0, 1e-9);
    EXPECT_NEAR(answers_.front().at(2).get<double>(), 1.0, 1e-9);

    QTest::mouseClick(page_->findChild<QPushButton *>(QStringLiteral("select-full-page")), Qt::LeftButton);
    EXPECT_EQ(page_->canvas()->selection(), QRectF(0, 0, 1, 1));
}

TEST_F(DocumentCropPageTest, DarkensWhatTheSelectionLeavesOut)
{
    openCrop();
    drag({ 0.25, 0.25 }, { 0.75, 0.75 });
    const QImage shot = page_->canvas()->grab().toImage();
    const QColor inside = shot.pixelColor(at(0.5, 0.5));
    const QColor outside = shot.pixelColor(at(0.1, 0.1));
    // Lightness runs from 0 to 255. The selected middle must stay nearly white, while the part
    // outside has to be clearly darker and yet not black, so the picture can still be made out.
    EXPECT_GE(inside.lightness(), 245);
    EXPECT_LT(outside.lightness(), 160);
    EXPECT_GT(outside.lightness(), 100);
}

// Leaving the crop page by the back button answers nothing: the picker gives no selection.
TEST_F(DocumentCropPageTest, LeavingWithoutApplyingAnswersNothing)
{
    // The picker pushes its page on the fixture's navigator and gets no answer back, which it must
    // turn into an empty selection rather than the whole page.
    const auto picked = test::runToEnd(pickPageCrop(context(), test::jpegOf({ 20, 20 })));
    EXPECT_FALSE(picked);
    ASSERT_EQ(navigator_.requests.size(), 1u);
    EXPECT_EQ(navigator_.requests.front().target, QStringLiteral("Drag to select the crop"));
}

TEST_F(DocumentCropPageTest, LaysOutRightToLeftInArabic)
{
    // Comes before openCrop, so that the page is built with the Arabic texts and the mirrored
    // layout.
    language_ = "ar";
    openCrop();
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    EXPECT_EQ(
        page_->findChild<QPushButton *>(QStringLiteral("apply-crop"))->text(), QStringLiteral("اعتماد القص"));
    EXPECT_EQ(page_->windowTitle(), QStringLiteral("اسحب لتحديد الجزء المطلوب"));
}

} // namespace
} // namespace rarade
