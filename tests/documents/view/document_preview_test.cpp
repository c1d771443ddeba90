/*
 * Drives the document preview against a fake server and a fake desktop, and checks what it shows,
 * which buttons it offers and which requests it sends. The fixture starts previewDocument as a
 * task, finds the dialog among the window's children and waits on its loader's status; tests then
 * click buttons by object name and watch requests, notices, navigation or files. Within a test, a
 * preview is rejected and its task ended before the next one opens, because the lookup expects a
 * single dialog. A derived fixture prints through the system's desktop into a private CUPS server.
 */
#include "app/documents/pages/zoomable_image_view.h"
#include "app/documents/upload/document_upload_controller.h"
#include "app/documents/upload/document_upload_dialog.h"
#include "app/documents/view/document_preview.h"
#include "app/documents/view/pdf_preview.h"
#include "app/documents/view/word_document_view.h"
#include "app/documents/view/word_document_view_controller.h"
#include "app/net/api/api_failure.h"
#include "app/ui/forms/document_preview_loader.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/documents/page_fixtures.h"
#include "tests/documents/word_view_fixtures.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/page_test.h"
#include "tests/support/private_cupsd.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <memory>
#include <set>

namespace rarade::test {
namespace {

const char *const pdfType = "application/pdf";
const char *const wordType = "application/vnd.openxmlformats-officedocument.wordprocessingml.document";

// Lays extra over the record of a PDF: update replaces the keys that exist and adds the others.
// With { "id": "a1", "source": "attachment" } the record keeps its name and PDF type and gains a
// source.
Json stored(Json extra = Json::object())
{
    Json record { { "id", "d1" }, { "name", "Lease.pdf" }, { "media_type", pdfType }, { "version", 2 },
        { "title", "Lease" } };
    record.update(extra);
    return record;
}

// The header names only a generic type, so what a preview makes of the bytes has to come from the
// record or from the bytes themselves.
FakeReply bytesReply(QByteArray body, int status = 200)
{
    FakeReply reply;
    reply.status = status;
    reply.headers = { { "Content-Type", "application/octet-stream" } };
    reply.body = std::move(body);
    return reply;
}

FakeReply failing(int status)
{
    return jsonReply(R"({"detail":"no"})", status);
}

class DocumentPreviewTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        signInAs(Json::array({ "documents.read", "documents.write" }));
        // The height counts: the size test expects the preview's content to take 65 percent of
        // these 720 pixels.
        window_.resize(1280, 720);
        window_.show();
    }
    void TearDown() override
    {
        // The share handler is set through a free function and outlives the fixture, so it is
        // cleared here, or a later test would run with it.
        setDocumentShare({});
        if (dialog()) {
            dialog()->reject();
        }
        // The task was started with the base fixture's context, so it goes before the base is torn
        // down.
        preview_.reset();
        PageTest::TearDown();
    }
    // May be called again within a test to change the permissions. The Word opener is then set up
    // anew on the session of that moment.
    void signInAs(Json permissions)
    {
        signIn(officeUser(std::move(permissions), "LAWYER"));
        openWordThrough(*session_, folder_, opener_, time_);
    }

    void serve(const char *path, FakeReply reply) { server_->route("GET", path, std::move(reply)); }

    // Looks the dialog up on every call instead of keeping a pointer, so the answer turns null
    // once the dialog is deleted. A closed dialog is still found until its deferred deletion has
    // run.
    DocumentPreviewDialog *dialog() const { return window_.findChild<DocumentPreviewDialog *>(); }

