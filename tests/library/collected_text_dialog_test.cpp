/*
 * Runs the collected text dialog against a fake office server and checks the text offsets it
 * requests, the buttons and labels it builds, and what reaches the fake desktop and link opener.
 * The dialog asks for its first text window as soon as it opens, so a test routes the text path
 * before calling show(). show() waits for that window; later steps click buttons found by object
 * name and wait again before reading labels or recorded requests. The helpers work on the dialog
 * opened last, which lets table tests open one dialog per row.
 */
#include "app/documents/view/pdf_preview.h"
#include "app/library/collected_text_dialog.h"
#include "app/library/library_pdf.h"
#include "tests/documents/page_fixtures.h"
#include "tests/library/library_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace rarade::library {
namespace {

using test::jsonReply;
using test::processUntil;

class CollectedTextDialogTest : public test::PageTest {
protected:
    // The entry's text of `total` characters, served in windows of at most `window`.
    void serveText(const char *path, qint64 total, qint64 window)
    {
        server_->route("GET", path, [total, window](const test::FakeRequest &request) {
            const qint64 offset = test::queryValue(request, "offset").toLongLong();
            // The clamp keeps the length from going negative when the offset lies past the end,
            // which the size_t cast below would turn into a huge string. With a total of 30000 and
            // a window of 12000, offset 24000 yields 6000 characters.
            const qint64 length = std::clamp<qint64>(total - offset, 0, window);
            return jsonReply(Json {
                { "text", std::string(size_t(length), 'x') }, { "total", total }, { "status", "ready" } });
        });
    }
    // Returns once the first window has been handled, so callers can read labels straight away. It
    // also repoints dialog_, which button(), label() and settle() go through.
    CollectedTextDialog &show(Json entry)
    {
        dialog_ = &open<CollectedTextDialog>(std::move(entry), fakes_.options());
        settle();
        return *dialog_;
    }
    void settle()
    {
        // A timeout here is recorded as a failure but does not stop the test, so the checks after
        // it still run against a dialog that may be busy.
        EXPECT_TRUE(processUntil([this] { return !dialog_->controller().busy(); }));
    }
    // Yields null when the dialog has no button of that name. Callers dereference the result
    // directly, so the name must match the object name set in the dialog.
    QPushButton *button(const char *name) const
    {
        return dialog_->findChild<QPushButton *>(QLatin1String(name));
    }
    QLabel *label(const char *name) const { return dialog_->findChild<QLabel *>(QLatin1String(name)); }
    // Lists offsets in the order the requests were made, repeats included. Calling it also checks
    // that each request carried limit 20; the fake route itself reads just the offset, so the
    // limit has no effect on the size of the window served.
    std::vector<std::string> offsetsAsked(const char *path) const
    {
        std::vector<std::string> offsets;
        for (const auto &request : requestsTo(path, "GET")) {
            EXPECT_EQ(test::queryValue(request, "limit"), QStringLiteral("20"));
            offsets.push_back(test::queryValue(request, "offset").toStdString());
        }
        return offsets;
    }

