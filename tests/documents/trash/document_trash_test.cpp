/*
 * Drives the document trash page against a fake server by clicking its buttons and reading its
 * labels, then checks the requests that were sent. A shared fixture serves the list page by page,
 * opens the trash and goes through the restore form. The tests cover paging, restoring with a
 * refusal and a retry, cancelling, the caption texts, the failure text and the right-to-left
 * layout. Since loads and restores finish later, the tests wait for a state or a notice before
 * they check.
 */
#include "app/documents/trash/document_trash.h"
#include "app/documents/trash/document_trash_controller.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <map>

namespace rarade::test {
namespace {

using documents::DocumentTrash;
using documents::DocumentTrashController;

const QByteArray trashPath = "/api/v1/office/document-trash";

// A complete entry. Its id also ends up in the names of the card and its restore button, so the
// ids in one list must differ; the version comes back as expected_version when it is restored.
Json entry(const char *id, int version = 3)
{
    return Json { { "id", id }, { "name", std::string("Lease ") + id }, { "deleted_by", "Salim" },
        { "deleted_at", "2024-03-05T08:00:00Z" }, { "restore_until", "2024-04-04T08:00:00Z" },
        { "version", version } };
}

QByteArray restorePath(const char *id)
{
    return QByteArrayLiteral("/api/v1/documents/") + id + "/restore";
}

// Call trash, or set another route, before openTrash, because the page loads as it opens. The
// helpers that look into the page use page_, which is null until openTrash has run.
class DocumentTrashTest : public PageTest {
protected:
    // The trash answers each page with its entries from pages, and total beside them when given.
    void trash(std::map<int, Json> pages, std::optional<qint64> total)
    {
        // The map and the total are captured by value, so a test may go on changing its own map.
        // Calling trash again replaces the answer for later requests.
        server_->route("GET", trashPath, [pages, total](const FakeRequest &request) {
            const int page
                = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("page")).toInt();
            const auto found = pages.find(page);
            // A page that is not in the map is answered with an empty list and not with an error.
            Json answer { { "items", found == pages.end() ? Json::array() : found->second } };
            // Without a total the key is left out altogether, which is not the same as a total of
            // 0.
            if (total) {
                answer["total"] = *total;
            }
            return jsonReply(answer);
        });
    }
    DocumentTrash &openTrash()
    {
        page_ = &open<DocumentTrash>();
        settled();
        return *page_;
    }
    // Waits until the latest load has ended.
    void settled() const
    {
        // A failed load ends the wait as well, so tests of the failure text can use it. A status
        // left from an earlier load would end it at once, so call this after the next load has
        // begun.
        EXPECT_TRUE(processUntil([this] {
            const auto status = page_->controller().list().state().status;
            return status == PageController::Status::loaded || status == PageController::Status::failed;
        }));
    }
    // Gives null when the page has no such widget; some tests rely on that to show that a card is
    // absent.
    template<class W = QWidget> W *find(const QString &name) const { return page_->findChild<W *>(name); }
    void click(const QString &name) const
    {
        auto *button = find<QAbstractButton>(name);
        // ASSERT returns from this helper only, so the test itself goes on after a missing button.
        ASSERT_TRUE(button) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void goTo(int page)
    {
        // Moves forward only, one click and one finished load at a time. The total given to trash
        // has to reach the wanted page, since otherwise the next button is disabled and the page
        // number stays.
        while (page_->controller().list().page() < page) {
            click(QStringLiteral("document-trash-next"));
            settled();
        }
    }
    // Counts the list requests since the server started, so tests compare it with a value taken
    // earlier.
    int loads() const { return int(requestsTo(trashPath).size()); }
    // The form is a window of its own and not a child the page would find, so it is looked for
    // among the top-level widgets. Returns null if none becomes visible in time.
    static EditDialog *form()
    {
        EditDialog *dialog = nullptr;
        processUntil([&dialog] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == u"editDialog" && widget->isVisible()) {
                    dialog = qobject_cast<EditDialog *>(widget);
                }
            }
            return dialog != nullptr;
        });
        return dialog;
    }
    // Opens the restore of id and saves its confirmation.
    EditDialog *restore(const char *id)
    {
        click(QStringLiteral("document-trash-restore-") + QLatin1String(id));
        EditDialog *dialog = form();
        EXPECT_TRUE(dialog);
        if (dialog) {
            // Saving only starts the request. The callers wait for the notice or the error
            // themselves.
            dialog->controller().save();
        }
        return dialog;
    }
    QString captionOf(const char *id) const
    {
        auto *card = find(QStringLiteral("document-trash-") + QLatin1String(id));
        return card ? card->findChild<QLabel *>(QStringLiteral("document-trash-caption"))->text() : QString();
    }

    DocumentTrash *page_ = nullptr;
};