    // Starts the preview without awaiting it and returns as soon as the dialog is visible, when
    // loading may still be under way. Assigning preview_ destroys the task of the preview before,
    // so that one should have ended. The reference is good only until the dialog is deleted. The
    // check is an EXPECT because gtest's ASSERT needs a function that returns void.
    DocumentPreviewDialog &openPreview(Json record = stored(), bool writable = true)
    {
        DocumentPreviewOptions options;
        options.writable = writable;
        options.parent = &window_;
        options.desktop = previewDesktop_;
        preview_ = std::make_unique<Task<>>(previewDocument(context(), std::move(record), options));
        EXPECT_TRUE(processUntil([this] { return dialog() && dialog()->isVisible(); }));
        return *dialog();
    }
    // Opens the preview and waits for its load to end, shown or failed.
    DocumentPreviewDialog &loadedPreview(Json record = stored(), bool writable = true)
    {
        DocumentPreviewDialog &shown = openPreview(std::move(record), writable);
        EXPECT_TRUE(processUntil(
            [&shown] { return loadStatus(shown) != DocumentPreviewController::Status::loading; }));
        return shown;
    }
    static DocumentPreviewController::Status loadStatus(const DocumentPreviewDialog &shown)
    {
        return shown.loader()->controller().status();
    }
    // The label may exist without being on show, so its text counts only while it is visible
    // within the loader. An empty string means that no failure is shown.
    static QString failure(const DocumentPreviewDialog &shown)
    {
        auto *label = shown.loader()->findChild<QLabel *>(QStringLiteral("failure"));
        return label && label->isVisibleTo(shown.loader()) ? label->text() : QString();
    }
    // The key is the button's object name; the result is null when the widget has no such button.
    static QPushButton *button(const QWidget &shown, const char *key)
    {
        return shown.findChild<QPushButton *>(QLatin1String(key));
    }
    // Tells which of the listed buttons exist, whether or not they are visible or enabled. A
    // button under a name that is not listed goes unnoticed, so a new one has to be added here.
    static std::set<std::string> buttons(const DocumentPreviewDialog &shown)
    {
        std::set<std::string> keys;
        for (const char *key : { "document-sign-stamp", "document-expiry", "share-document-whatsapp",
                 "document-preview-close", "document-new-version", "download-original-document" }) {
            if (button(shown, key)) {
                keys.insert(key);
            }
        }
        return keys;
    }
    // A missing button fails the test but ends only this helper; the caller runs on.
    void click(const char *key)
    {
        QPushButton *pressed = button(*dialog(), key);
        ASSERT_TRUE(pressed) << key;
        pressed->click();
    }
    // Closes nothing: waits until the preview's task has ended.
    bool previewEnded()
    {
        // The task and the dialog end apart from each other: a finished task can leave a dialog
        // that still waits for its deferred deletion, and the next lookup would find that one.
        // Hence both conditions, and the events sent by hand.
        return processUntil([this] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return preview_->isReady() && !dialog();
        });
    }

    QWidget window_;
    FakeReportDesktop desktop_;
    // Null: the system's desktop.
    ReportDesktop *previewDesktop_ = &desktop_;
    QTemporaryDir folder_;
    std::shared_ptr<HeldOpener> opener_ = std::make_shared<HeldOpener>();
    // Null until openPreview has run, so previewEnded may only be called after it.
    std::unique_ptr<Task<>> preview_;
};

