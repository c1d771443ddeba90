/*
 * Drives the print packet page through its widgets and checks three things: what the controller
 * holds, what the page shows and what reaches the server or the printer. The base fixture routes
 * suggestions and a merged PDF, and openPacket() builds the page from the fixture's picker script,
 * desktop, case id and language, so a test sets the desktop, case and language before opening. Its
 * helpers then click, wait for the controller to settle and read the requests recorded by the fake
 * server. Derived fixtures swap in the public demo office or a private CUPS daemon. Tests that
 * open several pages compare request counts from before and after, because the recorded requests
 * add up.
 */
#include "app/documents/packet/case_print_packet_page.h"
#include "app/documents/view/pdf_preview.h"
#include "app/net/api/api_failure.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/report_desktop.h"
#include "tests/documents/page_fixtures.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/multipart_reader.h"
#include "tests/support/page_test.h"
#include "tests/support/private_cupsd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <memory>

namespace rarade::documents {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

const QByteArray suggestionsPath = "/api/v1/cases/c1/print-packages/suggestions";
const QByteArray previewPath = "/api/v1/cases/c1/print-packages/preview";
const char *const pdfType = "application/pdf";

// Builds a server record. With nullopt the "suggested" field is left out altogether, which the
// page treats like false: s4 has none and ends up among the other documents. The hash and version
// come back in the manifest as expected values, so they differ from plain placeholders, e.g.
// "sha-s1" and 3.
Json document(const char *id, const char *name, const char *type, std::optional<bool> suggested = true)
{
    Json record { { "id", id }, { "name", name }, { "media_type", type },
        { "sha256", std::string("sha-") + id }, { "version", 3 } };
    if (suggested) {
        record["suggested"] = *suggested;
    }
    return record;
}

// Holds what the next file pick returns. It is shared between the fixture and the page's picker
// callback, so a test can change the files after the page is open.
struct PickerScript {
    std::vector<PickedFile> files;
};

Task<std::vector<PickedFile>> scripted(std::shared_ptr<PickerScript> script)
{
    co_return script->files;
}

PickedFile inMemory(const QString &name, const QByteArray &bytes)
{
    PickedFile file;
    file.name = name;
    file.bytes = bytes;
    file.size = bytes.size();
    return file;
}

// Builds the server's answer to a preparation. An empty perCopy or total leaves that header out,
// which is how the tests make an incomplete answer.
FakeReply packetAnswer(const QByteArray &body, const QByteArray &perCopy, const QByteArray &total)
{
    FakeReply reply;
    reply.headers = { { "Content-Type", "application/pdf" } };
    if (!perCopy.isEmpty()) {
        reply.headers.push_back({ "X-Print-Pages-Per-Copy", perCopy });
    }
    if (!total.isEmpty()) {
        reply.headers.push_back({ "X-Print-Total-Pages", total });
    }
    reply.body = body;
    return reply;
}

// A print service that refuses every job.
class RefusingDesktop : public test::FakeReportDesktop {
public:
    Task<> print(QWidget *, QString jobName, QByteArray pdf) override
    {
        // The attempt is recorded before the refusal, so it stays in the list even though the job
        // fails.
        asked.append({ QStringLiteral("print"), {}, jobName, {}, pdf });
        throw FormatError("no printer");
        // Never reached, but it makes the function a coroutine: the exception then travels inside
        // the task to whoever awaits it, instead of being thrown at the call itself.
        co_return;
    }
};

class CasePrintPacketTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // Answers by the "kind" in the query: a memorandum gets one document of its own, and the
        // other kinds share the list below.
        server_->route("GET", suggestionsPath, [](const test::FakeRequest &request) {
            const QString kind
                = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("kind"));
            if (kind == QLatin1String("memorandum")) {
                return jsonReply(
                    Json { { "items", Json::array({ document("m1", "Reply memo.pdf", pdfType) }) } });
            }
            // One record for each fate: s1 is printable and suggested, so it enters the packet; s2
            // and s4 are pictures without a suggestion, so they stay among the others; s3 is a
            // Word file and appears in neither list although it is suggested.
            return jsonReply(Json { { "items",
                Json::array({ document("s1", "Statement.pdf", pdfType),
                    document("s2", "Old ruling.png", "image/png", false),
                    document("s3", "Draft.docx",
                        "application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
                    document("s4", "Photo.jpg", "image/jpeg", std::nullopt) }) } });
        });
        server_->route("POST", previewPath, packetAnswer(pdf_, "3", "6"));
    }

    // Opens a page with the fixture's current caseId_, desktop_ and language_, and returns once
    // the suggestions have loaded. Later changes to those fields do not reach an open page, while
    // new files in picker_ do, because the callback shares that object. The accessors below read
    // page_, so this has to run before them.
    CasePrintPacketPage &openPacket(std::optional<Json> opened = std::nullopt)
    {
        CasePrintPacketOptions options;
        options.pickFiles = [script = picker_](QWidget *) { return scripted(script); };
        options.desktop = desktop_;
        page_ = &open<CasePrintPacketPage>(caseId_, std::move(opened), std::move(options));
        EXPECT_TRUE(processUntil([&] { return !controller().loading(); }));
        test::settleWidgets();
        return *page_;
    }
    CasePrintPacketController &controller() const { return page_->controller(); }
    template<class W = QPushButton> W *control(const char *name) const
    {
        return page_->findChild<W *>(QLatin1String(name));
    }
    // Gives the label's text, or an empty string when the label is missing or hidden. Visibility
    // is asked relative to the page, so the answer does not depend on the page itself being on
    // screen.
    QString shown(const char *name) const
    {
        auto *label = control<QLabel>(name);
        return label && label->isVisibleTo(page_) ? label->text() : QString();
    }
    QStringList names() const
    {
        QStringList listed;
        for (const auto &entry : controller().packet()) {
            listed.append(entry.name);
        }
        return listed;
    }
    // Reads the kind from the recorded suggestion request at this position, counted from zero over
    // the whole test.
    QString kindAsked(std::size_t index) const
    {
        return QUrlQuery(QString::fromUtf8(requestsTo(suggestionsPath).at(index).query))
            .queryItemValue(QStringLiteral("kind"));
    }
    // Picks files through the page's own button. The size and the error are noted first, because a
    // pick ends in one of two ways: entries were added, or files were refused with a message. A
    // pick that changes neither would run into the timeout.
    void addLocal(std::vector<PickedFile> files)
    {
        picker_->files = std::move(files);
        const std::size_t before = controller().packet().size();
        const auto error = controller().error();
        control("packet-from-computer")->click();
        ASSERT_TRUE(processUntil(
            [&] { return controller().packet().size() != before || controller().error() != error; }));
        test::settleWidgets();
    }
    // Finds a button on the card at this position, counted from zero. Every card uses the same
    // button names, so the search starts at the card and not at the page. Cards are named by
    // position, so after a move or removal the same number means another document.
    QToolButton *entryButton(int entry, const char *name) const
    {
        auto *card = page_->findChild<QWidget *>(QStringLiteral("packet-entry-") + QString::number(entry));
        return card ? card->findChild<QToolButton *>(QLatin1String(name)) : nullptr;
    }
    void prepare()
    {
        // The count is taken before the click because busy() is also false before the work starts.
        // A new request shows that the packet was sent; the error covers a packet refused before
        // sending, for which no request will come.
        const std::size_t before = requestsTo(previewPath).size();
        control("packet-prepare")->click();
        ASSERT_TRUE(processUntil([&] {
            return !controller().busy() && (requestsTo(previewPath).size() > before || controller().error());
        }));
        test::settleWidgets();
    }
    // Parses the manifest part of the latest preparation, or gives a null value when nothing was
    // sent.
    Json sentManifest() const
    {
        const auto sent = requestsTo(previewPath, "POST");
        return sent.empty() ? Json() : json::parse(test::multipartFields(sent.back()).at("manifest"));
    }
    // Waits for a visible dialog of this type and name. ASSERT cannot be used in a function that
    // returns a value, so a timeout is only recorded here and callers check the pointer before
    // using it.
    template<class D> D *dialog(const char *name) const
    {
        D *found = nullptr;
        EXPECT_TRUE(processUntil([&] {
            found = page_->findChild<D *>(QLatin1String(name));
            return found && found->isVisible();
        }));
        return found;
    }
    // Ticks pages in the colour dialog in the given order and applies them. It needs pages known
    // from an earlier preparation, since the dialog does not open without them. A click toggles,
    // so a page that is already chosen would be cleared.
    void tickColours(std::initializer_list<int> pages)
    {
        control("packet-color")->click();
        auto *colours = dialog<QDialog>("packet-color-dialog");
        ASSERT_TRUE(colours);
        for (int page : pages) {
            colours->findChild<QCheckBox *>(QStringLiteral("packet-color-page-") + QString::number(page))
                ->click();
        }
        colours->findChild<QPushButton *>(QStringLiteral("packet-color-apply"))->click();
        ASSERT_TRUE(processUntil(
            [&] { return !page_->findChild<QDialog *>(QStringLiteral("packet-color-dialog")); }));
        test::settleWidgets();
    }

    // Served as the merged packet and later compared byte for byte with what the desktop or the
    // printer received.
    const QByteArray pdf_ = test::a4Pdf(3);
    std::shared_ptr<PickerScript> picker_ = std::make_shared<PickerScript>();
    test::FakeReportDesktop ownDesktop_;
    // A pointer, so that a test can put another desktop in place before it calls openPacket(). The
    // page keeps this address, so the desktop has to outlive the page.
    ReportDesktop *desktop_ = &ownDesktop_;
    CasePrintPacketPage *page_ = nullptr;
    QString caseId_ = QStringLiteral("c1");
    QTemporaryDir dir_;
};