// --- paging ---

struct PagingCase {
    const char *name;
    // No value means that the server's answer has no total.
    std::optional<qint64> total;
    int page;
    bool previous, next;
};

class DocumentTrashPaging : public DocumentTrashTest, public ::testing::WithParamInterface<PagingCase> { };

TEST_P(DocumentTrashPaging, PreviousAndNextFollowThePageAndTheTotal)
{
    const PagingCase &c = GetParam();
    // Both pages hold a single entry in all cases, so the buttons can only follow the total. With
    // 20 to a page, a total of 20 ends on page one and 21 needs page two. Without a total the next
    // button stays off.
    trash({ { 1, Json::array({ entry("d1") }) }, { 2, Json::array({ entry("d2") }) } }, c.total);
    openTrash();
    goTo(c.page);
    EXPECT_EQ(find<QPushButton>(QStringLiteral("document-trash-previous"))->isEnabled(), c.previous);
    EXPECT_EQ(find<QPushButton>(QStringLiteral("document-trash-next"))->isEnabled(), c.next);
    EXPECT_EQ(find<QLabel>(QStringLiteral("document-trash-page"))->text(), QString::number(c.page));
    const auto sent = requestsTo(trashPath);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().query, "page=" + QByteArray::number(c.page) + "&page_size=20");
}

// GoogleTest adds these names to the test names and takes only letters, digits and underscores
// there, hence no spaces.
INSTANTIATE_TEST_SUITE_P(Totals, DocumentTrashPaging,
    ::testing::Values(PagingCase { "twentyOnPageOne", 20, 1, false, false },
        PagingCase { "twentyOneOnPageOne", 21, 1, false, true },
        PagingCase { "noTotal", std::nullopt, 1, false, false },
        PagingCase { "twentyOneOnPageTwo", 21, 2, true, false }),
    [](const auto &info) { return std::string(info.param.name); });

// --- restoring ---

struct OnlyEntryCase {
    // The page that holds the last entry, the page expected after restoring it, and whether the
    // empty text is then shown.
    const char *name;
    int page;
    int shownAfter;
    bool empty;
};

class DocumentTrashOnlyEntry : public DocumentTrashTest,
                               public ::testing::WithParamInterface<OnlyEntryCase> { };

// In the case of page three, two full pages and one entry make a total of 41. After the restore it
// is 40 and page three is gone, so page two must be asked for. On page one there is no page before
// it: the number stays 1 and the empty text appears.
TEST_P(DocumentTrashOnlyEntry, RestoringThePagesOnlyEntryGoesOnePageBackAboveTheFirst)
{
    const OnlyEntryCase &c = GetParam();
    std::map<int, Json> pages;
    for (int page = 1; page < c.page; ++page) {
        Json full = Json::array();
        for (int at = 0; at < 20; ++at) {
            // The temporary string lives until the end of this statement, and entry copies it into
            // the JSON.
            full.push_back(entry(("p" + std::to_string(page) + "-" + std::to_string(at)).c_str()));
        }
        pages[page] = full;
    }
    pages[c.page] = Json::array({ entry("last") });
    const qint64 total = (c.page - 1) * 20 + 1;
    trash(pages, total);
    server_->route("POST", restorePath("last"), jsonReply(R"({})"));
    openTrash();
    goTo(c.page);
    // Once restored, the server's trash no longer holds it.
    pages.erase(c.page);
    // The new answer has to be in place before the restore is saved, because the list is loaded
    // again without a further click.
    trash(pages, total - 1);
    restore("last");
    // Wait for the notice first: the list is still loaded from before, so settled alone could
    // return before the restore was answered.
    ASSERT_TRUE(processUntil([this] { return notices_.size() == 1; }));
    EXPECT_EQ(notices_.front(), QStringLiteral("Document restored to its original location."));
    settled();
    EXPECT_EQ(page_->controller().list().page(), c.shownAfter);
    EXPECT_EQ(
        requestsTo(trashPath).back().query, "page=" + QByteArray::number(c.shownAfter) + "&page_size=20");
    auto *empty = find<QLabel>(QStringLiteral("document-trash-empty"));
    EXPECT_EQ(empty->isVisible(), c.empty);
    // The label exists and carries its text even while hidden, so it can be read in both cases.
    EXPECT_EQ(empty->text(), QStringLiteral("No documents are available to restore."));
}