// The status of the rendition request decides what is shown: 200 shows the rendition, 404 and 415
// fall back to the stored bytes, and 500 ends in a failure with a retry button.
TEST_F(DocumentPreviewTest, APictureShowsItsRenditionOrItsStoredBytesAndAFailedRenditionOffersTryAgain)
{
    // The sizes tell the two sources apart: a view of 80 by 60 holds the stored picture, one of 40
    // by 30 the rendition.
    const QByteArray original = jpegOf(QSize(80, 60));
    const QByteArray rendition = encoded(filled(QSize(40, 30), Qt::darkGreen), "WEBP");
    // Qt writes WebP through an image plugin. Without it the encoded array is empty, and the cases
    // below would fail for a reason that has nothing to do with the preview.
    ASSERT_FALSE(rendition.isEmpty()) << "no WebP writer";
    const struct {
        const char *name;
        int status;
        QSize shown; // empty: the failure is shown
    } cases[] = {
        { "rendition", 200, QSize(40, 30) },
        { "no rendition", 404, QSize(80, 60) },
        { "not renderable", 415, QSize(80, 60) },
        { "server fault", 500, QSize() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The request log runs on through all rows, so each row counts from where the one before
        // it ended.
        const size_t before = requestsTo("/api/v1/documents/p1/content").size();
        serve("/api/v1/documents/p1/content", bytesReply(original));
        serve("/api/v1/documents/p1/display-image",
            c.status == 200 ? bytesReply(rendition) : failing(c.status));
        DocumentPreviewDialog &shown = loadedPreview(
            stored({ { "id", "p1" }, { "name", "Scan.jpg" }, { "media_type", "image/jpeg" } }));
        if (c.shown.isEmpty()) {
            EXPECT_EQ(loadStatus(shown), DocumentPreviewController::Status::failed);
            EXPECT_FALSE(failure(shown).isEmpty());
            QPushButton *retry = button(*shown.loader(), "retry");
            ASSERT_TRUE(retry && retry->isVisibleTo(shown.loader()));
            // The route has to change before the click, so that the second attempt meets a good
            // rendition instead of the 500.
            serve("/api/v1/documents/p1/display-image", bytesReply(rendition));
            retry->click();
            ASSERT_TRUE(processUntil([&] { return shown.loader()->viewer() != nullptr; }));
            EXPECT_EQ(
                qobject_cast<ZoomableImageView *>(shown.loader()->viewer())->imageSize(), QSize(40, 30));
        } else {
            EXPECT_EQ(failure(shown), QString());
            auto *view = qobject_cast<ZoomableImageView *>(shown.loader()->viewer());
            ASSERT_TRUE(view);
            EXPECT_EQ(view->imageSize(), c.shown);
            // A rendition that arrives spares the read of the stored file; a fallback costs
            // exactly one.
            EXPECT_EQ(requestsTo("/api/v1/documents/p1/content").size() - before, c.status == 200 ? 0u : 1u);
        }
        shown.reject();
        ASSERT_TRUE(previewEnded());
    }
}

TEST_F(DocumentPreviewTest, WhatMayChangeFollowsTheOpenerTheRecordAndThePermission)
{
    // The sets build on each other: three buttons for reading, five for a writable Word file, and
    // six for a writable PDF, which alone can be signed and stamped.
    const std::set<std::string> readOnly { "share-document-whatsapp", "document-preview-close",
        "download-original-document" };
    std::set<std::string> word = readOnly;
    word.insert({ "document-expiry", "document-new-version" });
    std::set<std::string> pdf = word;
    pdf.insert("document-sign-stamp");
    const struct {
        const char *name;
        Json record;
        // writable is what the opener passes in its options, permitted whether the user holds
        // documents.write. The editing buttons need both.
        bool writable;
        bool permitted;
        const char *contentPath;
        std::set<std::string> shown;
    } cases[] = {
        { "a writable PDF", stored(), true, true, "/api/v1/documents/d1/content", pdf },
        { "a writable Word file", stored({ { "media_type", wordType }, { "name", "Lease.docx" } }), true,
            true, "/api/v1/documents/d1/content", word },
        { "an attachment", stored({ { "id", "a1" }, { "source", "attachment" } }), true, true,
            "/api/v1/daily-bag/attachments/a1/content", readOnly },
        { "an attachment picture",
            stored({ { "id", "a2" }, { "source", "attachment" }, { "media_type", "image/png" } }), true, true,
            "/api/v1/daily-bag/attachments/a2/content", readOnly },
        { "not writable", stored(), false, true, "/api/v1/documents/d1/content", readOnly },
        { "no documents.write", stored(), true, false, "/api/v1/documents/d1/content", readOnly },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing signs the user in again with more rights, so this row has to stay the last: any
        // row after it would run without documents.write.
        if (!c.permitted) {
            signInAs(Json::array({ "documents.read" }));
        }
        // Every row gets PDF bytes, the Word file and the picture too. The buttons are checked
        // whether or not the viewer can show them, since loadedPreview also returns after a failed
        // load.
        serve(c.contentPath, bytesReply(a4Pdf(1)));
        const size_t before = requestsTo(c.contentPath).size();
        DocumentPreviewDialog &shown = loadedPreview(c.record, c.writable);
        EXPECT_EQ(buttons(shown), c.shown);
        EXPECT_EQ(requestsTo(c.contentPath).size() - before, 1u);
        // An attachment's picture has no rendition to ask for.
        EXPECT_EQ(server_->requestCount("/api/v1/daily-bag/attachments/a2/display-image"), 0);
        shown.reject();
        ASSERT_TRUE(previewEnded());
    }
}

TEST_F(DocumentPreviewTest, APdfShowsEveryPageFittedToTheWidthAndBytesThatAreNoPdfOfferTryAgain)
{
    serve("/api/v1/documents/d1/content", bytesReply(a4Pdf(3)));
    DocumentPreviewDialog &shown = loadedPreview();
    auto *pdf = qobject_cast<PdfPreview *>(shown.loader()->viewer());
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->pageViews().size(), 3);
    // The viewport is the area inside the scroll area's frame and scroll bars, so a page as wide
    // as this needs no sideways scrolling.
    const int width = pdf->scrollArea()->viewport()->width();
    for (QWidget *page : pdf->pageViews()) {
        EXPECT_EQ(page->width(), width);
        // A4's proportions.
        EXPECT_NEAR(double(page->height()) / page->width(), 842.0 / 595.0, 0.01);
    }
    // The page views exist before their pictures are drawn, so the first picture is waited for.
    ASSERT_TRUE(processUntil([&] { return !pdf->controller().picture(0).isNull(); }));
    // The picture is measured in device pixels and the view in logical ones: at a ratio of 2, a
    // view 800 wide needs a picture 1600 wide.
    EXPECT_EQ(pdf->controller().picture(0).width(), qRound(width * pdf->devicePixelRatioF()));
    // The page was drawn: its number is dark on white.
    const QImage first = pdf->controller().picture(0);
    bool dark = false;
    // Looks at every second pixel in both directions and stops at the first one darker than 100 on
    // the scale from 0 to 255.
    for (int y = 0; y < first.height() && !dark; y += 2) {
        for (int x = 0; x < first.width() && !dark; x += 2) {
            dark = qGray(first.pixel(x, y)) < 100;
        }
    }
    EXPECT_TRUE(dark);
    // A white pixel near the corner shows that the dark one is ink on a page and not a picture
    // that is dark all over.
    EXPECT_EQ(qGray(first.pixel(2, 2)), 255);
    shown.reject();
    ASSERT_TRUE(previewEnded());

    serve("/api/v1/documents/d1/content", bytesReply("these are no PDF"));
    // This preview stays open at the end of the test; TearDown rejects it.
    DocumentPreviewDialog &broken = loadedPreview();
    EXPECT_EQ(failure(broken), QStringLiteral("Unable to open document. Try again."));
    EXPECT_TRUE(button(*broken.loader(), "retry")->isVisibleTo(broken.loader()));
}