    // Its options() connect the dialog to the fake desktop and link opener; the tests read
    // desktop.asked and opened afterwards to see what was handed over.
    test::LibraryFakes fakes_;
    // Null until show() runs, so the helpers that go through it need an open dialog first.
    CollectedTextDialog *dialog_ = nullptr;
};

TEST_F(CollectedTextDialogTest, FullWindowsPageBy12000AndPreviousReturnsToTheStart)
{
    const char *path = "/api/v1/zeziv/collected-library/law-1/text";
    serveText(path, 30000, 12000);
    CollectedTextDialog &dialog = show(Json { { "id", "law-1" }, { "title", "قانون العمل" } });
    EXPECT_EQ(dialog.size(), QSize(1000, 600));
    EXPECT_FALSE(button("text-previous")->isEnabled());
    // The position is the end of the window shown, not its start: offset 0 plus 12000 characters
    // held.
    EXPECT_EQ(label("text-position")->text(), QStringLiteral("12000 / 30000"));
    for (int step = 0; step < 2; ++step) {
        button("text-next")->click();
        settle();
    }
    EXPECT_EQ(offsetsAsked(path), (std::vector<std::string> { "0", "12000", "24000" }));
    // The third window starts at 24000 and holds the remaining 6000 characters, which brings the
    // position to the total and turns Next off.
    EXPECT_EQ(label("text-position")->text(), QStringLiteral("30000 / 30000"));
    EXPECT_FALSE(button("text-next")->isEnabled());
    button("text-previous")->click();
    settle();
    button("text-previous")->click();
    settle();
    // Going back fetches the windows again instead of reusing earlier ones, so the list grows from
    // three offsets to five.
    EXPECT_EQ(offsetsAsked(path), (std::vector<std::string> { "0", "12000", "24000", "12000", "0" }));
    EXPECT_FALSE(button("text-previous")->isEnabled());
}

// The server may return less than a full page. Next must then advance by the 5000 characters
// received; a fixed step of 12000 would leave characters 5000 to 11999 unread. The second window
// ends at 5000 + 5000 = 10000.
TEST_F(CollectedTextDialogTest, AShorterWindowMovesNextByWhatItHeldSoNothingIsSkipped)
{
    const char *path = "/api/v1/zeziv/collected-library/law-1/text";
    serveText(path, 30000, 5000);
    show(Json { { "id", "law-1" } });
    button("text-next")->click();
    settle();
    EXPECT_EQ(offsetsAsked(path), (std::vector<std::string> { "0", "5000" }));
    EXPECT_EQ(label("text-position")->text(), QStringLiteral("10000 / 30000"));
}

TEST_F(CollectedTextDialogTest, OffersTheActionsTheEntryHoldsInOrder)
{
    serveText("/api/v1/zeziv/collected-library/e1/text", 10, 10);
    // A file hash brings the reference and download buttons, and original_only set to true brings
    // the official one between them. A false value counts the same as a missing key, and close
    // comes last in each row.
    const struct {
        Json further;
        std::vector<std::string> actions;
    } rows[] = {
        { Json::object(), { "text-close" } },
        { Json { { "file_sha256", "ab12" } }, { "text-open-reference", "text-download", "text-close" } },
        { Json { { "original_only", true } }, { "text-official", "text-close" } },
        { Json { { "original_only", false } }, { "text-close" } },
        { Json { { "file_sha256", "ab12" }, { "original_only", true } },
            { "text-open-reference", "text-official", "text-download", "text-close" } },
    };
    for (const auto &row : rows) {
        Json entry { { "id", "e1" } };
        // Merges the row's keys into the base entry; no row has an id, so "e1" and the routed path
        // stay valid.
        entry.update(row.further);
        CollectedTextDialog &dialog = show(entry);
        std::vector<std::string> names;
        for (QPushButton *action : dialog.actions()) {
            names.push_back(action->objectName().toStdString());
        }
        EXPECT_EQ(names, row.actions) << row.further.dump();
        closePage();
    }
}

TEST_F(CollectedTextDialogTest, ShowsCitationsMetadataAndNoticesOfTheEntry)
{
    // A total of 0 makes the fake serve an empty text with status "ready". The body label must
    // still say that the written text is not ready, so that status alone does not decide the
    // message.
    serveText("/api/v1/zeziv/collected-library/b1/text", 0, 0);
    CollectedTextDialog &dialog = show(Json { { "id", "b1" }, { "kind", "book" },
        { "author", "د. سالم الهنائي" }, { "edition", 2 }, { "language", nullptr }, { "pages_total", 412 },
        { "announcement_only", true }, { "pdf_origin", "generated_from_published_text_not_original" },
        { "source_citations",
            Json::array({ Json { { "title", "الوسيط في شرح قانون العمل" } },
                Json { { "title", "T" }, { "author", "A" }, { "edition", "3" }, { "volume", 1 },
                    { "page", 45 }, { "extra", "-" } },
                Json { { "title", "" }, { "author", "A" } } }) } });
    // Citation parts are joined with a dash in a fixed order, and the unknown key "extra" is
    // dropped. An empty title is skipped together with its separator, leaving just "A".
    EXPECT_EQ(test::stdStrings(dialog.citationLines()),
        (std::vector<std::string> {
            "الوسيط في شرح قانون العمل", "T — A — Edition: 3 — Volume: 1 — Page: 45", "A" }));
    // The null language produces no item, and whole numbers such as 412 are printed as they are.
    EXPECT_EQ(test::stdStrings(dialog.metadataItems()),
        (std::vector<std::string> { "Author: د. سالم الهنائي", "Edition: 2", "Pages: 412" }));
    // These two check that the labels exist, not what they say.
    EXPECT_TRUE(label("text-generated"));
    EXPECT_TRUE(label("text-announcement"));
    EXPECT_EQ(
        label("text-body")->text(), QStringLiteral("Written text is not ready; download the original PDF."));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("jurisdiction-notice"))->text(),
        QStringLiteral("Zeziv reference; application requires checking current Omani legislation."));
}

