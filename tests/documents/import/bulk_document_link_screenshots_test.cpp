/*
 * Drives the bulk linking page against a fake server and saves a picture of it in English and in
 * Arabic. shoot feeds seven made-up files through the page's picker, then takes the rows one after
 * another through search and assign, so that they stand in different states when the picture is
 * saved. The routes set in SetUp decide how far a row can get: a search for "held" stays
 * unanswered until it is released, and only client c1 has cases.
 */
#include "app/documents/import/bulk_document_link_page.h"
#include "tests/support/screenshot_test.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QUrlQuery>

namespace rarade::documents {
namespace {

using test::processUntil;

// Taking the vector by value puts it in the coroutine's frame, so it outlives the temporary list
// the picker builds.
Task<std::vector<PickedFile>> answerFiles(std::vector<PickedFile> files)
{
    co_return files;
}

PickedFile file(const char *name, qint64 size)
{
    PickedFile picked;
    picked.name = QString::fromUtf8(name);
    // The oversized one keeps few bytes: its reported size refuses it before they are read.
    picked.bytes = QByteArray(int(size > 4'000'000 ? 64 : size), 'x');
    // The reported size is kept apart from the bytes: 21'500'000 is reported with only 64 bytes
    // held, while 1'250'000 is held in full.
    picked.size = size;
    return picked;
}

// Bulk linking with a row in every state: uploaded, refused for its size, assigned, with client
// results, with a client without cases, searching, and new.
class BulkDocumentLinkScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked before
        // server_ is used.
        if (IsSkipped()) {
            return;
        }
        server_->route("GET", "/api/v1/clients", [](const test::FakeRequest &request) {
            const QString q = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("q"));
            test::FakeReply reply = test::jsonReply(Json { { "items",
                Json::array(
                    { Json { { "id", "c1" }, { "name", "Salim Al Harthy" }, { "phone", "+968 9123 4567" } },
                        Json { { "id", "c2" }, { "name", "Noor Trading LLC" },
                            { "phone", "+968 2450 1100" } } }) } });
            reply.holdUntilReleased = q == QLatin1String("held");
            return reply;
        });
        server_->route("GET", "/api/v1/cases", [](const test::FakeRequest &request) {
            if (request.query.contains("client_id=c1")) {
                return test::jsonReply(Json { { "items",
                    Json::array({ Json { { "id", "k1" }, { "number", "2024/118" },
                                      { "court", "Muscat Primary Court" }, { "status", "open" } },
                        Json { { "id", "k2" }, { "number", "2023/045" }, { "court", "Sohar Appeal Court" },
                            { "status", "on_hold" } } }) } });
            }
            return test::jsonReply(R"({"items":[]})");
        });
        server_->route("POST", "/api/v1/documents", test::jsonReply(R"({"id":"d1","version":1})", 201));
    }

    void search(BulkDocumentLinkPage &page, int row, const char *text)
    {
        auto &c = page.controller();
        const QString key = c.rows().at(row)->key;
        auto *card = page.findChild<QWidget *>(QStringLiteral("bulk-row-") + key);
        auto *field = card->findChild<QLineEdit *>(QStringLiteral("bulk-search"));
        QTest::keyClicks(field, QString::fromUtf8(text));
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The asserts need a void function and leave only this helper; the caller goes on after a
    // failure.
    void assign(BulkDocumentLinkPage &page, int row, const char *client, bool chooseCase)
    {
        auto &c = page.controller();
        search(page, row, "sa");
        ASSERT_TRUE(processUntil([&] { return !c.rows().at(row)->clients.empty(); }));
        auto *card = page.findChild<QWidget *>(QStringLiteral("bulk-row-") + c.rows().at(row)->key);
        card->findChild<QPushButton *>(QStringLiteral("bulk-client-") + QLatin1String(client))->click();
        ASSERT_TRUE(processUntil([&] { return !c.rows().at(row)->loadingCases; }));
        if (chooseCase) {
            // QComboBox emits activated only for a user's choice, not when the index is set by
            // code, so the signal is emitted here to stand for that choice.
            Q_EMIT card->findChild<QComboBox *>(QStringLiteral("bulk-case"))->activated(0);
        }
    }

    void shoot(const char *language)
    {
        language_ = language;
        BulkDocumentLinkOptions options;
        options.pickFiles = [](QWidget *) {
            return answerFiles({ file("Lease agreement signed by both parties.pdf", 184'320),
                file("Expert report on the damaged warehouse (final).pdf", 21'500'000),
                file("Power of attorney.jpg", 912'000), file("Hearing minutes 12-03.docx", 48'200),
                file("Bank letter.png", 220'000), file("Witness statement.pdf", 75'000),
                file("Scan 0042.pdf", 1'250'000) });
        };
        auto &page = open<BulkDocumentLinkPage>(std::move(options));
        page.resize(760, 1500);
        page.window()->resize(760, 1500);
        auto &c = page.controller();
        page.findChild<QPushButton *>(QStringLiteral("bulk-choose-files"))->click();
        ASSERT_TRUE(processUntil([&] { return c.rows().size() == 7; }));
        assign(page, 0, "c1", true);
        assign(page, 1, "c1", true);
        // Only rows 0 and 1 are assigned when the upload starts. The rows prepared below must wait
        // until it has ended, or they could be uploaded too and lose the state they are here to
        // show.
        page.findChild<QPushButton *>(QStringLiteral("bulk-upload"))->click();
        ASSERT_TRUE(processUntil([&] { return !c.uploading() && c.rows().at(0)->uploaded; }));
        assign(page, 2, "c1", true);
        search(page, 3, "sa");
        ASSERT_TRUE(processUntil([&] { return !c.rows().at(3)->clients.empty(); }));
        assign(page, 4, "c2", false);
        search(page, 5, "held");
        // Row 5 must still be searching in the picture; its answer is held, so the state lasts
        // until releaseAll below. Row 6 is left untouched as the new one.
        ASSERT_TRUE(processUntil(
            [&] { return !requestsTo("/api/v1/clients").empty() && c.rows().at(5)->searching; }));
        const QString suffix = QLatin1String(language);
        save(*page.window(), QStringLiteral("bulk-link-") + suffix);
        if (QLatin1String(language) == QLatin1String("ar")) {
            EXPECT_TRUE(test::laidOutRightToLeft(&page));
        }
        server_->releaseAll();
        closePage();
    }
};

// Each call opens and closes its own page. A failed assert inside shoot ends that call only, so
// the Arabic picture is still tried after a failed English one.
TEST_F(BulkDocumentLinkScreenshots, RowsInEveryStateInBothLanguages)
{
    shoot("en");
    shoot("ar");
}

} // namespace
} // namespace rarade::documents