// A desktop whose share waits until the test lets it go.
class HeldShareDesktop : public FakeReportDesktop {
public:
    // Notes the call before it suspends, so a test can see that the share has begun while its
    // caller is still waiting for it to end.
    Task<> share(QWidget *parent, QString fileName, QByteArray pdf) override
    {
        parents.append(parent);
        asked.append({ QStringLiteral("share"), {}, fileName, {}, pdf });
        co_await held;
    }

    // The share stays pending until the test completes this.
    Completion<> held;
    // One entry for each share; a test compares the pointers and clears the list between rounds.
    QList<QWidget *> parents;
};

TEST_F(DocumentPreviewTest, AShareOpensOverItsPreviewAndEndsQuietlyWhenThePreviewWentFirst)
{
    // Both rounds show the same opened pages, each in a preview of its own.
    std::shared_ptr<PdfPages> pages = runToEnd(PdfPages::open(a4Pdf(1)));
    HeldShareDesktop desktop;
    PdfPreviewOptions options;
    options.shareName = QStringLiteral("lease.pdf");
    options.desktop = &desktop;
    for (const bool wait : { true, false }) {
        auto preview = std::make_unique<PdfPreview>(pages, context(), options);
        int printed = 0;
        // The controller emits printed for a finished share too, so the counter tells whether the
        // end of the share reached the preview.
        QObject::connect(&preview->controller(), &PdfPreviewController::printed, [&printed] { ++printed; });
        QPushButton *share = button(*preview, "pdf-share");
        ASSERT_TRUE(share);
        share->click();
        ASSERT_TRUE(processUntil([&] { return desktop.parents.size() == 1; }));
        EXPECT_EQ(desktop.parents.front(), preview.get());
        // A running share counts as printing, and the share button is disabled for as long as it
        // lasts.
        EXPECT_TRUE(preview->controller().printing());
        EXPECT_FALSE(share->isEnabled());
        if (wait) {
            // The share ends with the preview still shown: its buttons come back.
            desktop.held.complete();
            ASSERT_TRUE(processUntil([&] { return !preview->controller().printing(); }));
            EXPECT_TRUE(share->isEnabled());
            EXPECT_EQ(printed, 1);
        } else {
            // The preview goes while the share waits; the share's end reaches nothing of it.
            preview.reset();
            desktop.held.complete();
            // No event marks that nothing happened. The condition is never true, so the event loop
            // turns for the full 50 milliseconds, in which a late signal would have raised the
            // counter.
            processUntil([] { return false; }, std::chrono::milliseconds(50));
            EXPECT_EQ(printed, 0);
        }
        // The old one is already completed; the next round needs a fresh one for its share to wait
        // on.
        desktop.held = Completion<>();
        desktop.parents.clear();
    }
}

// The same record answers first with bytes that are no PDF and then with a PDF of two pages, and
// the request count shows which step read from the server.
TEST_F(DocumentPreviewTest, TryAgainReadsTheBytesAgainAndACopyThenTakesWhatItRead)
{
    serve("/api/v1/documents/d1/content", bytesReply("these are no PDF"));
    DocumentPreviewDialog &shown = loadedPreview();
    ASSERT_EQ(loadStatus(shown), DocumentPreviewController::Status::failed);
    EXPECT_EQ(requestsTo("/api/v1/documents/d1/content").size(), 1u);

    const QByteArray pdf = a4Pdf(2);
    // Put in place before the click, so that the retry meets the new bytes. A retry that reused
    // the first read would fail again.
    serve("/api/v1/documents/d1/content", bytesReply(pdf));
    QPushButton *retry = button(*shown.loader(), "retry");
    ASSERT_TRUE(retry && retry->isVisibleTo(shown.loader()));
    retry->click();
    ASSERT_TRUE(
        processUntil([&] { return loadStatus(shown) != DocumentPreviewController::Status::loading; }));
    EXPECT_EQ(requestsTo("/api/v1/documents/d1/content").size(), 2u);
    auto *view = qobject_cast<PdfPreview *>(shown.loader()->viewer());
    ASSERT_TRUE(view) << failure(shown).toStdString();
    EXPECT_EQ(view->pageViews().size(), 2);

    // The saved copy is the bytes shown, without a third read.
    const QString target = folder_.filePath(QStringLiteral("copy.pdf"));
    // This is the path the fake desktop gives back when it is asked where to save.
    desktop_.saveAs = target;
    click("download-original-document");
    // The copy is written some time after the click. A missing file has size 0, so waiting for the
    // full size covers both a file not yet there and one half written.
    ASSERT_TRUE(processUntil([&] { return QFileInfo(target).size() == pdf.size(); }));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), pdf);
    EXPECT_EQ(requestsTo("/api/v1/documents/d1/content").size(), 2u);
}