// The packet of a case of the public demo office, whose answers are its own.
class CasePrintPacketDemoTest : public CasePrintPacketTest {
protected:
    void SetUp() override
    {
        CasePrintPacketTest::SetUp();
        openPublicDemoAsOwner();
    }
    QStringList others() const
    {
        QStringList listed;
        for (const auto &entry : controller().others()) {
            listed.append(entry.name);
        }
        return listed;
    }
};

// --- kind and contents ---

TEST_F(CasePrintPacketTest, TheOpeningDocumentChoosesTheKindAndStandsFirstWhenPrintable)
{
    struct Case {
        const char *what;
        std::optional<Json> opened;
        const char *kind;
        const char *packet;
    };
    // The kind follows the opened document: "Memo-2.PDF" gives memorandum, "Appeal draft.docx"
    // gives appeal, and "Lease.pdf" matches neither and gives other. The Word file sets the kind
    // but is not printable, so it stays out of the packet. The Arabic name has the id s1, which is
    // suggested too, so the document stands there once and under the server's name.
    const Case cases[] = {
        { "memo PDF, not suggested", document("d9", "Memo-2.PDF", pdfType, std::nullopt), "memorandum",
            "Memo-2.PDF,Reply memo.pdf" },
        { "Word document", document("d8", "Appeal draft.docx", "application/msword", std::nullopt), "appeal",
            "Statement.pdf" },
        { "another PDF", document("d7", "Lease.pdf", pdfType, std::nullopt), "other",
            "Lease.pdf,Statement.pdf" },
        { "suggested already, in Arabic", document("s1", "استئناف.pdf", pdfType), "appeal", "Statement.pdf" },
        { "no document", std::nullopt, "appeal", "Statement.pdf" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Requests of earlier rows stay recorded, so the old count is also the position of the
        // request this row is about to make.
        const std::size_t before = requestsTo(suggestionsPath).size();
        openPacket(c.opened);
        ASSERT_EQ(requestsTo(suggestionsPath).size(), before + 1);
        EXPECT_EQ(kindAsked(before), QLatin1String(c.kind));
        EXPECT_EQ(controller().kind(), QLatin1String(c.kind));
        EXPECT_EQ(control<QComboBox>("packet-kind")->currentData().toString(), QLatin1String(c.kind));
        EXPECT_EQ(names().join(u','), QLatin1String(c.packet));
        EXPECT_FALSE(controller().error());
        closePage();
    }
    // Case entries carry "source": "case" first, then the server's record.
    openPacket();
    EXPECT_EQ(json::compact(controller().packet().front().document),
        json::compact(Json { { "source", "case" }, { "id", "s1" }, { "name", "Statement.pdf" },
            { "media_type", pdfType }, { "sha256", "sha-s1" }, { "version", 3 }, { "suggested", true } }));
}

TEST_F(CasePrintPacketTest, OthersAreAddedFromTheCaseAndRemovedEntriesGoBackOrAreGone)
{
    openPacket();
    // The two pictures; the Word file is not offered here either.
    ASSERT_EQ(controller().others().size(), 2u);
    control("packet-from-case")->click();
    auto *sheet = dialog<QDialog>("packet-case-sheet");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Select case attachments"));
    // The sheet takes 65 % of the window's height, with the fraction cut off.
    EXPECT_EQ(sheet->height(), int(page_->window()->height() * 0.65));
    auto *old = sheet->findChild<QCheckBox *>(QStringLiteral("packet-case-0"));
    auto *photo = sheet->findChild<QCheckBox *>(QStringLiteral("packet-case-1"));
    EXPECT_EQ(old->text(), QStringLiteral("Old ruling.png"));
    EXPECT_EQ(photo->text(), QStringLiteral("Photo.jpg"));
    EXPECT_FALSE(old->isChecked());
    // Ticked in reverse on purpose: the packet below still gets "Old ruling.png" first, so the
    // order of the list decides and not the order of the clicks.
    photo->click();
    old->click();
    sheet->findChild<QPushButton *>(QStringLiteral("packet-case-add"))->click();
    ASSERT_TRUE(processUntil([&] { return controller().packet().size() == 3; }));
    EXPECT_EQ(names().join(u','), QStringLiteral("Statement.pdf,Old ruling.png,Photo.jpg"));
    EXPECT_TRUE(controller().others().empty());

    addLocal({ inMemory(QStringLiteral("cover.pdf"), "%PDF-cover") });
    EXPECT_EQ(names().join(u','), QStringLiteral("Statement.pdf,Old ruling.png,Photo.jpg,cover.pdf"));
    // Position 3 is the local file. The case does not own it, so it disappears and the other
    // documents stay empty.
    entryButton(3, "packet-remove")->click();
    ASSERT_TRUE(processUntil([&] { return controller().packet().size() == 3; }));
    EXPECT_TRUE(controller().others().empty());
    // Position 0 is a case document, so it returns to the others and can be added again.
    entryButton(0, "packet-remove")->click();
    ASSERT_TRUE(processUntil([&] { return controller().packet().size() == 2; }));
    ASSERT_EQ(controller().others().size(), 1u);
    EXPECT_EQ(controller().others().front().name, QStringLiteral("Statement.pdf"));

    // A dismissed sheet changes nothing.
    control("packet-from-case")->click();
    sheet = dialog<QDialog>("packet-case-sheet");
    ASSERT_TRUE(sheet);
    sheet->reject();
    ASSERT_TRUE(
        processUntil([&] { return !page_->findChild<QDialog *>(QStringLiteral("packet-case-sheet")); }));
    EXPECT_EQ(names().join(u','), QStringLiteral("Old ruling.png,Photo.jpg"));
}

TEST_F(CasePrintPacketTest, OrderControlsStopAtTheEndsAndAnEmptyPacketCannotBePrepared)
{
    // The opened memo stands first, before the suggestion for memoranda, and the annex makes a
    // third entry, so there is a middle position to move through.
    openPacket(document("d9", "Memo-2.PDF", pdfType, std::nullopt));
    addLocal({ inMemory(QStringLiteral("annex.png"), "png bytes") });
    ASSERT_EQ(names().join(u','), QStringLiteral("Memo-2.PDF,Reply memo.pdf,annex.png"));
    EXPECT_FALSE(entryButton(0, "packet-up")->isEnabled());
    EXPECT_TRUE(entryButton(0, "packet-down")->isEnabled());
    EXPECT_TRUE(entryButton(2, "packet-up")->isEnabled());
    EXPECT_FALSE(entryButton(2, "packet-down")->isEnabled());
    entryButton(2, "packet-up")->click();
    ASSERT_TRUE(processUntil(
        [&] { return names().join(u',') == QStringLiteral("Memo-2.PDF,annex.png,Reply memo.pdf"); }));
    entryButton(0, "packet-down")->click();
    ASSERT_TRUE(processUntil(
        [&] { return names().join(u',') == QStringLiteral("annex.png,Memo-2.PDF,Reply memo.pdf"); }));
    // The number on a card is its place in the packet counted from one, so the first card still
    // reads 1 after the move.
    EXPECT_EQ(page_->findChild<QWidget *>(QStringLiteral("packet-entry-0"))
                  ->findChild<QLabel *>(QStringLiteral("packet-position"))
                  ->text(),
        QStringLiteral("1"));
    // Removes the first entry three times, leaving 2, 1 and 0. The button is checked before each
    // removal, so a packet with one entry is shown to be enough for preparing.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(control("packet-prepare")->isEnabled());
        entryButton(0, "packet-remove")->click();
        ASSERT_TRUE(processUntil([&] { return int(controller().packet().size()) == 2 - i; }));
    }
    EXPECT_FALSE(control("packet-prepare")->isEnabled());
}