// Two ids are in play. The text is requested under the entry's own id, with its slash escaped as
// %2F, while the file comes from source_entry_id. The shared name is built from the entry's id
// again, with the slash turned into an underscore: "a/b" becomes "zeziv-a_b.pdf".
TEST_F(CollectedTextDialogTest, DownloadPdfSharesTheSourceFileUnderTheHitsOwnPlainName)
{
    serveText("/api/v1/zeziv/collected-library/a%2Fb/text", 10, 10);
    const QByteArray pdf = test::a4Pdf(1);
    server_->route("GET", "/api/v1/zeziv/collected-library/src-9/file",
        test::FakeReply { .headers = { { "Content-Type", "application/pdf" } }, .body = pdf });
    show(Json { { "id", "a/b" }, { "source_entry_id", "src-9" }, { "file_sha256", "ab" } });
    button("text-download")->click();
    // Stops the test if nothing arrives, because front() on an empty list is undefined.
    ASSERT_TRUE(processUntil([this] { return !fakes_.desktop.asked.isEmpty(); }));
    EXPECT_EQ(fakes_.desktop.asked.front().what, QStringLiteral("share"));
    EXPECT_EQ(fakes_.desktop.asked.front().name, QStringLiteral("zeziv-a_b.pdf"));
    EXPECT_EQ(fakes_.desktop.asked.front().pdf, pdf);
    EXPECT_FALSE(dialog_->controller().errorText());
}

TEST_F(CollectedTextDialogTest, EachFailureSaysItsOwnTextAndKeepsTheTextShown)
{
    const char *path = "/api/v1/zeziv/collected-library/e1/text";
    const struct {
        const char *name;
        Json further;
        // Runs after the dialog has loaded its first window, so the failure hits a later request.
        // An empty function means that the entry or the opener causes the failure, or that no file
        // route was set up for the action.
        std::function<void(test::FakeOfficeServer &)> breakIt;
        const char *action;
        const char *error;
        // What the fake opener answers; false plays a desktop that declines the address.
        bool opens = true;
    } rows[] = {
        { "a text window of the wrong shape", Json::object(),
            [path](test::FakeOfficeServer &server) {
                // The total is text, not a number. It must be refused even though "30000" would
                // convert.
                server.route("GET", path, jsonReply(R"({"text": "x", "total": "30000", "status": "ready"})"));
            },
            "text-next", "Could not load text." },
        { "a failed download", Json { { "file_sha256", "ab" } }, {}, "text-download",
            "Could not download PDF." },
        { "no original address", Json { { "original_only", true } }, {}, "text-official",
            "Official source unavailable." },
        { "an original that is not https",
            Json { { "original_only", true }, { "original_url", "http://mjla.gov.om" } }, {}, "text-official",
            "Official source unavailable." },
        { "an original the desktop cannot open",
            Json { { "original_only", true }, { "original_url", "https://mjla.gov.om/x" } }, {},
            "text-official", "Official source unavailable.", false },
        { "a reference that cannot be fetched", Json { { "file_sha256", "ab" } }, {}, "text-open-reference",
            "The reference could not be opened." },
    };
    for (const auto &row : rows) {
        // Routes the path again for each row, since the first row replaces it with the malformed
        // answer.
        serveText(path, 30000, 12000);
        fakes_.opens = row.opens;
        Json entry { { "id", "e1" } };
        entry.update(row.further);
        show(entry);
        const QString before = label("text-body")->text();
        if (row.breakIt) {
            row.breakIt(*server_);
        }
        button(row.action)->click();
        // Waits for the error itself, then settles so that the labels are read after the action
        // has finished.
        EXPECT_TRUE(processUntil([this] { return dialog_->controller().errorText().has_value(); }))
            << row.name;
        settle();
        EXPECT_EQ(label("text-error")->text(), QString::fromUtf8(row.error)) << row.name;
        EXPECT_FALSE(label("text-error")->isHidden()) << row.name;
        // A failed Next must leave both the text and the position alone: still 12000, not 24000.
        EXPECT_EQ(label("text-body")->text(), before) << row.name;
        EXPECT_EQ(label("text-position")->text(), QStringLiteral("12000 / 30000")) << row.name;
        closePage();
    }
    // Only the https original reached the opener.
    ASSERT_EQ(fakes_.opened->size(), 1u);
    // The opener records the address even in the row where it answers false; the missing and the
    // http addresses are stopped before reaching it.
    EXPECT_EQ(fakes_.opened->front(), QUrl(QStringLiteral("https://mjla.gov.om/x")));
}