TEST_F(DocumentPreviewTest, AWordFileAndAnUnknownTypeShowTheirViewAndSharingPassesTheRecordsFallbacks)
{
    serve("/api/v1/documents/w1/content", bytesReply("PK\x03\x04 a lease"));
    // Without a name in the record, the Word view goes by document.docx.
    const Json nameless { { "id", "w1" }, { "media_type", wordType } };
    DocumentPreviewDialog &word = loadedPreview(nameless);
    auto *view = qobject_cast<WordDocumentView *>(word.loader()->viewer());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->controller().name(), QStringLiteral("document.docx"));
    word.reject();
    ASSERT_TRUE(previewEnded());

    serve("/api/v1/documents/u1/content", bytesReply("plain"));
    struct Shared {
        QString type;
        QString name;
        QByteArray bytes;
    };
    // Shared between the test and the handler's coroutine, so the result has a place to go for as
    // long as either of them needs it. It stays empty until the handler has read the bytes.
    auto shared = std::make_shared<std::optional<Shared>>();
    setDocumentShare([shared](QWidget *, PageContext, Json, std::function<Task<QByteArray>()> content,
                         QString type, QString name) -> Task<> {
        // Captures live in the lambda object and not in the coroutine's frame, so a coroutine that
        // used them could outlast them. The inner lambda captures nothing and takes all it needs
        // as parameters by value, which the frame keeps across the co_await.
        return [](std::shared_ptr<std::optional<Shared>> shared, std::function<Task<QByteArray>()> content,
                   QString type, QString name) -> Task<> {
            // The handler gets a function rather than the bytes, and the content is fetched when
            // it asks for it.
            QByteArray bytes = co_await content();
            *shared = Shared { type, name, bytes };
        }(shared, std::move(content), std::move(type), std::move(name));
    });
    // The record holds nothing but an id. The view then falls back to the hint, and the share gets
    // an empty type and the name "document".
    DocumentPreviewDialog &unknown = loadedPreview(Json { { "id", "u1" } });
    auto *hint = qobject_cast<QLabel *>(unknown.loader()->viewer());
    ASSERT_TRUE(hint);
    EXPECT_EQ(
        hint->text(), QStringLiteral("Save this Word document to view it with your office document editor."));
    click("share-document-whatsapp");
    ASSERT_TRUE(processUntil([&] { return shared->has_value(); }));
    EXPECT_EQ((*shared)->type, QString());
    EXPECT_EQ((*shared)->name, QStringLiteral("document"));
    EXPECT_EQ((*shared)->bytes, "plain");
    // The stored bytes were read once, for the view and the share alike.
    EXPECT_EQ(server_->requestCount("/api/v1/documents/u1/content"), 1);
}

// Plain text is read where it is, not offered as a Word document to save; text that is no UTF-8
// is refused with its reason.
TEST_F(DocumentPreviewTest, PlainTextShowsItsTextOrTheReasonItCannot)
{
    // A charset parameter and capitals in the type or the extension still count as plain text, and
    // without a type the .TXT extension decides. An empty file shows as empty text. In the last
    // row 0xE9 would have to open a sequence of three bytes but is followed by a space, and 0xFF
    // never occurs in UTF-8.
    const struct {
        const char *name;
        const char *type;
        QByteArray bytes;
        const char *text; // null: refused
    } rows[] = {
        { "Notes.txt", "text/plain; charset=utf-8", "سطر أول\nline two", "سطر أول\nline two" },
        { "Notes.TXT", "", "no type given", "no type given" },
        { "Notes.txt", "TEXT/PLAIN", "", "" },
        { "Legacy.txt", "text/plain", "caf\xe9 \xff", nullptr },
    };
    int served = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name + std::string(" ") + row.type);
        // Each row has an id of its own, t1 to t4, and so a route of its own.
        const std::string id = "t" + std::to_string(++served);
        serve(QByteArray("/api/v1/documents/" + QByteArray(id.c_str()) + "/content"), bytesReply(row.bytes));
        Json record { { "id", id }, { "name", row.name } };
        // An empty type stands for a record without the media_type key, not for one that holds an
        // empty string.
        if (*row.type) {
            record["media_type"] = row.type;
        }
        DocumentPreviewDialog &shown = loadedPreview(record);
        QWidget *viewer = shown.loader()->viewer();
        // A refused text has a viewer as well, a label with the reason, so the two outcomes are
        // told apart by the kind of widget.
        ASSERT_TRUE(viewer);
        if (row.text) {
            auto *text = qobject_cast<QPlainTextEdit *>(viewer);
            ASSERT_TRUE(text);
            EXPECT_TRUE(text->isReadOnly());
            EXPECT_EQ(text->toPlainText(), QString::fromUtf8(row.text));
        } else {
            auto *reason = qobject_cast<QLabel *>(viewer);
            ASSERT_TRUE(reason);
            EXPECT_EQ(reason->objectName(), QStringLiteral("document-preview-refused"));
            EXPECT_EQ(reason->text(),
                QStringLiteral(
                    "This text file can't be shown because it isn't UTF-8 text. Download it to open "
                    "it in a text editor."));
        }
        shown.reject();
        ASSERT_TRUE(previewEnded());
    }

    // In Arabic the lines start on the right, and the reason is Arabic.
    language_ = "ar";
    serve("/api/v1/documents/t8/content", bytesReply("سطر"));
    serve("/api/v1/documents/t9/content", bytesReply("\xff"));
    // Neither Arabic record gives a type, so the .txt extension alone makes them plain text.
    DocumentPreviewDialog &arabic = loadedPreview(Json { { "id", "t8" }, { "name", "ملاحظات.txt" } });
    auto *text = qobject_cast<QPlainTextEdit *>(arabic.loader()->viewer());
    ASSERT_TRUE(text);
    const QTextOption option = text->document()->defaultTextOption();
    EXPECT_EQ(option.textDirection(), Qt::RightToLeft);
    // Qt mirrors AlignRight to the left edge in a right-to-left layout. AlignAbsolute switches
    // that off, so the text really starts on the right.
    EXPECT_EQ(option.alignment(), Qt::AlignAbsolute | Qt::AlignRight);
    arabic.reject();
    ASSERT_TRUE(previewEnded());
    DocumentPreviewDialog &refused = loadedPreview(Json { { "id", "t9" }, { "name", "قديم.txt" } });
    auto *reason = qobject_cast<QLabel *>(refused.loader()->viewer());
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->text(),
        QStringLiteral("لا يمكن عرض هذا الملف النصي لأن ترميزه ليس UTF-8. نزّله لفتحه في محرر النصوص."));
}