TEST_F(CasePrintPacketTest, AnotherKindRebuildsThePacketFromItsSuggestions)
{
    openPacket();
    addLocal({ inMemory(QStringLiteral("cover.pdf"), "%PDF-cover") });
    controller().addCase({ 0 });
    ASSERT_EQ(names().join(u','), QStringLiteral("Statement.pdf,cover.pdf,Old ruling.png"));
    auto *kind = control<QComboBox>("packet-kind");
    // Choosing the kind that is already set sends no request and so keeps the files added by hand;
    // the count stays at the one request from opening.
    Q_EMIT kind->activated(kind->findData(QStringLiteral("appeal")));
    EXPECT_EQ(requestsTo(suggestionsPath).size(), 1u);
    Q_EMIT kind->activated(kind->findData(QStringLiteral("memorandum")));
    ASSERT_TRUE(
        processUntil([&] { return requestsTo(suggestionsPath).size() == 2 && !controller().loading(); }));
    EXPECT_EQ(kindAsked(1), QStringLiteral("memorandum"));
    // The new kind replaces the whole packet: the local cover and the ruling added from the case
    // are gone too.
    EXPECT_EQ(names().join(u','), QStringLiteral("Reply memo.pdf"));
    EXPECT_TRUE(controller().others().empty());
}