TEST_F(CollectedTextDialogTest, TheReferenceOpensInAPreviewThatPrintsUnderTheTitleAndSharesTheBytes)
{
    serveText("/api/v1/zeziv/collected-library/k12~p45/text", 10, 10);
    const QByteArray pdf = test::a4Pdf(2);
    // With no source_entry_id, the file is requested under the part of the id before the tilde,
    // "k12", while the text request and the shared name keep the whole "k12~p45".
    server_->route("GET", "/api/v1/zeziv/collected-library/k12/file",
        test::FakeReply { .headers = { { "Content-Type", "application/pdf" } }, .body = pdf });
    show(Json { { "id", "k12~p45" }, { "title", "المرسوم السلطاني رقم 35/2003" }, { "file_sha256", "ab" } });
    button("text-open-reference")->click();
    LibraryPdfDialog *preview = nullptr;
    ASSERT_TRUE(
        processUntil([&] { return (preview = dialog_->findChild<LibraryPdfDialog *>()) != nullptr; }));
    // The controller stays busy for as long as the preview is open. settle() would time out here,
    // so the steps below wait on their own conditions until the preview is closed.
    EXPECT_TRUE(dialog_->controller().busy());
    EXPECT_FALSE(button("text-open-reference")->isEnabled());
    EXPECT_EQ(preview->size(), QSize(1100, 800));
    EXPECT_EQ(preview->findChild<QLabel *>(QStringLiteral("library-pdf-title"))->text(),
        QStringLiteral("المرسوم السلطاني رقم 35/2003"));
    preview->findChild<QPushButton *>(QStringLiteral("pdf-print"))->click();
    ASSERT_TRUE(processUntil([this] { return fakes_.desktop.asked.size() == 1; }));
    EXPECT_EQ(fakes_.desktop.asked.back().what, QStringLiteral("print"));
    EXPECT_EQ(fakes_.desktop.asked.back().name, QStringLiteral("المرسوم السلطاني رقم 35/2003"));
    // The job can reach the desktop while the preview still counts as printing, so this waits for
    // printing to end before asking to share.
    ASSERT_TRUE(processUntil([&] { return !preview->preview()->controller().printing(); }));
    preview->findChild<QPushButton *>(QStringLiteral("pdf-share"))->click();
    ASSERT_TRUE(processUntil([this] { return fakes_.desktop.asked.size() == 2; }));
    EXPECT_EQ(fakes_.desktop.asked.back().what, QStringLiteral("share"));
    EXPECT_EQ(fakes_.desktop.asked.back().name, QStringLiteral("zeziv-k12~p45.pdf"));
    // Sharing passes on the bytes the server sent, not a document rendered again.
    EXPECT_EQ(fakes_.desktop.asked.back().pdf, pdf);
    preview->findChild<QPushButton *>(QStringLiteral("library-pdf-close"))->click();
    settle();
    EXPECT_TRUE(button("text-open-reference")->isEnabled());
    EXPECT_FALSE(dialog_->controller().errorText());
}

TEST_F(CollectedTextDialogTest, APreviewSharesOnlyWhenGivenAName)
{
    // Loads the pages once; both previews in the loop share them.
    std::shared_ptr<PdfPages> pages = test::runToEnd(PdfPages::open(test::a4Pdf(1)));
    for (const QString &name : { QString(), u"zeziv-k1.pdf"_qs }) {
        PdfPreviewOptions options;
        options.printJob = u"قانون"_qs;
        options.shareName = name;
        options.desktop = &fakes_.desktop;
        const PdfPreview preview(pages, context(), options);
        // An empty name leaves the share button out altogether instead of disabling it, while the
        // print button exists in both cases.
        EXPECT_EQ(preview.findChild<QPushButton *>(u"pdf-share"_qs) != nullptr, !name.isEmpty())
            << name.toStdString();
        EXPECT_TRUE(preview.findChild<QPushButton *>(u"pdf-print"_qs));
    }
}

TEST_F(CollectedTextDialogTest, InArabicTheDialogReadsRightToLeft)
{
    // Set before show(), because the dialog takes its language when it is opened.
    language_ = "ar";
    serveText("/api/v1/zeziv/collected-library/e1/text", 10, 10);
    CollectedTextDialog &dialog = show(Json { { "id", "e1" }, { "file_sha256", "ab" } });
    EXPECT_TRUE(test::laidOutRightToLeft(&dialog));
    EXPECT_EQ(button("text-close")->text(), QStringLiteral("إغلاق"));
    EXPECT_TRUE(test::firstColumnOnTheRight(button("text-previous"), button("text-next")));
}

} // namespace
} // namespace rarade::library