TEST_F(DocumentPreviewTest, ARefusedShareIsANoticeAndWithoutASharingFlowTheBuildSaysSo)
{
    serve("/api/v1/documents/d1/content", bytesReply(a4Pdf(1)));
    // No share handler is set yet, so this first click leads to a pushed page instead of a share.
    loadedPreview();
    click("share-document-whatsapp");
    ASSERT_TRUE(processUntil([&] { return !navigator_.requests.empty(); }));
    EXPECT_EQ(navigator_.requests.back().kind, NavigationRequest::Kind::pushPage);

    setDocumentShare(
        [](QWidget *, PageContext, Json, std::function<Task<QByteArray>()>, QString, QString) -> Task<> {
            return []() -> Task<> {
                ApiFailure::Details details;
                details.status = 409;
                throw ApiFailure(QStringLiteral("consent_required"), details);
                // Never reached, but it makes the lambda a coroutine. Without it the exception
                // would leave the plain call at once instead of travelling through the task to
                // whoever awaits it.
                co_return;
            }();
        });
    // The preview is still the same one: it stayed open after the first click, and it looks up the
    // handler when the button is pressed.
    click("share-document-whatsapp");
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_FALSE(notices_.back().isEmpty());
}

TEST_F(DocumentPreviewTest, TheExpiryStartsFromTheStoredDateAndABlankOneStopsTheReminders)
{
    serve("/api/v1/documents/d1/content", bytesReply(a4Pdf(1)));
    const struct {
        const char *name;
        const char *typed;
        // For the blank row this is a JSON null: an emptied field is sent as { "expires_on": null
        // }, neither as an empty string nor left out.
        Json sent;
    } cases[] = {
        { "blank", "", nullptr },
        { "a day", "2027-03-01", "2027-03-01" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serve("/api/v1/administration/document-expiry/d1", jsonReply(R"({"expires_on":"2027-01-31"})"));
        server_->route("PUT", "/api/v1/administration/document-expiry/d1", jsonReply(R"({})"));
        loadedPreview();
        click("document-expiry");
        EditDialog *form = nullptr;
        ASSERT_TRUE(processUntil([&] {
            form = dialog()->findChild<EditDialog *>();
            return form && form->isVisible();
        }));
        const int field = fieldIndex(*form, "expires_on");
        ASSERT_GE(field, 0);
        // Both rows start from the date the server has stored, whatever is typed afterwards.
        EXPECT_EQ(form->controller().text(field), QStringLiteral("2027-01-31"));
        form->controller().setText(field, QString::fromUtf8(c.typed));
        // Counted before the save, because the request of the first row is still in the log when
        // the second one runs.
        const size_t puts = requestsTo("/api/v1/administration/document-expiry/d1", "PUT").size();
        form->controller().save();
        ASSERT_TRUE(processUntil(
            [&] { return requestsTo("/api/v1/administration/document-expiry/d1", "PUT").size() > puts; }));
        const auto put = requestsTo("/api/v1/administration/document-expiry/d1", "PUT").back();
        EXPECT_EQ(Json::parse(put.body.toStdString()), (Json { { "expires_on", c.sent } }));
        // Repeating the same PUT leaves the same date behind, and it goes out without a key
        // against repeats.
        EXPECT_FALSE(put.header("Idempotency-Key").has_value());
        dialog()->reject();
        ASSERT_TRUE(previewEnded());
    }

    // When the stored date cannot be read, the user gets a notice and no form opens.
    serve("/api/v1/administration/document-expiry/d1", failing(500));
    loadedPreview();
    click("document-expiry");
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(dialog()->findChild<EditDialog *>(), nullptr);
}

TEST_F(DocumentPreviewTest, SignAndStampClosesThePreviewFirstThenOpensTheMarksPage)
{
    serve("/api/v1/documents/d1/content", bytesReply(a4Pdf(1)));
    loadedPreview();
    click("document-sign-stamp");
    // The page is requested by the time the task has ended, so the navigator can be read without
    // another wait.
    ASSERT_TRUE(previewEnded());
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_FALSE(navigator_.requests.empty());
    EXPECT_EQ(navigator_.requests.back().kind, NavigationRequest::Kind::pushNamed);
    EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("DocumentMarksPage"));
    // The page receives the whole record under "document", not just its id.
    EXPECT_EQ(navigator_.requests.back().args, (Json { { "document", stored() } }));
}