TEST_F(CasePrintPacketTest, UnreadableSuggestionsShowTheirTextAndKeepThePacket)
{
    openPacket();
    // Routed after the page has opened, so the first load succeeds and there is a packet to keep
    // when the second one fails.
    server_->route("GET", suggestionsPath, jsonReply(R"({"error":{"code":"forbidden"}})", 403));
    auto *kind = control<QComboBox>("packet-kind");
    Q_EMIT kind->activated(kind->findData(QStringLiteral("other")));
    ASSERT_TRUE(processUntil([&] { return controller().error().has_value() && !controller().loading(); }));
    EXPECT_EQ(shown("packet-error"), context().strings()(QStringLiteral("unauthorized")));
    EXPECT_EQ(names().join(u','), QStringLiteral("Statement.pdf"));
}

// --- colour pages and copies ---

TEST_F(CasePrintPacketTest, ColourPagesAreChosenAfterAPreviewShownInOrderAndSentAscending)
{
    openPacket();
    EXPECT_EQ(shown("packet-color-line"), QStringLiteral("Color pages in each copy: None"));
    // Before a preparation the number of pages in a copy is unknown, so the button shows a message
    // and opens no dialog.
    control("packet-color")->click();
    EXPECT_EQ(shown("packet-error"), QStringLiteral("Preview the packet first"));
    EXPECT_FALSE(page_->findChild<QDialog *>(QStringLiteral("packet-color-dialog")));

    auto *copies = control<QComboBox>("packet-copies");
    Q_EMIT copies->activated(copies->findData(2));
    prepare();
    EXPECT_EQ(shown("packet-answer"), QStringLiteral("2 copies, 3 pages each, 6 total"));
    EXPECT_TRUE(control<PdfPreview>("packet-preview")->isVisibleTo(page_));
    EXPECT_EQ(control<PdfPreview>("packet-preview")->height(), 380);
    // The preview comes without its own print button; printing goes through the page's own
    // control.
    EXPECT_FALSE(
        control<PdfPreview>("packet-preview")->findChild<QPushButton *>(QStringLiteral("pdf-print")));
    EXPECT_TRUE(shown("packet-error").isEmpty());

    control("packet-color")->click();
    auto *colours = dialog<QDialog>("packet-color-dialog");
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->size(), QSize(340, 380));
    EXPECT_EQ(colours->findChildren<QCheckBox *>().size(), 3);
    EXPECT_EQ(colours->findChild<QCheckBox *>(QStringLiteral("packet-color-page-2"))->text(),
        QStringLiteral("Page 2"));
    colours->findChild<QCheckBox *>(QStringLiteral("packet-color-page-2"))->click();
    colours->findChild<QPushButton *>(QStringLiteral("packet-color-cancel"))->click();
    ASSERT_TRUE(
        processUntil([&] { return !page_->findChild<QDialog *>(QStringLiteral("packet-color-dialog")); }));
    // Cancelling drops the tick on page 2, and the prepared packet stays valid because nothing
    // about it changed.
    EXPECT_TRUE(controller().colourPages().empty());
    EXPECT_TRUE(controller().assembled());

    tickColours({ 3, 1, 2 });
    EXPECT_EQ(shown("packet-color-line"), QStringLiteral("Color pages in each copy: 1, 2, 3"));
    // The prepared packet was made without these colour pages, so applying them discards it and
    // hides the result until the next preparation.
    EXPECT_FALSE(controller().assembled());
    EXPECT_FALSE(control<QWidget>("packet-result")->isVisibleTo(page_));
    prepare();
    EXPECT_EQ(json::compact(sentManifest().at("color_pages")), "[1,2,3]");
    EXPECT_EQ(json::compact(sentManifest().at("copies")), "2");

    // Copies: the preview goes, the colour pages stay and their dialog opens at once.
    Q_EMIT copies->activated(copies->findData(4));
    EXPECT_FALSE(controller().assembled());
    EXPECT_FALSE(control<QWidget>("packet-result")->isVisibleTo(page_));
    EXPECT_EQ(shown("packet-color-line"), QStringLiteral("Color pages in each copy: 1, 2, 3"));
    // The pages per copy do not depend on the number of copies, so they are still known and the
    // dialog opens without a new preview.
    control("packet-color")->click();
    colours = dialog<QDialog>("packet-color-dialog");
    ASSERT_TRUE(colours);
    EXPECT_TRUE(colours->findChild<QCheckBox *>(QStringLiteral("packet-color-page-3"))->isChecked());
    colours->reject();
    ASSERT_TRUE(
        processUntil([&] { return !page_->findChild<QDialog *>(QStringLiteral("packet-color-dialog")); }));
    // A change of the packet's order resets the colour pages too.
    addLocal({ inMemory(QStringLiteral("cover.pdf"), "%PDF-cover") });
    // Colour pages are numbers within the merged copy, so another entry could make them point at
    // different pages. The page count goes back to 0, and the dialog needs a new preparation
    // first.
    EXPECT_TRUE(controller().colourPages().empty());
    EXPECT_EQ(controller().pagesPerCopy(), 0);
}