INSTANTIATE_TEST_SUITE_P(Pages, DocumentTrashOnlyEntry,
    ::testing::Values(OnlyEntryCase { "pageThree", 3, 2, false }, OnlyEntryCase { "pageOne", 1, 1, true }),
    [](const auto &info) { return std::string(info.param.name); });

class DocumentTrashRestore : public DocumentTrashTest, public ::testing::WithParamInterface<const char *> { };

TEST_P(DocumentTrashRestore, SendsTheSameEnglishReasonInEitherLanguageUnderTheFormsKey)
{
    {
        // The language must be set before the page is opened. It changes what is displayed, while
        // the reason in the request body stays in English.
        language_ = GetParam();
        trash({ { 1, Json::array({ entry("d1", 7), entry("d2") }) } }, 2);
        // The first attempt is refused with 409, which keeps the form open for a second save.
        server_->route("POST", restorePath("d1"), jsonReply(R"({"error":{"code":"conflict"}})", 409));
        openTrash();
        const int before = loads();
        EditDialog *dialog = restore("d1");
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(processUntil([dialog] { return dialog->controller().error().has_value(); }));
        EXPECT_TRUE(dialog->isVisible()) << "a refused restore stays in the form";
        EXPECT_FALSE(dialog->controller().error()->isEmpty());
        EXPECT_EQ(loads(), before) << "and the list is not loaded again";
        // While the form is open the rest of the page stays locked, including the restore button
        // of the other card.
        EXPECT_FALSE(find<QToolButton>(QStringLiteral("document-trash-refresh"))->isEnabled());
        EXPECT_FALSE(find<QPushButton>(QStringLiteral("document-trash-restore-d2"))->isEnabled());

        // The same form is saved again, now with a server that accepts it. Success brings exactly
        // one new load of the list.
        server_->route("POST", restorePath("d1"), jsonReply(R"({})"));
        dialog->controller().save();
        ASSERT_TRUE(processUntil([this, before] { return loads() == before + 1; }));
        const auto sent = requestsTo(restorePath("d1"), "POST");
        ASSERT_EQ(sent.size(), 2u);
        // Both bodies must match byte for byte, key order included. The 7 is the version the list
        // gave for d1, by which the server can notice a document that has changed since.
        for (const FakeRequest &request : sent) {
            EXPECT_EQ(request.body,
                R"({"reason":"Restored by the office owner from the document trash","expected_version":7})");
        }
        // Two missing headers would also compare equal, so the first must be there. The key is the
        // same on both attempts, which lets a server recognise the retry as one operation.
        ASSERT_TRUE(sent[0].header("Idempotency-Key"));
        EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
        settled();
        EXPECT_TRUE(find<QToolButton>(QStringLiteral("document-trash-refresh"))->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DocumentTrashRestore, ::testing::Values("en", "ar"),
    [](const auto &info) { return std::string(info.param); });

TEST_F(DocumentTrashTest, WhileARestoreIsOpenNothingElseMovesAndCancellingChangesNothing)
{
    // A total of 21 gives page one a next page, so the next button would be enabled if no restore
    // were open.
    trash({ { 1, Json::array({ entry("d1"), entry("d2") }) } }, 21);
    openTrash();
    click(QStringLiteral("document-trash-restore-d1"));
    EditDialog *dialog = form();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(page_->controller().busy());
    // Previous would be off on page one in any case; the other four are off because of the open
    // restore.
    for (const char *name : { "document-trash-refresh", "document-trash-next", "document-trash-previous",
             "document-trash-restore-d1", "document-trash-restore-d2" }) {
        EXPECT_FALSE(find<QAbstractButton>(QLatin1String(name))->isEnabled()) << name;
    }
    auto *question = dialog->findChild<QLabel *>(QStringLiteral("document-trash-restore-question"));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text(),
        QStringLiteral("“Lease d1” will return to its original location with its versions."));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Restore document"));
    const int before = loads();
    dialog->reject();
    // The lock ends with the form, and the next button comes back on. Cancelling sends no restore,
    // loads nothing and shows no notice.
    ASSERT_TRUE(processUntil([this] { return !page_->controller().busy(); }));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("document-trash-next"))->isEnabled());
    EXPECT_EQ(loads(), before);
    EXPECT_TRUE(requestsTo(restorePath("d1")).empty());
    EXPECT_TRUE(notices_.isEmpty());
}

// --- what a card and the list area read ---

struct CaptionCase {
    const char *name;
    const char *language;
    // The entry as the server would send it, with fields left out or unreadable where the case is
    // about that.
    Json entry;
    const char *caption;
};