TEST_F(DocumentPreviewTest, UploadNewVersionClosesThePreviewThenOpensTheUploadDialogForANewVersion)
{
    serve("/api/v1/documents/d1/content", bytesReply(a4Pdf(1)));
    loadedPreview();
    click("document-new-version");
    DocumentUploadDialog *upload = nullptr;
    ASSERT_TRUE(processUntil([&] {
        // The closed preview has to be deleted for the check below, which expects no preview
        // dialog once the upload dialog is visible.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        upload = window_.findChild<DocumentUploadDialog *>();
        return upload && upload->isVisible();
    }));
    EXPECT_EQ(dialog(), nullptr) << "the preview closed first";
    EXPECT_TRUE(upload->controller().newVersion());
    // The preview's task goes on for as long as the upload dialog is open. It ends only when that
    // dialog is rejected, so previewEnded has to come after the reject.
    EXPECT_FALSE(preview_->isReady());
    upload->reject();
    ASSERT_TRUE(previewEnded());
}

TEST_F(DocumentPreviewTest, ASavedCopyIsWrittenWhereChosenAndNothingOrANoticeOtherwise)
{
    const QByteArray pdf = a4Pdf(1);
    serve("/api/v1/documents/d1/content", bytesReply(pdf));
    QTemporaryDir folder;
    // A place nobody may write to, root included: its "folder" is a file.
    const QString notAFolder = folder.filePath(QStringLiteral("file"));
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct {
        const char *name;
        // No value stands for a save dialog that the user cancelled.
        std::optional<QString> path;
        bool written;
        bool notice;
    } cases[] = {
        { "chosen", folder.filePath(QStringLiteral("copy.pdf")), true, false },
        { "cancelled", std::nullopt, false, false },
        { "no write access", notAFolder + QStringLiteral("/copy.pdf"), false, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The waits below end as soon as a list is no longer empty, so an entry left over from an
        // earlier row would end them at once.
        notices_.clear();
        desktop_.asked.clear();
        desktop_.saveAs = c.path;
        loadedPreview();
        click("download-original-document");
        // The question where to save comes first in every row, the cancelled one too; the rows
        // differ only in what follows the answer.
        ASSERT_TRUE(processUntil([&] { return !desktop_.asked.isEmpty(); }));
        EXPECT_EQ(desktop_.asked.back().name, QStringLiteral("Lease.pdf"));
        EXPECT_EQ(desktop_.asked.back().extension, QStringLiteral("pdf"));
        EXPECT_EQ(desktop_.asked.back().title, QStringLiteral("Save a copy"));
        if (c.notice) {
            ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
            EXPECT_EQ(notices_.back(),
                QStringLiteral(
                    "The file is available for preview. Saving a copy is not supported by this device."));
        } else if (c.written) {
            ASSERT_TRUE(processUntil([&] { return QFileInfo(*c.path).size() == pdf.size(); }));
            QFile copy(*c.path);
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            EXPECT_EQ(copy.readAll(), pdf);
        } else {
            EXPECT_FALSE(settlesWithoutWaiting([&] { return !notices_.isEmpty(); }));
            // After a cancel the folder holds just what was there before: the copy from the first
            // row and the file that stands in for a folder. The list comes sorted by name, and the
            // check relies on the "chosen" row having run first.
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
                (QStringList { QStringLiteral("copy.pdf"), QStringLiteral("file") }));
        }
        dialog()->reject();
        ASSERT_TRUE(previewEnded());
    }
}

TEST_F(DocumentPreviewTest, EscapeAndCloseCloseThePreviewItsContentIs850WideAnd65PercentHigh)
{
    serve("/api/v1/documents/d1/content", bytesReply(a4Pdf(1)));
    for (const char *how : { "close", "escape" }) {
        SCOPED_TRACE(how);
        DocumentPreviewDialog &shown = loadedPreview();
        // With the window 720 high this is 850 by 468.
        EXPECT_EQ(shown.loader()->size(), QSize(850, qRound(720 * 0.65)));
        EXPECT_EQ(shown.findChild<QLabel *>(QStringLiteral("document-preview-title"))->text(),
            QStringLiteral("Lease.pdf"));
        if (QLatin1String(how) == QLatin1String("close")) {
            click("document-preview-close");
        } else {
            QTest::keyClick(&shown, Qt::Key_Escape);
        }
        ASSERT_TRUE(previewEnded());
        // Closing in either way leads nowhere else, unlike signing, which closes the preview and
        // then opens a page.
        EXPECT_TRUE(navigator_.requests.empty());
    }
}