// --- local files ---

TEST_F(CasePrintPacketTest, LocalFilesAreNumberedInPacketOrderAndSentAsTwoParts)
{
    openPacket();
    // The empty file in the middle is refused with a message, while the files on both sides of it
    // are still added.
    addLocal({ inMemory(QStringLiteral("first.pdf"), "%PDF-first"), inMemory(QStringLiteral("empty.pdf"), ""),
        inMemory(QStringLiteral("second.png"), "second png") });
    EXPECT_EQ(shown("packet-error"), QStringLiteral("Invalid or oversized file"));
    ASSERT_EQ(names().join(u','), QStringLiteral("Statement.pdf,first.pdf,second.png"));
    entryButton(0, "packet-down")->click();
    ASSERT_TRUE(processUntil(
        [&] { return names().join(u',') == QStringLiteral("first.pdf,Statement.pdf,second.png"); }));
    prepare();
    // local_index counts only the local files, in packet order: "second.png" is third in the
    // packet but has index 1. The case document is sent by id with the hash and version the page
    // was shown, and without any bytes.
    EXPECT_EQ(json::compact(sentManifest()),
        json::compact(Json { { "items",
                                 Json::array({ Json { { "source", "local" }, { "local_index", 0 } },
                                     Json { { "source", "case" }, { "document_id", "s1" },
                                         { "expected_sha256", "sha-s1" }, { "expected_version", 3 } },
                                     Json { { "source", "local" }, { "local_index", 1 } } }) },
            { "copies", 1 }, { "color_pages", Json::array() } }));
    const QByteArray body = requestsTo(previewPath, "POST").back().body;
    EXPECT_EQ(body.count("name=\"local_files\""), 2);
    // The file parts have to follow the order of local_index, because the manifest refers to them
    // by that number alone.
    EXPECT_LT(body.indexOf("filename=\"first.pdf\""), body.indexOf("filename=\"second.png\""));
    EXPECT_TRUE(body.contains("%PDF-first"));
    EXPECT_TRUE(body.contains("second png"));
}