class DocumentTrashCaptions : public DocumentTrashTest, public ::testing::WithParamInterface<CaptionCase> { };

TEST_P(DocumentTrashCaptions, ReadWhoDeletedAndTheDatesWithoutAYear)
{
    // The caption is made by a static function from the language and the entry, so no page is
    // opened and no server asked. A missing deleted_by becomes a fixed phrase. A date that is
    // missing or cannot be read, such as "soon", becomes a dash, and the rest of the text stays.
    const CaptionCase &c = GetParam();
    EXPECT_EQ(DocumentTrashController::caption(QLatin1String(c.language) == u"ar", c.entry),
        QString::fromUtf8(c.caption));
}

// Dates are shown in local time: noon UTC is the same day in every zone the tests run in.
INSTANTIATE_TEST_SUITE_P(Entries, DocumentTrashCaptions,
    ::testing::Values(CaptionCase { "english", "en",
                          Json { { "deleted_by", "Salim" }, { "deleted_at", "2024-03-05T12:00:00Z" },
                              { "restore_until", "2024-04-04T12:00:00Z" } },
                          "Deleted by Salim · Tue, Mar 5\nRestore until Thu, Apr 4" },
        CaptionCase { "noDeletedBy", "en", Json { { "deleted_at", "2024-03-05T12:00:00Z" } },
            "Deleted by unknown · Tue, Mar 5\nRestore until —" },
        CaptionCase {
            "noDeletedByArabic", "ar", Json::object(), "حذفه اسم غير متاح · —\nمتاح للاستعادة حتى —" },
        CaptionCase { "restoreUntilNotADate", "en",
            Json { { "deleted_by", "Salim" }, { "restore_until", "soon" } },
            "Deleted by Salim · —\nRestore until —" },
        CaptionCase { "arabicDates", "ar",
            Json { { "deleted_by", "سالم" }, { "deleted_at", "2024-03-05T12:00:00Z" },
                { "restore_until", "2024-04-04T12:00:00Z" } },
            "حذفه سالم · الثلاثاء، 5 مارس\nمتاح للاستعادة حتى الخميس، 4 أبريل" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DocumentTrashTest, TheListAreaShowsTheFailureTextAndCardsOtherwise)
{
    server_->route("GET", trashPath, jsonReply(R"({"error":{"code":"forbidden"}})", 403));
    openTrash();
    // This label is kept over the refresh below and read again, so the page has to hide it and not
    // replace it.
    auto *failure = find<QLabel>(QStringLiteral("document-trash-failure"));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_FALSE(failure->text().isEmpty());
    EXPECT_FALSE(find(QStringLiteral("document-trash-cards")));
    EXPECT_FALSE(find<QLabel>(QStringLiteral("document-trash-empty"))->isVisible());
    // Refresh stays available after a failure, as it is the way to try again.
    EXPECT_TRUE(find<QToolButton>(QStringLiteral("document-trash-refresh"))->isEnabled());

    // One full entry, one string that is no object, and one object with nothing but an id. The
    // string is skipped; the bare object still gets a card, with a dash for its name.
    trash({ { 1, Json::array({ entry("d1"), "not an entry", Json { { "id", "d2" } } }) } }, 2);
    click(QStringLiteral("document-trash-refresh"));
    settled();
    EXPECT_FALSE(failure->isVisible());
    EXPECT_TRUE(find(QStringLiteral("document-trash-d1")));
    ASSERT_TRUE(find(QStringLiteral("document-trash-d2")));
    EXPECT_EQ(find(QStringLiteral("document-trash-d2"))
                  ->findChild<QLabel *>(QStringLiteral("document-trash-name"))
                  ->text(),
        QStringLiteral("—"));
    EXPECT_EQ(page_->controller().model().rowCount(), 2) << "what is no entry is skipped";
}

TEST_F(DocumentTrashTest, ArabicLaysOutRightToLeft)
{
    language_ = "ar";
    trash({ { 1, Json::array({ entry("d1") }) } }, 1);
    openTrash();
    EXPECT_TRUE(laidOutRightToLeft(page_));
    EXPECT_EQ(find<QLabel>(QStringLiteral("document-trash-title"))->text(), QStringLiteral("سجل المحذوفات"));
    // In a right-to-left layout the first column is on the right, so the name must lie to the
    // right of the restore button. The direction of the page alone would not show that the card
    // follows it.
    EXPECT_TRUE(firstColumnOnTheRight(
        find(QStringLiteral("document-trash-name")), find(QStringLiteral("document-trash-restore-d1"))));
}

} // namespace
} // namespace rarade::test
