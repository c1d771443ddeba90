// The document, template, client and calendar pages given answers far larger than a page: a server
// that ignores the page size and sends 100,000 records, and one whose every text is a megabyte. Each
// page still builds widgets for the rows it shows only, and lays out no text whole.
#include "app/clients/pages/client_documents_section.h"
#include "app/clients/pages/client_profile_page.h"
#include "app/dashboard/personal/personal_calendar.h"
#include "app/documents/import/smart_import_review_page.h"
#include "app/documents/packet/case_print_packet_page.h"
#include "app/documents/trash/document_trash.h"
#include "app/documents/trash/document_trash_controller.h"
#include "app/templates/document_templates_controller.h"
#include "app/templates/document_templates_page.h"
#include "app/ui/kit/text_cut.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace rarade {
namespace {

using test::jsonReply;

// Feeds oversized answers to a table of pages and checks what each builds from them. A shape names
// a page's reads, how to open it, when it has loaded and which widgets count as rows; the single
// test walks the table twice, first with many short records, then with one record of megabyte
// texts. In each round the routes are set first, then the page is opened, awaited, measured and
// closed. The measures are the number of rows, the number of widgets and the length of the label
// and button texts.
constexpr int manyRecords = 100000;

// Declared ahead because a shape's open function takes the fixture, which is defined after it.
class LargeAnswerPages;

// One page and its reads: each read's records are made of `text` in every free text (the kinds a
// page branches on stay what it knows), and its answer wraps them with their count.
struct Read {
    const char *path;
    // The index keeps ids apart among many records; the text goes into the free fields.
    std::function<Json(int i, const std::string &text)> record;
    std::function<Json(Json items, int total)> answer;
};

struct Shape {
    const char *page;
    std::vector<Read> reads;
    QWidget *(*open)(LargeAnswerPages &test);
    // The page's loads have ended.
    std::function<bool(QWidget *page)> loaded;
    // The object name of a row's widget, and how many rows a page of 100,000 records shows.
    const char *row;
    // Compared only in the round of many records, so the 0 of the template library, which skips
    // that round, is never used.
    int fullPage;
    // Part of the 100,000-record round: the template library reads its types whole, unpaged.
    bool paged = true;
};

class LargeAnswerPages : public test::PageTest {
public:
    // The shapes' open functions are not members of the fixture and reach its open through this
    // public method.
    template<class Page, class... Args> Page &show(Args &&...args)
    {
        return open<Page>(std::forward<Args>(args)...);
    }
};

Json listOf(Json items, int total)
{
    return Json { { "items", std::move(items) }, { "total", total } };
}

// A short text gives an id from the index: "Name 7" becomes "r7", different for each record. The
// megabyte text is used as the id itself, which cannot clash because that round sends one record
// per read.
std::string id(int i, const std::string &text)
{
    return text.size() > 100 ? text : "r" + std::to_string(i);
}

// Must stand above the shapes, which copy it: within one source file such objects are initialized
// in the order they are defined.
const Read clientDocuments { "/api/v1/documents",
    [](int i, const std::string &text) {
        return Json { { "id", id(i, text) }, { "name", text }, { "document_type", text }, { "version", text },
            { "title", text }, { "notes", text }, { "media_type", "application/pdf" } };
    },
    listOf };

// The profile is ready when its own load and those of both documents sections have ended. Until
// both sections exist the count differs from 2, so a page still being built is not taken for a
// loaded one.
bool profileLoaded(QWidget *page)
{
    auto *profile = qobject_cast<ClientProfilePage *>(page);
    const auto sections = page->findChildren<detail::ClientDocumentsSection *>();
    if (profile->controller().loading() || sections.size() != 2) {
        return false;
    }
    for (const auto *section : sections) {
        if (section->controller().loading()) {
            return false;
        }
    }
    return true;
}

const Shape shapes[] = {
    { "template library",
        { { "/api/v1/document-templates",
            [](int i, const std::string &text) {
                // One revision serves as both the approved and the latest one of the slot.
                const Json revision { { "id", id(i, text) }, { "revision", text }, { "approved", true } };
                return Json { { "id", id(i, text) }, { "name", text },
                    { "slots",
                        Json::array({ Json {
                            { "slot", text }, { "approved", revision }, { "latest", revision } } }) } };
            },
            [](Json items, int) {
                // The count is dropped, as this answer has no total.
                return Json { { "items", std::move(items) }, { "can_manage", true } };
            } } },
        [](LargeAnswerPages &test) -> QWidget * { return &test.show<templates::DocumentTemplatesPage>(); },
        [](QWidget *page) {
            return !qobject_cast<templates::DocumentTemplatesPage *>(page)->controller().loading();
        },
        "template-type-toggle", 0, false },
    { "document trash",
        { { "/api/v1/office/document-trash",
            [](int i, const std::string &text) {
                return Json { { "id", id(i, text) }, { "name", text }, { "deleted_by", text },
                    { "deleted_at", text }, { "restore_until", text }, { "version", 1 } };
            },
            listOf } },
        [](LargeAnswerPages &test) -> QWidget * { return &test.show<documents::DocumentTrash>(); },
        [](QWidget *page) {
            return !qobject_cast<documents::DocumentTrash *>(page)->controller().list().loading();
        },
        "document-trash-name", 20 },
    { "import review",
        { { "/api/v1/smart-import/batches",
            [](int i, const std::string &text) {
                return Json { { "id", id(i, text) }, { "mode", text }, { "created_at", text } };
            },
            listOf } },
        [](LargeAnswerPages &test) -> QWidget * { return &test.show<documents::SmartImportReviewPage>(); },
        [](QWidget *page) {
            // Waits for rows and not for a loading flag. Both rounds send at least one batch, so
            // the condition can be met.
            return qobject_cast<documents::SmartImportReviewPage *>(page)->controller().batches().rowCount()
                > 0;
        },
        "smart-import-batch", 20 },
    { "print packet",
        { { "/api/v1/cases/c1/print-packages/suggestions",
            [](int i, const std::string &text) {
                return Json { { "id", id(i, text) }, { "name", text }, { "media_type", "application/pdf" },
                    { "suggested", true } };
            },
            listOf } },
        [](LargeAnswerPages &test) -> QWidget * {
            // The case id must match the one in the route's path above, or the page's read would
            // miss it.
            return &test.show<documents::CasePrintPacketPage>(QStringLiteral("c1"), std::nullopt);
        },
        [](QWidget *page) {
            return !qobject_cast<documents::CasePrintPacketPage *>(page)->controller().loading();
        },
        "packet-name", documents::print_packet::maxSuggestions },
    // Its cases and its two documents sections, a page of each.
    { "client profile",
        { { "/api/v1/clients/k7/overview",
              [](int i, const std::string &text) {
                  return Json { { "id", id(i, text) }, { "number", text }, { "court", text },
                      { "title", text }, { "assigned_lawyer_name", text }, { "branch", text },
                      { "status", text } };
              },
              [](Json items, int total) {
                  // The records are cases, so the client's own texts are borrowed from the first
                  // case's court: "Name 0" in one round, the megabyte in the other. This needs at
                  // least one item, and the text is copied out before the items are moved below.
                  const std::string text
                      = json::text(items.front(), "court").value_or(QString()).toStdString();
                  return Json { { "client",
                                    { { "name", text }, { "phone", text }, { "branch", text },
                                        { "email", text }, { "nationality", text }, { "address", text },
                                        { "notes", text }, { "preferred_language", text } } },
                      { "case_counts", { { "total", total }, { "open", total } } },
                      { "finance",
                          { { "total_fees", text }, { "received", text }, { "outstanding", text } } },
                      { "cases", listOf(std::move(items), total) } };
              } },
            clientDocuments },
        [](LargeAnswerPages &test) -> QWidget * {
            return &test.show<ClientProfilePage>(QStringLiteral("k7"));
        },
        profileLoaded, nullptr, 60 },
    { "personal calendar",
        { { "/api/v1/office/personal/calendar",
            [](int i, const std::string &text) {
                // Even the start is free text such as "Name 5", not a date, and the entry is still
                // expected to have its row.
                return Json { { "id", id(i, text) }, { "kind", "event" }, { "title", text },
                    { "notes", text }, { "starts_at", text } };
            },
            listOf } },
        [](LargeAnswerPages &test) -> QWidget * {
            return &test.show<PersonalCalendarDay>(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
        },
        [](QWidget *page) { return !qobject_cast<PersonalCalendarDay *>(page)->controller().loading(); },
        "title", PersonalCalendarController::maxEntries },
};

// The rows the page shows: widgets of the shape's row name, or the profile's cases and documents.
int rowsShown(const Shape &shape, QWidget *page)
{
    // The profile has no single row name: its cases and the documents of its two sections are
    // added up, 60 in a full page.
    if (shape.row) {
        return int(page->findChildren<QWidget *>(QString::fromLatin1(shape.row)).size());
    }
    return int(page->findChildren<QWidget *>(QStringLiteral("caseTitle")).size()
        + page->findChildren<QWidget *>(QStringLiteral("documentName")).size());
}

// Repeats a 19-character phrase that takes 34 bytes in UTF-8 until the text holds at least
// 1,048,576 bytes. That is 30,841 times, or 1,048,594 bytes and about 586,000 characters. Whole
// phrases are added, so no character is cut in the middle.
std::string megabyteText()
{
    std::string text;
    while (text.size() < (1u << 20)) {
        text += "موكل باسم طويل جدا ";
    }
    return text;
}

TEST_F(LargeAnswerPages, EachPageBuildsItsShownRowsAndLaysOutNoTextWhole)
{
    signIn(officeUser(Json::array({ "documents.read", "documents.write", "clients.read", "clients.write" })));
    const std::string megabyte = megabyteText();
    // Counts UTF-16 units, not bytes: the first 14 are the phrase's first three words with the two
    // spaces between them. It is short enough to be looked for in a text that has been cut.
    const QString start = QString::fromStdString(megabyte).left(14);
    for (const bool many : { true, false }) {
        for (const Shape &shape : shapes) {
            if (many && !shape.paged) {
                continue;
            }
            SCOPED_TRACE(std::string(shape.page) + (many ? ", 100,000 records" : ", 1 MiB texts"));
            for (const Read &read : shape.reads) {
                Json items = Json::array();
                for (int i = 0; i < (many ? manyRecords : 1); ++i) {
                    items.push_back(read.record(i, many ? "Name " + std::to_string(i) : megabyte));
                }
                // Taken before the items are moved into the answer on the next line.
                const int total = int(items.size());
                server_->route("GET", read.path, jsonReply(read.answer(std::move(items), total)));
            }
            // Opened only after all its routes are set, since the page may read as soon as it
            // opens.
            QWidget *page = shape.open(*this);
            // Only a guard against a hang: reading and parsing megabytes may take a loaded machine a
            // while.
            ASSERT_TRUE(test::processUntil([&] { return shape.loaded(page); }, std::chrono::minutes(2)));
            // With one record per read a page shows one row; the profile shows three, its one case
            // and the same document in each of its two sections.
            const int rows = many ? shape.fullPage : (shape.row ? 1 : 3);
            EXPECT_TRUE(test::settlesWithoutWaiting([&] { return rowsShown(shape, page) == rows; }, 5))
                << rowsShown(shape, page) << " rows shown of " << rows;
            // Counts every widget under the page, so that widgets built for unshown records are
            // caught even when they do not bear the row's name. One for each of 100,000 records
            // would go far past the limit.
            EXPECT_LT(page->findChildren<QWidget *>().size(), 2000);
            // Short names do not hold the phrase, so the round of many records starts as passed.
            // In the megabyte round a label or button must show it, or a page that left the text
            // out would pass the length checks.
            bool named = many;
            for (const QLabel *label : page->findChildren<QLabel *>()) {
                // The 100 characters on top leave room for words set around a cut text.
                EXPECT_LE(label->text().size(), text_cut::shownLength + 100)
                    << label->objectName().toStdString();
                named = named || label->text().contains(start);
            }
            for (const QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
                // A button may join two cut texts, so its limit is twice the cut length and the
                // same margin.
                EXPECT_LE(button->text().size(), text_cut::shownLength * 2 + 100)
                    << button->objectName().toStdString();
                named = named || button->text().contains(start);
            }
            EXPECT_TRUE(named) << "the text's start is shown";
            // Ends this page before the next shape sets its routes and opens its own.
            closePage();
        }
    }
}

} // namespace
} // namespace rarade