TEST_F(CasePrintPacketTest, FilesThatChangedOrTogetherExceedTheLimitAreRefusedBeforeSending)
{
    const QString path = dir_.filePath(QStringLiteral("annex.pdf"));
    {
        // The inner block closes the file, so its ten bytes are on disk before the page reads the
        // size.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-annex");
    }
    openPacket();
    addLocal({ PickedFile::onDisk(QStringLiteral("annex.pdf"), path) });
    ASSERT_EQ(controller().packet().back().file.size, 10);
    {
        // Grows the file from 10 to 16 bytes behind the page's back, while the entry still
        // remembers 10.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(" grown");
    }
    prepare();
    EXPECT_EQ(shown("packet-error"), context().strings()(QStringLiteral("invalidResponse")));
    EXPECT_TRUE(requestsTo(previewPath).empty());
    EXPECT_FALSE(controller().busy());

    // Takes the changed file out, so the next refusal can only come from the total size.
    entryButton(1, "packet-remove")->click();
    // Each file of 17 MiB is accepted by itself, which the four entries below confirm; the 51 MiB
    // they make together are refused when preparing.
    const QByteArray seventeen(17 * 1024 * 1024, 'x');
    addLocal({ inMemory(QStringLiteral("a.pdf"), seventeen), inMemory(QStringLiteral("b.pdf"), seventeen),
        inMemory(QStringLiteral("c.pdf"), seventeen) });
    ASSERT_EQ(controller().packet().size(), 4u);
    prepare();
    EXPECT_EQ(shown("packet-error"),
        forms::failureText(
            context().strings(), ApiFailure(QStringLiteral("fileTooLarge"), { .status = 413 })));
    EXPECT_TRUE(requestsTo(previewPath).empty());
}