TEST_F(DocumentPreviewTest, InArabicThePreviewLaysOutRightToLeft)
{
    language_ = "ar";
    serve("/api/v1/documents/d1/content", bytesReply(a4Pdf(2)));
    DocumentPreviewDialog &shown = loadedPreview();
    EXPECT_TRUE(laidOutRightToLeft(&shown));
    EXPECT_EQ(button(shown, "document-sign-stamp")->text(), QStringLiteral("توقيع وختم"));
    QPushButton *sign = button(shown, "document-sign-stamp");
    QPushButton *save = button(shown, "download-original-document");
    // A mirrored layout puts the first column on the right, so the sign button has to lie to the
    // right of the save button.
    EXPECT_TRUE(firstColumnOnTheRight(sign, save));
}

// Printing from the preview goes through the program's one print seam to the system's printers.
class DocumentPreviewPrintTest : public DocumentPreviewTest {
protected:
    void SetUp() override
    {
        DocumentPreviewTest::SetUp();
        // The skip returns from here, so cups_ stays null, and gtest leaves out the test body but
        // still runs TearDown.
        if (!PrivateCupsd::available()) {
            GTEST_SKIP() << "no cupsd";
        }
        // The server has to be up before a preview opens, because a preview that finds no printer
        // has no print button.
        cups_ = std::make_unique<PrivateCupsd>();
        previewDesktop_ = nullptr;
        serve("/api/v1/documents/d1/content", bytesReply(pdf_));
    }
    // Null when the viewer is not a PDF view. Looked up each time, since every preview has a
    // viewer of its own.
    PdfPreview *pdfView() const { return qobject_cast<PdfPreview *>(dialog()->loader()->viewer()); }
    QPrintDialog *printDialog() const
    {
        QPrintDialog *found = nullptr;
        // The chooser appears some time after the click, so it is waited for until it is visible
        // and can be accepted.
        EXPECT_TRUE(processUntil([&] {
            found = dialog()->findChild<QPrintDialog *>();
            return found && found->isVisible();
        }));
        return found;
    }

    // The same bytes are served to the preview and compared with what reaches the printer.
    const QByteArray pdf_ = a4Pdf(2);
    std::unique_ptr<PrivateCupsd> cups_;
};

TEST_F(DocumentPreviewPrintTest, ThePrinterGetsThePdfUnchangedUnderTheRecordsTitle)
{
    // The job is titled with the record's name, extension included, and not with its title field,
    // which is still "Lease" here.
    loadedPreview(stored({ { "name", "Lease of the shop.pdf" } }));
    ASSERT_TRUE(pdfView());
    QPushButton *print = button(*pdfView(), "pdf-print");
    ASSERT_TRUE(print);
    print->click();
    QPrintDialog *chooser = printDialog();
    ASSERT_TRUE(chooser);
    chooser->accept();
    // The job passes through a real print server, so the wait may take up to 30 seconds.
    ASSERT_TRUE(processUntil([&] { return cups_->jobArrived(); }, std::chrono::seconds(30)));
    // Compared inside EXPECT_TRUE, so a mismatch does not print two whole PDFs into the log.
    EXPECT_TRUE(cups_->read() == pdf_);
    EXPECT_EQ(cups_->read(QStringLiteral(".title")), "Lease of the shop.pdf");
    ASSERT_TRUE(processUntil([&] { return !pdfView()->controller().printing(); }));
    EXPECT_FALSE(pdfView()->findChild<QLabel *>(QStringLiteral("pdf-print-error"))->isVisibleTo(pdfView()));
}

TEST_F(DocumentPreviewPrintTest, ARefusedJobShowsTheErrorTextAndWithoutPrintersThereIsNoPrintAction)
{
    loadedPreview();
    ASSERT_TRUE(pdfView());
    button(*pdfView(), "pdf-print")->click();
    QPrintDialog *chooser = printDialog();
    ASSERT_TRUE(chooser);
    // The queue goes only after the chooser has opened with it, so the job is refused when it is
    // sent and not before.
    cups_->removeQueue();
    chooser->accept();
    // The label is part of the view from the start and merely hidden, so it can be fetched before
    // the error occurs.
    auto *error = pdfView()->findChild<QLabel *>(QStringLiteral("pdf-print-error"));
    ASSERT_TRUE(processUntil([&] { return error->isVisibleTo(pdfView()); }, std::chrono::seconds(30)));
    EXPECT_EQ(error->text(), QStringLiteral("The request could not be completed."));
    dialog()->reject();
    ASSERT_TRUE(previewEnded());

    cups_->stop();
    // The printers are looked for when a preview is built, so it takes a new one to notice that
    // the server has stopped. The print button is then left out altogether, not just disabled.
    loadedPreview();
    ASSERT_TRUE(pdfView());
    EXPECT_EQ(button(*pdfView(), "pdf-print"), nullptr);
}

} // namespace
} // namespace rarade::test