TEST_F(CasePrintPacketTest, AnAnswerThatIsNoPacketShowsTheInvalidResponseText)
{
    struct Case {
        const char *what;
        FakeReply reply;
    };
    // Each row spoils one thing only: the body is not a PDF, or one of the two count headers is
    // missing. Any one of them is enough to reject the whole answer.
    const Case cases[] = {
        { "no PDF", packetAnswer("<html>", "3", "6") },
        { "no pages per copy", packetAnswer(pdf_, "", "6") },
        { "no total", packetAnswer(pdf_, "3", "") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the route from SetUp before the page opens; the page is closed after each row,
        // so the next one starts without the old error.
        server_->route("POST", previewPath, c.reply);
        openPacket();
        prepare();
        EXPECT_EQ(shown("packet-error"), context().strings()(QStringLiteral("invalidResponse")));
        EXPECT_FALSE(controller().assembled());
        EXPECT_FALSE(control<QWidget>("packet-result")->isVisibleTo(page_));
        closePage();
    }
}

// --- printing ---

TEST_F(CasePrintPacketTest, PrintingSendsTheAssembledBytesAndARefusalKeepsThePreview)
{
    openPacket();
    prepare();
    control("packet-print")->click();
    // The job is recorded when printing starts, so the wait also covers the end of it; only then
    // does the missing error below mean success.
    ASSERT_TRUE(processUntil([&] { return !ownDesktop_.asked.empty() && !controller().printing(); }));
    EXPECT_EQ(ownDesktop_.asked.front().name, QStringLiteral("ZIRORE_VAVOZ_print_packet.pdf"));
    EXPECT_TRUE(ownDesktop_.asked.front().pdf == pdf_);
    EXPECT_FALSE(controller().error());
    closePage();

    RefusingDesktop refusing;
    // Takes effect with the next openPacket(), which is why the first page is closed and a new one
    // opened.
    desktop_ = &refusing;
    openPacket();
    prepare();
    control("packet-print")->click();
    ASSERT_TRUE(processUntil([&] { return controller().error().has_value(); }));
    EXPECT_EQ(
        shown("packet-error"), QStringLiteral("Unable to open the device printer. Preview is preserved."));
    EXPECT_TRUE(controller().assembled());
    EXPECT_TRUE(control<QWidget>("packet-preview")->isVisibleTo(page_));
    // The page holds a pointer to the local desktop above, so it has to be closed before that
    // object goes out of scope.
    closePage();
}

// Prints through the system desktop to a private CUPS daemon instead of a fake, so the bytes pass
// through a real print queue. Where no daemon is available the test is skipped, and SetUp returns
// before cups_ is created.
class CasePrintPacketCupsTest : public CasePrintPacketTest {
protected:
    void SetUp() override
    {
        CasePrintPacketTest::SetUp();
        if (!test::PrivateCupsd::available()) {
            GTEST_SKIP() << "no cupsd";
        }
        cups_ = std::make_unique<test::PrivateCupsd>();
        desktop_ = &ReportDesktop::system();
    }
    QPrintDialog *printDialog() const { return dialog<QPrintDialog>(""); }

    std::unique_ptr<test::PrivateCupsd> cups_;
};

TEST_F(CasePrintPacketCupsTest, ThePrinterGetsTheBytesUnchangedAndAFailedJobKeepsThePreview)
{
    openPacket();
    prepare();
    control("packet-print")->click();
    QPrintDialog *chooser = printDialog();
    ASSERT_TRUE(chooser);
    chooser->accept();
    // The job passes through another process, hence the longer limit.
    ASSERT_TRUE(processUntil([&] { return cups_->jobArrived(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(cups_->read() == pdf_);
    EXPECT_EQ(cups_->read(QStringLiteral(".title")), "ZIRORE_VAVOZ_print_packet.pdf");
    // The arrival of the job and the end of printing on the page are separate events, so the page
    // is awaited as well before its error is read.
    ASSERT_TRUE(processUntil([&] { return !controller().printing(); }));
    EXPECT_FALSE(controller().error());

    control("packet-print")->click();
    chooser = printDialog();
    ASSERT_TRUE(chooser);
    // The queue is removed while the chooser is open: the printer can still be chosen, and the
    // failure comes only when the job is handed over.
    cups_->removeQueue();
    chooser->accept();
    ASSERT_TRUE(processUntil([&] { return controller().error().has_value(); }, std::chrono::seconds(30)));
    EXPECT_EQ(
        shown("packet-error"), QStringLiteral("Unable to open the device printer. Preview is preserved."));
    EXPECT_TRUE(control<QWidget>("packet-preview")->isVisibleTo(page_));
}

// --- Arabic ---

// A demo case's PDFs and pictures stand in its packet or in the sheet "From case +" lists; a case
// with none of them says why its sheet is empty.
TEST_F(CasePrintPacketDemoTest, ACasesPrintableDocumentsAreListedAndAnEmptySheetSaysWhy)
{
    // The two rows for demo-case-2 show one document on both sides: for an appeal
    // "demo-document-3.pdf" is only offered in the sheet, for a memorandum it is suggested and
    // already in the packet.
    const struct {
        const char *caseId;
        const char *kind;
        const char *packet;
        const char *others;
    } rows[] = {
        { "demo-case-1", "appeal", "", "demo-document-2.png" },
        { "demo-case-2", "appeal", "", "demo-document-3.pdf" },
        { "demo-case-2", "memorandum", "demo-document-3.pdf", "" },
        { "demo-case-0", "appeal", "", "" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.caseId) + " " + row.kind);
        caseId_ = QString::fromLatin1(row.caseId);
        openPacket();
        // A page opened without a document starts as an appeal, so only the memorandum row has to
        // switch and wait for a second load.
        if (controller().kind() != QLatin1String(row.kind)) {
            controller().chooseKind(QString::fromLatin1(row.kind));
            ASSERT_TRUE(processUntil([&] { return !controller().loading(); }));
        }
        EXPECT_EQ(controller().error(), std::nullopt);
        EXPECT_EQ(names().join(u','), QString::fromLatin1(row.packet));
        EXPECT_EQ(others().join(u','), QString::fromLatin1(row.others));

        control("packet-from-case")->click();
        auto *sheet = dialog<QDialog>("packet-case-sheet");
        ASSERT_TRUE(sheet);
        auto *none = sheet->findChild<QLabel *>(QStringLiteral("packet-case-none"));
        auto *add = sheet->findChild<QPushButton *>(QStringLiteral("packet-case-add"));
        // Looks at the first character, so a row without other documents takes the second branch:
        // the reason is shown and there is nothing to add.
        if (*row.others) {
            EXPECT_FALSE(none);
            EXPECT_TRUE(sheet->findChild<QCheckBox *>(QStringLiteral("packet-case-0")));
            EXPECT_TRUE(add->isEnabled());
        } else {
            ASSERT_TRUE(none);
            EXPECT_TRUE(none->isVisibleTo(sheet));
            EXPECT_EQ(none->text(),
                QStringLiteral("This case has no other attachments to print: a packet takes PDF files and "
                               "pictures only. Add a file from the computer."));
            EXPECT_FALSE(add->isEnabled());
        }
        sheet->reject();
        ASSERT_TRUE(
            processUntil([&] { return !page_->findChild<QDialog *>(QStringLiteral("packet-case-sheet")); }));
    }
}

TEST_F(CasePrintPacketTest, InArabicThePageLaysOutRightToLeftWithItsArabicLines)
{
    // Set before opening, since the page takes its language when it is built.
    language_ = "ar";
    openPacket();
    auto *copies = control<QComboBox>("packet-copies");
    Q_EMIT copies->activated(copies->findData(2));
    prepare();
    tickColours({ 3, 1, 2 });
    EXPECT_EQ(shown("packet-color-line"), QStringLiteral("الصفحات الملونة في كل نسخة: 1، 2، 3"));
    // Choosing colour pages discarded the first answer, so a second preparation is needed before
    // the line with the counts can be read.
    prepare();
    EXPECT_EQ(shown("packet-answer"), QStringLiteral("2 نسخة، 3 صفحة للنسخة، المجموع 6"));
    EXPECT_EQ(page_->windowTitle(), QStringLiteral("حزمة الطباعة الذكية"));
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    auto *card = page_->findChild<QWidget *>(QStringLiteral("packet-entry-0"));
    // The position is the first column of a card, so in a right-to-left layout it has to stand to
    // the right of the name.
    EXPECT_TRUE(test::firstColumnOnTheRight(card->findChild<QLabel *>(QStringLiteral("packet-position")),
        card->findChild<QLabel *>(QStringLiteral("packet-name"))));
}

} // namespace
} // namespace rarade::documents
